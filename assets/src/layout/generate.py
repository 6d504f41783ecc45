#!/usr/bin/env python3
"""Writes the screen layouts (Screens/*.json), the shared window templates (Prefab/*.json) and the
link configuration (Data/Links.json) into the asset tree given as the only argument.

Layouts are built here in Python rather than written by hand because the screens repeat a lot
(14 title pictures, a dozen stars, five banners, the same windows in three screens)."""
import json
import os
import sys

INK = "#3b2a4a"       # the outline and text colour of the whole app
CREAM = "#fff8ee"
DIM = "#1e1030b0"     # the dimming panel behind windows


def node(name, **kw):
    n = {"name": name}
    n.update(kw)
    return n


def image(picture, **kw):
    d = {"picture": picture}
    d.update(kw)
    return d


def text(t, size=48, color=INK, **kw):
    d = {"text": t, "size": size, "color": color}
    d.update(kw)
    return d


def icon_button(name, handler, bg, icon, pos, size=170, arg=None, anchor=None, active=True):
    b = {"onClick": handler}
    if arg is not None:
        b["arg"] = arg
    n = node(name, pos=pos, size=[size, size], image=image(bg), button=b, active=active,
             children=[node(name + "_Icon", size=[size * 0.62, size * 0.62], image=image(icon, raycast=False))])
    if anchor:
        n["anchor"] = anchor
    return n


def pill_button(name, handler, bg, label, pos, size=(520, 150), arg=None, text_name=None, icon=None,
                text_size=54, anchor=None):
    b = {"onClick": handler}
    if arg is not None:
        b["arg"] = arg
    children = []
    if icon:
        children.append(node(name + "_Icon", pos=[-size[0] / 2 + 80, 6], size=[96, 96],
                             image=image(icon, raycast=False)))
    children.append(node(text_name or (name + "_Text"), pos=[30 if icon else 0, 8],
                         size=[size[0] - (170 if icon else 60), size[1] - 30],
                         text=text(label, text_size, "#ffffff", bold=True, outline=INK, outlineWidth=4)))
    n = node(name, pos=pos, size=list(size), image=image(bg, mode="sliced", border=70), button=b,
             children=children)
    if anchor:
        n["anchor"] = anchor
    return n


def singleton():
    # Every screen carries the global object first; only the first one ever made stays alive.
    return node("GO_Singleton", controller="Singleton", size=[1, 1])


def sounds():
    return node("GO_Sounds", controller="SoundsController", size=[1, 1])


def panel():
    return node("GO_Panel", stretch=True, image=image("UI/White", color=DIM, raycast=True))


def window_frame(size, children, header_icon=None):
    kids = []
    if header_icon is not None:
        # A fixed caption: the window's icon on a ribbon (icons need no translation).
        kids.append(node("GO_Header", pos=[0, size[1] / 2 - 10], size=[620, 150],
                         image=image("UI/Window_Header", mode="sliced", border=[70, 40, 70, 40]),
                         children=[node("Img_Header", pos=[0, 6], size=[110, 110],
                                        image=image(header_icon, raycast=False))]))
    kids.extend(children)
    return node("GO_Window", size=list(size), image=image("UI/Window", mode="sliced", border=100, raycast=True),
                children=kids)


