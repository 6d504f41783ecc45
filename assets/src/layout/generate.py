#!/usr/bin/env python3
"""Writes the screen layouts (Screens/*.json), the shared window templates (Prefab/*.json) and the
link configuration (Data/Links.json) into the asset tree given as the only argument.

Layouts are built here in Python rather than written by hand because the screens repeat a lot
(14 title pictures, a dozen stars, five banners, the same windows in three screens)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import grids  # noqa: E402
import saveload  # noqa: E402
import scene  # noqa: E402
import studio  # noqa: E402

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


# The smallest target a child's finger gets: 48 dp on a phone 1080 pixels wide.
FINGER = 144


def finger(n):
    """Lets a control whose picture is smaller than a finger take presses over FINGER x FINGER
    units around it: the picture stays as drawn, the press lands on the padding too."""
    w, h = n["size"]
    px, py = max(0, (FINGER - w) / 2), max(0, (FINGER - h) / 2)
    if px or py:
        n["hitPadding"] = [px, py]
    return n


# Scene thumbnails sit in a white frame with an inked edge ("UI/Thumb_Frame", drawn with a
# nine-slice border of 40): the picture is THUMB_INSET units inside the frame's edge, and its
# corners are cut to the frame's inner curve, THUMB_RADIUS units.
THUMB_INSET = 13
THUMB_RADIUS = 20


def thumbnail_frame(name, side, thumb_name, pos=(0, 0), scale=1.0, thumb_active=True, kids=()):
    """A frame for a side x side thumbnail, the picture centred in it as its first child."""
    thumb = node(thumb_name, size=[side, side], active=thumb_active,
                 image=image("", raycast=False, preserveAspect=True, cornerRadius=THUMB_RADIUS / side))
    n = node(name, pos=list(pos), size=[side + 2 * THUMB_INSET, side + 2 * THUMB_INSET],
             image=image("UI/Thumb_Frame", mode="sliced", border=40, raycast=False), children=[thumb] + list(kids))
    if scale != 1.0:
        n["scale"] = [scale, scale]
    return n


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


# The reference canvas the layouts are drawn for. On other screens the canvas grows: wider on a
# tablet, taller on a long phone. Nodes anchored at the centre stay with the middle of the screen;
# `at_edge` moves a node's anchor to a side of the screen and keeps its place on the reference
# canvas, so bars and buttons keep to the edges while the reference picture stays as it was.
HALF = {"left": (0, -540), "right": (0, 540), "bottom": (1, -960), "top": (1, 960)}


def at_edge(n, *edges):
    anchor = list(n.get("anchor", [0.5, 0.5]))
    pos = list(n.get("pos", [0, 0]))
    for e in edges:
        axis, offset = HALF[e]
        if anchor[axis] != 0.5:
            raise ValueError("%s is anchored already" % n["name"])
        anchor[axis] = 0 if offset < 0 else 1
        pos[axis] -= offset
    n["anchor"] = anchor
    n["pos"] = pos
    return n


def wide(n, left=0, right=0):
    """A bar as wide as the screen, keeping its height."""
    n["stretchX"] = [left, right]
    return n


def backdrop(picture):
    # The picture covers the whole canvas whatever its shape, keeping its proportions.
    return node("Img_Background", stretch=True, image=image(picture, raycast=False, cover=True))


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
            finger(node(name, pos=[60, y], size=[560, 56], image=image("UI/Slider_Track", mode="sliced", border=28),
                 slider={"onChanged": handler, "value": 1.0, "fill": "Fill", "knob": "Knob"},
                 children=[
                     node("Fill", anchor=[0, 0.5], pivot=[0, 0.5], size=[560, 56],
                          image=image("UI/Slider_Fill", mode="sliced", border=28, raycast=False)),
                     node("Knob", size=[110, 110], image=image("UI/Slider_Knob", raycast=False)),
                 ])),
        ]
    body = []
    # The language row comes first, so its list opens downwards inside the window, over the
    # volume rows and clear of the header and the close button (RT_ListArea is its room).
    body += [
        node("RT_ListArea", pos=[0, -50], size=[840, 860]),
        node("GO_LanguageIcon", pos=[-330, 345], size=[110, 110], image=image("UI/Icon_Language")),
        # The caption is set in the language of the app when the window opens.
        node("Txt_Label", pos=[40, 345], size=[520, 80], text=text("Language", 50, INK, bold=True)),
        # The list's options are the languages of the texts, filled in by the settings window.
        # As wide as the volume rows with their knobs at either end, so its open list covers them.
        finger(node("D_Language", pos=[0, 230], size=[800, 120],
             image=image("UI/Dropdown_Box", mode="sliced", border=45),
             dropdown={"onChanged": "OnChangeLanguage", "options": [], "value": 0, "caption": "Label",
                       "listPicture": "UI/Dropdown_List", "listBorder": 50, "rowHeight": FINGER, "visibleRows": 4,
                       "highlightPicture": "UI/Dropdown_Highlight", "textSize": 46, "textColor": INK,
                       "bounds": "RT_ListArea", "scrollBarColor": INK},
             children=[
                 node("Label", pos=[-40, 4], size=[600, 100], text=text("", 48, INK, bold=True)),
                 node("Arrow", pos=[340, 0], size=[70, 70], image=image("UI/Icon_ArrowDown", raycast=False,
                                                                         color=INK)),
             ])),
    ]
    # The knob of the music row at full volume stays clear of the close button in the corner.
    body += slider("S_MusicVolume", "Slider_MusicVolume", "UI/Icon_Music", -40)
    body += slider("S_SoundVolume", "Slider_SoundVolume", "UI/Icon_Sound", -250)
    body.append(finger(icon_button("Btn_Close", "OnClickClose", "UI/Button_Circle_Pink", "UI/Icon_Close", [395, 455],
                                   size=140)))
    # The way to the parents' page, below the volume rows; its caption is set in the app's language.
    body.append(pill_button("Btn_Parents", "OnClickParents", "UI/Button_Purple", "", [0, -415], size=(560, 150),
                            text_name="Txt_Parents", text_size=48))
    body.append(parents_page([900, 1020]))
    return node("GO_WindowSetting", controller="SettingController", stretch=True, active=False,
                children=[panel(), window_frame([900, 1020], body, header_icon="UI/Icon_Settings")])


def parents_page(size):
    """The parents' page of the settings window, over the whole window: a gate first (a button to
    hold for three seconds, which a small child does not find or keep up), then backing up and
    restoring, a progress bar and the messages. Every caption is set by the settings window."""
    def bar(name, pos, width, height):
        return node(name, pos=pos, size=[width, height],
                    image=image("UI/Bar_Back", mode="sliced", border=height / 2, raycast=False),
                    slider={"value": 0.0, "fill": "Fill", "interactable": False},
                    children=[node("Fill", anchor=[0, 0.5], pivot=[0, 0.5], size=[width, height],
                                   image=image("UI/Bar_Fill", mode="sliced", border=height / 2, raycast=False))])
    gate = node("GO_ParentsGate", children=[
        node("Txt_ParentsHold", pos=[0, 200], size=[760, 200], text=text("", 44, INK, bold=True)),
        # Held, not tapped: the settings window adds the press and the release by code.
        node("Btn_ParentsHold", pos=[0, -40], size=[300, 300], image=image("UI/Button_Circle_Blue"), children=[
            node("Btn_ParentsHold_Icon", size=[180, 180], image=image("UI/Icon_Settings", raycast=False)),
        ]),
        bar("Sli_ParentsHold", [0, -260], 600, 50),
    ])
    actions = node("GO_ParentsActions", active=False, children=[
        pill_button("Btn_Backup", "OnClickBackup", "UI/Button_Green", "", [0, 250], size=(680, 160),
                    text_name="Txt_Backup", text_size=46),
        pill_button("Btn_Restore", "OnClickRestore", "UI/Button_Blue", "", [0, 70], size=(680, 160),
                    text_name="Txt_Restore", text_size=46),
        bar("Sli_ParentsProgress", [0, -60], 680, 50),
        node("Txt_ParentsInfo", pos=[0, -215], size=[780, 240], text=text("", 36, INK, bold=True)),
        node("GO_ParentsAsk", active=False, children=[
            pill_button("Btn_RestoreCopies", "OnClickRestoreCopies", "UI/Button_Orange", "", [-195, -410],
                        size=(370, 150), text_name="Txt_RestoreCopies", text_size=40),
            pill_button("Btn_RestoreOnlyNew", "OnClickRestoreOnlyNew", "UI/Button_Green", "", [195, -410],
                        size=(370, 150), text_name="Txt_RestoreOnlyNew", text_size=40),
        ]),
    ])
    return node("GO_Parents", size=list(size), active=False,
                image=image("UI/Window", mode="sliced", border=100, raycast=True), children=[
        node("Txt_ParentsTitle", pos=[0, 400], size=[620, 110], text=text("", 56, INK, bold=True)),
        gate,
        actions,
        finger(icon_button("Btn_ParentsBack", "OnClickParentsBack", "UI/Button_Circle_Pink", "UI/Icon_Back",
                           [395, 455], size=140)),
    ])


APP_PICTURES = ["Main/AppIcon%d" % i for i in range(1, 6)]


def more_apps_window():
    rows = []
    for i in range(1, 6):
        y = 430 - (i - 1) * 215
        rows.append(node("GO_App%d" % i, pos=[0, y], size=[820, 200], children=[
            node("Img_App%d" % i, pos=[-300, 0], size=[180, 180], image=image(APP_PICTURES[i - 1])),
            node("Txt_Title%d" % i, pos=[40, 40], size=[460, 90],
                 text=text("", 44, INK, bold=True, align="left")),
            finger(pill_button("Btn_App%d" % i, "OnClickAd", "UI/Button_Green", "", [90, -45], size=(300, 100),
                               arg=i, text_name="Txt_Button%d" % i, text_size=40)),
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
                 animation={"frames": "Intro/Logo", "playOnStart": True, "onFinished": "CallbackShowLoading",
                            "stream": True}),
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
            backdrop("Main/Background"),
            node("GO_StockRoot", pos=[0, 180], size=[1000, 520],
                 children=[node("RT_Stock", size=[1000, 520], image=image("Main/Stock", raycast=False))]),
            node("GO_Stars", stretch=True, children=stars),
            node("GO_Titles", pos=[0, 520], size=[960, 420], children=titles),
            node("GO_ButtonPlay", pos=[0, -220], size=[560, 240],
                 image=image("UI/Button_Green", mode="sliced", border=70), button={"onClick": "OnClickPlay"},
                 children=[node("GO_ButtonPlay_Icon", pos=[0, 8], size=[150, 150],
                                image=image("UI/Icon_Play", raycast=False))]),
            node("GO_ButtonExit", anchor=[0.5, 0], pos=[-130, 240], size=[170, 170],
                 image=image("UI/Button_Circle_Blue"), button={"onClick": "OnClickExit"},
                 children=[node("GO_ButtonExit_Icon", size=[105, 105], image=image("UI/Icon_Exit", raycast=False))]),
            node("GO_ButtonReview", anchor=[0.5, 0], pos=[130, 240], size=[170, 170],
                 image=image("UI/Button_Circle_Pink"), button={"onClick": "OnClickWindowReview"},
                 children=[node("GO_ButtonReview_Icon", size=[105, 105],
                                image=image("UI/Icon_Review", raycast=False))]),
            node("GO_ButtonOtherGames", anchor=[0.5, 0], pos=[230, 240], size=[170, 170], active=False,
                 image=image("UI/Button_Circle_Green"), button={"onClick": "OnClickOtherGames"},
                 children=[node("GO_ButtonOtherGames_Icon", size=[105, 105],
                                image=image("UI/Icon_MoreApps", raycast=False))]),
            *banners,
            # The link takes presses a finger tall; the round buttons above stand clear of it.
            finger(node("Txt_Privacy", anchor=[0.5, 0], pos=[0, 80], size=[700, 70],
                        text=text("Privacy Policy", 38, "#ffffff", outline=INK, outlineWidth=3),
                        button={"onClick": "OnClickPrivacy"})),
            review,
        ]),
    ], "#9fd8ff")


def loading():
    return screen("03.Loading", [
        singleton(),
        node("GO_Root", controller="LoadingController", stretch=True, children=[
            backdrop("Loading/Scene"),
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


AVATAR_MENU_ENTRIES = [
    ("Txt_Init", "OnClickInit", "UI/Icon_Reset", "UI/Button_Orange"),
    ("Txt_Settings", "OnClickSetting", "UI/Icon_Settings", "UI/Button_Blue"),
    ("Txt_Tutorial", "OnClickTutorial", "UI/Icon_Tutorial", "UI/Button_Green"),
    ("Txt_MoreApps", "OnClickMoreApps", "UI/Icon_MoreApps", "UI/Button_Purple"),
    ("Txt_Exit", "OnClickExit", "UI/Icon_Exit", "UI/Button_Pink"),
]

# The colour tabs: field name and the icon that says what the tab colours.
COLOUR_TABS = [
    ("Img_ColorSkinTab", ["UI/Icon_Face"]),
    ("Img_ColorEyeTab", ["UI/Icon_Eye"]),
    ("Img_ColorEyeOddTab", ["UI/Icon_Eye", "UI/Icon_Eye"]),
    ("Img_ColorHairTab", ["UI/Icon_LongHair"]),
    ("Img_ColorHairTTab", ["UI/Icon_LongHair", "UI/Icon_Palette"]),
    ("Img_ColorPoseTab", ["UI/Icon_Shirt"]),
    ("Img_ColorPoseSTab", ["UI/Icon_Trousers"]),
    ("Img_ColorPoseTTab", ["UI/Icon_Jacket"]),
    ("Img_ColorHatTab", ["UI/Icon_Hat"]),
]
COLOUR_GRIDS = ["GO_CategoryColorSkin", "GO_CategoryColorEye", "GO_CategoryColorEyeOdd", "GO_CategoryColorHair",
                "GO_CategoryColorHairT", "GO_CategoryColorPose", "GO_CategoryColorPoseT"]

# Part grids are laid out in list units (rows of 96) and drawn 1.6 times larger, so that every
# button is a good target for a child's finger; colour grids likewise (rows of 70).
PART_GRID = {"size": [650, 300], "scale": [1.6, 1.6]}
COLOUR_GRID = {"size": [320, 420], "scale": [1.4, 1.4]}

# The avatar editor's bottom band, from the screen's bottom edge up: the item panel, the category
# tabs on the panel's top edge, and the colour window, which covers both when open. Panel, tab
# strip and colour window all run edge to edge (the panel's clear margins just past the screen's
# sides, as in the scene maker; the window's outline on them), so on a wide tablet they line up
# and no tab peeks out beside the window; the window reaches high enough that its round top
# corners clear the tabs too.
AVATAR_PANEL_BOTTOM = 10
AVATAR_PANEL_HEIGHT = 530
AVATAR_COLOUR_HEIGHT = 770


def grid(name, spec, active=False, pos=(0, 0)):
    return node(name, controller="ScrollerController", pos=list(pos), size=spec["size"], scale=spec["scale"],
                active=active, scroll={"vertical": True}, list={})


def round_button(name, handler, picture, pos, size=150, arg=None, active=True):
    b = {"onClick": handler}
    if arg is not None:
        b["arg"] = arg
    return node(name, pos=pos, size=[size, size], image=image(picture), button=b, active=active)


def with_children(n, children):
    n.setdefault("children", []).extend(children)
    return n


def info_window():
    """The avatar editor's message window: a question with accept and cancel, the save question with
    save and delete, or a report with okay."""
    def pill(name, handler, colour, icon, pos, arg=None, label=None, size=(330, 150)):
        b = {"onClick": handler}
        if arg is not None:
            b["arg"] = arg
        kids = [node(name + "_Icon", pos=[-size[0] / 2 + 80 if label else 0, 6], size=[100, 100],
                     image=image(icon, raycast=False))]
        if label:
            # The words take the button's width beside the icon.
            kids.append(node(label, pos=[60, 8], size=[size[0] - 150, size[1] - 40],
                             text=text("", 44, "#ffffff", bold=True, outline=INK, outlineWidth=4)))
        return node(name, pos=pos, size=list(size), image=image(colour, mode="sliced", border=70), button=b,
                    children=kids)
    body = [
        node("Txt_Info", pos=[0, 90], size=[780, 400], text=text("", 48, INK, bold=True)),
        pill("GO_ButtonAccept", "OnClickWarning", "UI/Button_Green", "UI/Icon_Check", [-190, -250]),
        pill("GO_ButtonCancel", "OnClickClose", "UI/Button_Pink", "UI/Icon_Close", [190, -250]),
        pill("GO_ButtonOkay", "OnClickWarning", "UI/Button_Green", "UI/Icon_Check", [0, -250]),
        node("GO_ButtonDeleteAvatar", pos=[0, -250], size=[820, 150], children=[
            pill("Btn_SaveAvatar", "OnClickSaveAvatar", "UI/Button_Green", "UI/Icon_SaveLoad", [-205, 0], arg=1,
                 label="Txt_SaveAvatar", size=(400, 150)),
            pill("Btn_DeleteAvatar", "OnClickSaveAvatar", "UI/Button_Orange", "UI/Icon_Trash", [205, 0], arg=0,
                 label="Txt_DeleteAvatar", size=(400, 150)),
        ]),
    ]
    return node("GO_WindowInfo", controller="AInfoController", stretch=True, active=False,
                children=[panel(), window_frame([900, 760], body)])


def tutorial_window(name, controller):
    # The two texts share the part of the page below the picture; the window's controller lays
    # them out from its top down, each beside its bullet, at the book's one text size.
    def paragraph(n):
        return [node("Img_Bullet%d" % n, pos=[-405, 0], size=[52, 52], image=image("Main/STAR_L", raycast=False)),
                node("Txt_Tutorial%d" % n, pos=[25, 0], size=[780, 100], text=text("", 40, INK, align="left"))]
    body = [
        node("Txt_Title", pos=[0, 600], size=[820, 100], text=text("", 54, INK, bold=True)),
        node("Img_Capture", pos=[0, 258], size=[820, 578], image=image("Tutorial/A1", raycast=False)),
        # The extra element some pages show: a sparkle on the picture's corner.
        node("GO_2", pos=[-390, 520], size=[80, 80], image=image("Main/STAR_L", raycast=False)),
        node("RT_Text", pos=[0, -300], size=[880, 470], children=paragraph(1) + paragraph(2)),
        node("Txt_Page", pos=[0, -610], size=[300, 90], text=text("1 / 1", 46, INK, bold=True)),
        finger(icon_button("Btn_Prev", "OnClickPrev", "UI/Button_Circle_Blue", "UI/Icon_Back", [-300, -610], size=140)),
        finger(node("Btn_Next", pos=[300, -610], size=[140, 140], image=image("UI/Button_Circle_Blue"),
                    button={"onClick": "OnClickNext"},
                    children=[node("Btn_Next_Icon", size=[87, 87], scale=[-1, 1],
                                   image=image("UI/Icon_Back", raycast=False))])),
        finger(icon_button("Btn_Close", "OnClickClose", "UI/Button_Circle_Pink", "UI/Icon_Close", [410, 690], size=140)),
    ]
    return node(name, controller=controller, stretch=True, active=False,
                children=[panel(), window_frame([960, 1500], body)])


def avatar_editor():
    tabs = [node("Img_Category%d" % c, anchor=[0, 0.5], pos=[95 + c * 160, 0], size=[150, 150],
                 image=image("SA_UI/%03d" % (2 * c + (1 if c == 0 else 0))),
                 button={"onClick": "OnClickCategory", "arg": c}) for c in range(14)]
    grids = [grid("GO_Category%d" % c, PART_GRID, active=(c == 0)) for c in range(14)]
    colour_tabs = []
    for t, (field, icons) in enumerate(COLOUR_TABS):
        col, row = t % 3, t // 3
        kids = []
        if len(icons) == 1:
            kids.append(node(field + "_Icon", pos=[0, 6], size=[70, 70], image=image(icons[0], raycast=False)))
        else:
            kids.append(node(field + "_Icon", pos=[-24, 6], size=[58, 58], image=image(icons[0], raycast=False)))
            kids.append(node(field + "_Icon2", pos=[26, 6], size=[58, 58], image=image(icons[1], raycast=False)))
        # Rows a finger apart: each tab takes presses over the whole of its place.
        colour_tabs.append(finger(node(field, pos=[-400 + col * 160, 150 - row * 150], size=[150, 100],
                                       image=image("SA_UI/%03d" % (66 if t == 0 else 65)),
                                       button={"onClick": "OnClickColorTab", "arg": t}, children=kids)))
    # The window keeps inside the narrowest screen (1080 units): the tabs on the left, the
    # colours of the tab on the right, nothing that only decorates.
    colour_grids = [grid(g, COLOUR_GRID, active=(i == 0), pos=(250, 0)) for i, g in enumerate(COLOUR_GRIDS)]
    # The window spans the screen and takes every press on it; its frame runs its clear margin
    # past the screen's sides, so the outline meets them and nothing behind shows beside it.
    frame = node("Img_ColorFrame", stretch=[-10, 0, -10, 0],
                 image=image("UI/Window", mode="sliced", border=100, raycast=False))
    colour_window = wide(node("GO_WindowColor", anchor=[0.5, 0],
                              pos=[0, AVATAR_PANEL_BOTTOM + AVATAR_COLOUR_HEIGHT / 2],
                              size=[1080, AVATAR_COLOUR_HEIGHT], active=False,
                              image=image("UI/White", color="#ffffff00", raycast=True),
                              children=[frame] + colour_tabs + colour_grids))
    debug = node("GO_Debug", anchor=[0.5, 1], pos=[0, -330], size=[700, 300], active=False,
                 image=image("UI/White", color="#ffffffd8"), children=[
                     node("Txt_DebugCode", pos=[0, 100], size=[660, 70], text=text("", 40, INK, bold=True)),
                     node("Txt_DebugX", pos=[-170, 30], size=[300, 60], text=text("", 38, INK)),
                     node("Txt_DebugY", pos=[170, 30], size=[300, 60], text=text("", 38, INK)),
                     *[pill_button("Btn_Adjust%d" % k, "OnClickAdjustPosition", "UI/Button_Yellow", label,
                                   [-255 + k * 170, -80], size=(150, 110), arg=k, text_size=44)
                       for k, label in enumerate(["<", ">", "^", "v"])],
                 ])
    menu = sub_menu(AVATAR_MENU_ENTRIES)
    body = [
        sounds(),
        backdrop("Loading/Avatar"),
        # The figure's root. Only the figure's layers hang under it, so its picture never shows a
        # control or a window.
        node("GO_Stage", pos=[0, 130], size=[600, 840], children=[
            node("GO_Avatar", pos=[0, 90], size=[600, 840]),
        ]),
        node("GO_ButtonScene", anchor=[0, 1], pos=[110, -110], size=[150, 150],
             image=image("UI/Button_Circle_Blue"), button={"onClick": "OnClickScene"}, children=[
                 node("GO_ButtonScene_Icon", pos=[0, 4], size=[96, 96], image=image("UI/Icon_Landscape", raycast=False)),
                 node("GO_ButtonScene_Back", pos=[-52, -48], size=[66, 66],
                      image=image("UI/Button_Circle_White", raycast=False), children=[
                          node("GO_ButtonScene_BackIcon", size=[44, 44], image=image("UI/Icon_Back", raycast=False))]),
             ]),
        at_edge(round_button("GO_ButtonMirror", "OnClickMirror", "SA_UI/045", [-450, 490]), "left"),
        at_edge(with_children(round_button("GO_ButtonLayer", "OnClickLayer", "SA_UI/050", [-450, 325]), [
            node("GO_ButtonLayer_Badge", pos=[50, -50], size=[88, 88],
                 image=image("UI/Button_Circle_White", raycast=False), children=[
                     node("GO_ButtonLayer_State", size=[64, 64], image=image("UI/Icon_LayerFront", raycast=False))])]),
            "left"),
        at_edge(round_button("GO_ButtonDelete", "OnClickDelete", "SA_UI/051", [-450, 160]), "left"),
        at_edge(icon_button("GO_ButtonColor", "OnClickColor", "UI/Button_Circle_Pink", "UI/Icon_Palette", [450, 490],
                            size=150), "right"),
        at_edge(icon_button("GO_ButtonSurprise", "OnClickSurprise", "UI/Button_Circle_Orange", "UI/Icon_Surprise",
                            [450, 325], size=150), "right"),
        at_edge(icon_button("GO_ButtonDebug", "OnClickDebug", "UI/Button_Circle_White", "UI/Icon_Move", [450, 160],
                            size=130, active=False), "right"),
        # A step back and forth through the figure's changes, between the way out and the menu,
        # where neither the figure nor the side buttons stand on any screen's shape.
        *[at_edge(finger(icon_button(field, handler, "UI/Button_Circle_White", icon, [x, 850], size=140)), "top")
          for field, handler, icon, x in [("GO_ButtonUndo", "OnClickUndo", "UI/Icon_Undo", -95),
                                          ("GO_ButtonRedo", "OnClickRedo", "UI/Icon_Redo", 95)]],
        wide(at_edge(node("GO_TabBar", pos=[0, -370], size=[1080, 190],
                          image=image("UI/White", color="#ffffffa0", raycast=False)), "bottom")),
        wide(at_edge(node("GO_CategoryTabs", pos=[0, -370], size=[1080, 180],
                          scroll={"vertical": False, "horizontal": True},
                          children=[node("Content", anchor=[0, 0.5], pivot=[0, 0.5], size=[14 * 160 + 30, 180],
                                         children=tabs)]), "bottom")),
        wide(node("GO_GridPanel", anchor=[0.5, 0], pos=[0, AVATAR_PANEL_BOTTOM + AVATAR_PANEL_HEIGHT / 2],
                  size=[1070, AVATAR_PANEL_HEIGHT],
                  image=image("UI/Window", mode="sliced", border=100, raycast=True), children=grids), -5, -5),
        colour_window,
        debug,
        node("GO_MenuPanel", stretch=True, active=False, image=image("UI/White", color="#1e103060", raycast=True),
             button={"onClick": "OnClickMenu"}),
        *menu,
        setting_window(),
        tutorial_window("GO_WindowTutorial", "ATutorialController"),
        more_apps_window(),
        info_window(),
    ]
    return screen("05.Avatar", [
        singleton(),
        node("GO_Root", controller="AvatarController", stretch=True, children=body),
    ], "#ffe9f4")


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
        "share": share_links(),
    }


def share_links():
    # The share's hashtag by language number (the product's name where the market knows it by a
    # name of its own) and the store pages it links to; the iOS page is the country store of each
    # language, English the store without a country.
    hashtag = ["#BubbleBloom", "#バブルブルーム", "#버블블룸", "#泡泡花园", "#泡泡花園", "#BubbleBloom",
               "#BubbleBloom", "#BubbleBloom", "#FlorDeBolhas", "#ПузырьковыйСад", "#บับเบิ้ลบลูม",
               "#VườnBongBóng", "#BubbleBloom", "#BubbleBloom"]
    countries = ["", "jp", "kr", "cn", "tw", "fr", "de", "es", "br", "ru", "th", "vn", "it", "id"]
    return {
        "hashtag": hashtag,
        "androidPage": "https://play.google.com/store/apps/details?id=com.larkvane.bubblebloom",
        "iosPage": ["https://apps.apple.com/%sapp/bubble-bloom/id000000002" % (c + "/" if c else "")
                    for c in countries],
    }


def layouts():
    """Every file this group writes, by its path in the asset tree: the layouts, the templates and
    the links (views.py reads the same layouts to write the controllers' typed views)."""
    files = {
        "Screens/01.Intro.json": intro(),
        "Screens/02.Main.json": main_menu(),
        "Screens/03.Loading.json": loading(),
        "Screens/05.Avatar.json": avatar_editor(),
        "Prefab/Window_Setting.json": setting_window(),
        "Prefab/Window_MoreApps.json": more_apps_window(),
        "Data/Links.json": links(),
    }
    files.update(grids.files())
    files.update(scene.files(sys.modules[__name__]))
    files.update(saveload.files(sys.modules[__name__]))
    files.update(studio.files(sys.modules[__name__]))
    return files


def main():
    out = sys.argv[1]
    for rel, data in sorted(layouts().items()):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=1, sort_keys=True)
            f.write("\n")


if __name__ == "__main__":
    main()