def setting_window():
    def slider(name, handler, icon, y):
        return [
            node(name + "_Icon", pos=[-330, y], size=[110, 110], image=image(icon)),
            node(name, pos=[60, y], size=[560, 56], image=image("UI/Slider_Track", mode="sliced", border=28),
                 slider={"onChanged": handler, "value": 1.0, "fill": "Fill", "knob": "Knob"},
                 children=[
                     node("Fill", anchor=[0, 0.5], pivot=[0, 0.5], size=[560, 56],
                          image=image("UI/Slider_Fill", mode="sliced", border=28, raycast=False)),
                     node("Knob", size=[110, 110], image=image("UI/Slider_Knob", raycast=False)),
                 ]),
        ]
    languages = ["English", "日本語", "한국어", "简体中文", "繁體中文", "Français", "Deutsch", "Español",
                 "Português", "Русский", "ไทย", "Tiếng Việt", "Italiano", "Bahasa Indonesia"]
    body = []
    body += slider("S_MusicVolume", "Slider_MusicVolume", "UI/Icon_Music", 250)
    body += slider("S_SoundVolume", "Slider_SoundVolume", "UI/Icon_Sound", 60)
    body += [
        node("GO_LanguageIcon", pos=[-330, -130], size=[110, 110], image=image("UI/Icon_Language")),
        node("Txt_Label", pos=[60, -130], size=[560, 80], text=text("Language", 50, INK, bold=True)),
        node("D_Language", pos=[0, -260], size=[760, 120],
             image=image("UI/Dropdown_Box", mode="sliced", border=45),
             dropdown={"onChanged": "OnChangeLanguage", "options": languages, "value": 0, "caption": "Label",
                       "listPicture": "UI/Dropdown_List", "listBorder": 50, "rowHeight": 100, "visibleRows": 6,
                       "highlightPicture": "UI/Dropdown_Highlight", "textSize": 46, "textColor": INK},
             children=[
                 node("Label", pos=[-40, 4], size=[600, 100], text=text("English", 48, INK, bold=True)),
                 node("Arrow", pos=[320, 0], size=[80, 80], image=image("UI/Icon_ArrowDown", raycast=False,
                                                                         color=INK)),
             ]),
    ]
    body.append(icon_button("Btn_Close", "OnClickClose", "UI/Button_Circle_Pink", "UI/Icon_Close", [380, 330],
                            size=150))
    return node("GO_WindowSetting", controller="SettingController", stretch=True, active=False,
                children=[panel(), window_frame([900, 860], body, header_icon="UI/Icon_Settings")])


APP_PICTURES = ["Main/AppIcon%d" % i for i in range(1, 6)]


def more_apps_window():
    rows = []
    for i in range(1, 6):
        y = 430 - (i - 1) * 215
        rows.append(node("GO_App%d" % i, pos=[0, y], size=[820, 200], children=[
            node("Img_App%d" % i, pos=[-300, 0], size=[180, 180], image=image(APP_PICTURES[i - 1])),
            node("Txt_Title%d" % i, pos=[40, 40], size=[460, 90],
                 text=text("", 44, INK, bold=True, align="left")),
            pill_button("Btn_App%d" % i, "OnClickAd", "UI/Button_Green", "", [90, -45], size=(300, 100),
                        arg=i, text_name="Txt_Button%d" % i, text_size=40),
        ]))
    rows.append(icon_button("Btn_Close", "OnClickClose", "UI/Button_Circle_Pink", "UI/Icon_Close", [380, 620],
                            size=150))
    return node("GO_WindowMoreApps", controller="MoreAppsController", stretch=True, active=False,
                children=[panel(), window_frame([920, 1340], rows)])


def sub_menu(entries):
    """The pull-down menu of the editors: a menu button at the top right and a drop panel."""
    items = []
    for i, (field, handler, icon, colour) in enumerate(entries):
        items.append(pill_button("Btn_" + field[4:], handler, colour, "", [0, -100 - i * 165], size=(560, 150),
                                 text_name=field, icon=icon, text_size=46))
    h = 70 + 165 * len(entries)
    return [
        icon_button("Btn_Menu", "OnClickMenu", "UI/Button_Circle_White", "UI/Icon_Menu", [-110, -110], size=150,
                    anchor=[1, 1]),
        node("GO_SubMenu", anchor=[1, 1], pivot=[1, 1], pos=[-30, -200], size=[620, h], active=False,
             image=image("UI/Window", mode="sliced", border=100, raycast=True),
             children=[node("GO_SubMenuItems", anchor=[0.5, 1], pos=[0, 0], size=[600, 10], children=items)]),
    ]


def screen(name, nodes, background="#000000"):
    return {"screen": name, "background": background, "nodes": nodes}


def intro():
    return screen("01.Intro", [
        singleton(),
        node("GO_Root", controller="IntroController", stretch=True, children=[
            node("Img_Background", stretch=True, image=image("UI/White", color="#fff4fb")),
            node("GO_Logo", pos=[0, 120], size=[1080, 1080],
                 animation={"frames": "Intro/Logo", "playOnStart": True, "onFinished": "CallbackShowLoading"}),
            node("GO_LoadingText", pos=[0, -640], size=[900, 100], active=False,
                 text=text("Loading...", 52, INK, bold=True)),
        ]),
    ], "#fff4fb")


def main_menu():
    stars = [node("GO_Star%d" % i, size=[110, 110], image=image("Main/STAR_L", raycast=False))
             for i in range(12)]
    titles = [node("GO_Title%d" % i, pos=[0, 0], size=[960, 420], active=False,
                   image=image("Main/Title_%d" % i, raycast=False)) for i in range(14)]
    banners = [node("GO_LarkvaneAd%d" % i, anchor=[0.5, 0], pos=[0, 470], size=[940, 230], active=False,
                    image=image("Main/Banner%d" % i), button={"onClick": "OnClickAd", "arg": i})
               for i in range(1, 6)]
    review = node("GO_WindowReview", controller="ReviewController", stretch=True, active=False, children=[
        panel(),
        window_frame([900, 900], [
            node("Img_ReviewStar", pos=[0, 300], size=[200, 200], image=image("Main/STAR_L")),
            node("Txt_ReviewText", pos=[0, 20], size=[760, 380], text=text("", 44, INK, wrap=True)),
            node("Btn_Review", pos=[0, -310], size=[460, 160],
                 image=image("UI/Button_Pink", mode="sliced", border=70), button={"onClick": "OnClickReview"},
                 children=[node("Btn_Review_Icon", pos=[0, 6], size=[120, 120],
                                image=image("UI/Icon_Review", raycast=False))]),
            icon_button("Btn_Close", "OnClickClose", "UI/Button_Circle_Pink", "UI/Icon_Close", [380, 380],
                        size=150),
        ]),
    ])
    return screen("02.Main", [
        singleton(),
        node("GO_Root", controller="MenuController", stretch=True, children=[
            sounds(),
            node("Img_Background", stretch=True, image=image("Main/Background", raycast=False)),
            node("GO_StockRoot", pos=[0, 180], size=[1000, 520],
                 children=[node("RT_Stock", size=[1000, 520], image=image("Main/Stock", raycast=False))]),
            node("GO_Stars", size=[1080, 1920], children=stars),
            node("GO_Titles", pos=[0, 520], size=[960, 420], children=titles),
            node("GO_ButtonPlay", pos=[0, -220], size=[560, 240],
                 image=image("UI/Button_Green", mode="sliced", border=70), button={"onClick": "OnClickPlay"},
                 children=[node("GO_ButtonPlay_Icon", pos=[0, 8], size=[150, 150],
                                image=image("UI/Icon_Play", raycast=False))]),
            node("GO_ButtonExit", anchor=[0.5, 0], pos=[-130, 200], size=[170, 170],
                 image=image("UI/Button_Circle_Blue"), button={"onClick": "OnClickExit"},
                 children=[node("GO_ButtonExit_Icon", size=[105, 105], image=image("UI/Icon_Exit", raycast=False))]),
            node("GO_ButtonReview", anchor=[0.5, 0], pos=[130, 200], size=[170, 170],
                 image=image("UI/Button_Circle_Pink"), button={"onClick": "OnClickWindowReview"},
                 children=[node("GO_ButtonReview_Icon", size=[105, 105],
                                image=image("UI/Icon_Review", raycast=False))]),
            node("GO_ButtonOtherGames", anchor=[0.5, 0], pos=[230, 200], size=[170, 170], active=False,
                 image=image("UI/Button_Circle_Green"), button={"onClick": "OnClickOtherGames"},
                 children=[node("GO_ButtonOtherGames_Icon", size=[105, 105],
                                image=image("UI/Icon_MoreApps", raycast=False))]),
            *banners,
            node("Txt_Privacy", anchor=[0.5, 0], pos=[0, 70], size=[700, 70],
                 text=text("Privacy Policy", 38, "#ffffff", outline=INK, outlineWidth=3),
                 button={"onClick": "OnClickPrivacy"}),
            review,
        ]),
    ], "#9fd8ff")


def loading():
    return screen("03.Loading", [
        singleton(),
        node("GO_Root", controller="LoadingController", stretch=True, children=[
            node("Img_Background", stretch=True, image=image("Loading/Scene", raycast=False)),
            node("GO_Item1", pos=[0, 150], size=[360, 360], active=False, image=image("Loading/Item1")),
            node("GO_Item2", pos=[0, 150], size=[360, 360], active=False, image=image("Loading/Item2")),
            node("GO_Item3", pos=[0, 150], size=[360, 360], active=False, image=image("Loading/Item3")),
            node("Sli_Loading", pos=[0, -420], size=[800, 70],
                 image=image("UI/Bar_Back", mode="sliced", border=35, raycast=False),
                 slider={"value": 0.0, "fill": "Fill", "interactable": False},
                 children=[node("Fill", anchor=[0, 0.5], pivot=[0, 0.5], size=[800, 70],
                                image=image("UI/Bar_Fill", mode="sliced", border=35, raycast=False))]),
        ]),
    ], "#ffe9f4")


def placeholder(name, title, buttons, entries, bg):
    """A plain screen for a mode that is not built yet: its title, ways onward, the pull-down menu and
    the shared windows, so that the whole flow can be walked."""
    body = [
        node("Img_Background", stretch=True, image=image(bg, raycast=False)),
        node("GO_Board", pos=[0, 120], size=[900, 900],
             image=image("UI/Window", mode="sliced", border=100), children=[
                 node("Txt_Title", pos=[0, 300], size=[800, 140], text=text(title, 72, INK, bold=True)),
                 *[pill_button(n, h, c, label, [0, 100 - i * 190], size=(640, 160), icon=ic, text_size=50)
                   for i, (n, h, c, ic, label) in enumerate(buttons)],
             ]),
    ]
    body += sub_menu(entries)
    body += [setting_window(), more_apps_window()]
    return screen(name, [
        singleton(),
        node("GO_Root", controller="PlaceholderController", stretch=True, children=[sounds()] + body),
    ])


MENU_ENTRIES = [
    ("Txt_Settings", "OnClickSetting", "UI/Icon_Settings", "UI/Button_Blue"),
    ("Txt_MoreApps", "OnClickMoreApps", "UI/Icon_MoreApps", "UI/Button_Purple"),
    ("Txt_Exit", "OnClickExit", "UI/Icon_Exit", "UI/Button_Orange"),
]


def links():
    # Where the shell's links lead. These are configuration, not code: a build for another store or
    # another maker changes only this file.
    apps = ["pocketpetsalon", "cakepartychef", "tinytownbuilder", "dreamcloset", "stardoodle"]
    return {
        "privacy": "https://larkvane.example/privacy",
        "makerPage": [
            "https://play.google.com/store/apps/dev?id=larkvane",
            "https://onestore.co.kr/search?keyword=Larkvane",
            "https://apps.apple.com/developer/larkvane/id000000001",
        ],
        "reviewPage": [
            "https://play.google.com/store/apps/details?id=com.larkvane.bubblebloom",
            "",
            "https://apps.apple.com/app/bubble-bloom/id000000002",
        ],
        "appPages": [
            ["https://play.google.com/store/apps/details?id=com.larkvane." + a for a in apps],
            ["", "", "", "", ""],
            ["https://apps.apple.com/app/%s/id00000001%d" % (a, i) for i, a in enumerate(apps)],
        ],
    }


def main():
    out = sys.argv[1]
    files = {
        "Screens/01.Intro.json": intro(),
        "Screens/02.Main.json": main_menu(),
        "Screens/03.Loading.json": loading(),
        "Screens/04.Scene.json": placeholder("04.Scene", "Scene Maker", [
            ("Btn_Avatar", "OnClickAvatar", "UI/Button_Pink", "UI/Icon_Heart", "Avatar"),
            ("Btn_Studio", "OnClickStudio", "UI/Button_Purple", "UI/Icon_Play", "Studio"),
        ], MENU_ENTRIES, "Loading/Scene"),
        "Screens/05.Avatar.json": placeholder("05.Avatar", "Avatar Maker", [
            ("Btn_Scene", "OnClickScene", "UI/Button_Blue", "UI/Icon_Back", "Scene"),
        ], MENU_ENTRIES, "Loading/Avatar"),
        "Screens/06.Studio.json": placeholder("06.Studio", "Studio", [
            ("Btn_Scene", "OnClickScene", "UI/Button_Blue", "UI/Icon_Back", "Scene"),
        ], MENU_ENTRIES, "Loading/Studio"),
        "Prefab/Window_Setting.json": setting_window(),
        "Prefab/Window_MoreApps.json": more_apps_window(),
        "Data/Links.json": links(),
    }
    for rel, data in sorted(files.items()):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=1, sort_keys=True)
            f.write("\n")


if __name__ == "__main__":
    main()
