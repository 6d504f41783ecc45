"""The studio's layout: the screen "06.Studio", its movie editor window and message window, and
the three row templates "Prefab/Scroll_Movie", "Prefab/Scroll_SData" and "Prefab/Scroll_Frame".
generate.py calls `files(g)` with itself as `g`, so this module uses the same helpers as every
other screen.

The screen, from the back to the front:

    GO_Canvas_Background      playback: the scene's surround and the scene canvas GO_Canvas
                              (backdrop and the three containers), laid out as in the scene maker
    GO_UI_Background          the studio's backdrop
    GO_UI_ScrollView          the movie list; its content's child 0 is the new-movie button
    GO_UI_Top                 the way back to the scene maker and the three playback options
    GO_UI_Menu                the menu button, its panel and its entries
    GO_NextFrame, GO_Page     playback: the tap area and the page number
    GO_UI_Interval            the curtain
    the windows
    GO_RecordingBackground    while a movie is exported: a dim layer that takes every tap,
      GO_Recording              and its card with Txt_Recording and the climbing Txt_Progress
"""

import scene

ROW_STEP = 350        # distance between movie rows and between frame rows
SCENE_STEP = 237      # distance between scene columns in the editor
THUMB = 290

MENU_ENTRIES = [
    ("Txt_Settings", "OnClickSetting", "UI/Icon_Settings", "UI/Button_Blue"),
    ("Txt_Tutorial", "OnClickTutorial", "UI/Icon_Tutorial", "UI/Button_Yellow"),
    ("Txt_MoreApps", "OnClickMoreApps", "UI/Icon_MoreApps", "UI/Button_Purple"),
    ("Txt_Exit", "OnClickExit", "UI/Icon_Exit", "UI/Button_Pink"),
]


def _round(g, name, handler, colour, icon, pos, size=120, active=True, arg=None):
    b = {"onClick": handler}
    if arg is not None:
        b["arg"] = arg
    return g.node(name, pos=pos, size=[size, size], image=g.image(colour), button=b, active=active,
                  children=[g.node(name + "_Icon", size=[size * 0.62, size * 0.62],
                                   image=g.image(icon, raycast=False))])


def _thumbnail_frame(g, name, size, children):
    """A white card with an inked edge that holds a scene's thumbnail."""
    return g.node(name, pos=children.pop("pos"), size=[size + 24, size + 24],
                  image=g.image("UI/Window", mode="sliced", border=40, raycast=False),
                  children=children["kids"])


def movie_row(g):
    """One movie: its first frame, its title, and Play, Edit, Copy, Delete and Export."""
    thumb = g.node("Img_Thumbnail", size=[250, 250], active=False, image=g.image("", raycast=False,
                                                                               preserveAspect=True))
    holder = _thumbnail_frame(g, "GO_Thumbnail", 250, {"pos": [-325, 0], "kids": [thumb]})
    film = g.node("Img_Film", pos=[-163, 75], size=[50, 50], image=g.image("UI/Icon_Film", raycast=False))
    title = g.node("IF_Title", pos=[175, 75], size=[590, 120],
                   image=g.image("UI/Dropdown_Box", mode="sliced", border=45),
                   input={"placeholder": "", "charLimit": 20, "textSize": 52, "textColor": g.INK,
                          "onEndEdit": "CallbackEnterTitle"})
    # Five buttons between the thumbnail and the card's frame (34 units at the sides, 45 at the
    # bottom with its lip), evenly spaced below the title, so none sits on the inked edge.
    xs, y, size = [-125, 7, 139, 271, 403], -55, 110
    buttons = [
        _round(g, "Btn_Play", "OnClickPlay", "UI/Button_Circle_Green", "UI/Icon_Play", [xs[0], y], size),
        _round(g, "Btn_Edit", "OnClickEdit", "UI/Button_Circle_Blue", "UI/Icon_Edit", [xs[1], y], size),
        _round(g, "Btn_Copy", "OnClickCopy", "UI/Button_Circle_White", "UI/Icon_Copy", [xs[2], y], size),
        _round(g, "Btn_Delete", "OnClickDelete", "UI/Button_Circle_Pink", "UI/Icon_Trash", [xs[3], y], size),
        # Takes the movie out of the app as a GIF in the gallery.
        _round(g, "Button_Export", "OnClickExport", "UI/Button_Circle_Orange", "UI/Icon_Export", [xs[4], y], size),
    ]
    return g.node("Scroll_Movie", size=[1000, ROW_STEP - 24],
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=False),
                  children=[holder, film, title] + buttons)


def scene_column(g):
    """One saved scene in the editor's bottom list: tap it to add it as a frame."""
    thumb = g.node("Img_Thumbnail", size=[190, 190], active=False,
                   image=g.image("", raycast=False, preserveAspect=True))
    holder = g.node("GO_Holder", size=[210, 210], children=[thumb])
    button = g.node("Btn_Scene", pos=[0, 28], size=[222, 222],
                    image=g.image("UI/Window", mode="sliced", border=40), button={"onClick": "OnClickFrameAdd"},
                    children=[holder])
    plus = g.node("Img_Plus", pos=[80, 112], size=[60, 60], image=g.image("UI/Icon_Plus", raycast=False))
    title = g.node("Txt_Title", pos=[0, -118], size=[226, 56], text=g.text("", 32, g.INK, bold=True))
    return g.node("Scroll_SData", size=[SCENE_STEP - 7, 300], children=[button, plus, title])


def frame_row(g):
    """One frame of the movie: its picture with its number, its scene's title, and the buttons."""
    thumb = g.node("Img_Thumbnail", size=[THUMB - 20, THUMB - 20], image=g.image("", raycast=False,
                                                                                preserveAspect=True))
    number = g.node("Txt_Number", pos=[-110, 105], size=[90, 70],
                    image=g.image("UI/Button_Circle_Pink", raycast=False),
                    text=g.text("1", 44, "#ffffff", bold=True, outline=g.INK, outlineWidth=4))
    holder = g.node("GO_Frame", pos=[-300, 0], size=[THUMB, THUMB],
                    image=g.image("UI/Window", mode="sliced", border=40, raycast=False), children=[thumb, number])
    film = g.node("Img_Film", pos=[-100, 100], size=[70, 70], image=g.image("UI/Icon_Film", raycast=False))
    title = g.node("Txt_Title", pos=[170, 85], size=[520, 90], text=g.text("", 46, g.INK, bold=True))
    xs = [-20, 110, 240, 370]
    up = _round(g, "Btn_Up", "OnClickMoveUp", "UI/Button_Circle_Blue", "UI/Icon_Up", [xs[0], -70])
    down = g.node("Btn_Down", pos=[xs[1], -70], size=[120, 120], image=g.image("UI/Button_Circle_Blue"),
                  button={"onClick": "OnClickMoveDown"},
                  children=[g.node("Btn_Down_Icon", size=[74, 74], scale=[1, -1],
                                   image=g.image("UI/Icon_Up", raycast=False))])
    copy = _round(g, "Btn_Copy", "OnClickFrameCopy", "UI/Button_Circle_White", "UI/Icon_Copy", [xs[2], -70])
    delete = _round(g, "Btn_Delete", "OnClickFrameDelete", "UI/Button_Circle_Pink", "UI/Icon_Trash", [xs[3], -70])
    return g.node("Scroll_Frame", size=[900, ROW_STEP - 24],
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=False),
                  children=[holder, film, title, up, down, copy, delete])


def edit_window(g):
    title = g.node("IF_Title", pos=[60, 700], size=[720, 130],
                   image=g.image("UI/Dropdown_Box", mode="sliced", border=45),
                   input={"placeholder": "", "charLimit": 20, "textSize": 56, "textColor": g.INK})
    back = _round(g, "Btn_Back", "OnClickStudio", "UI/Button_Circle_Blue", "UI/Icon_Back", [-410, 700], size=140)
    # The lists name their content, so a finger scrolls them and the scroll bar follows.
    frames = g.node("SR_Frame", pos=[-20, 200], size=[920, 700],
                    scroll={"content": "GO_FrameContent", "vertical": True, "horizontal": False},
                    image=g.image("UI/White", color="#fff4fb", raycast=True),
                    children=[g.node("GO_FrameContent", anchor=[0.5, 1], pivot=[0.5, 1], size=[920, 10])])
    # A rounded groove beside the list with a candy thumb whose length shows how much of the
    # list is in view (the editor sizes and moves it).
    bar = g.node("GO_FrameScrollbar", pos=[472, 200], size=[48, 700], active=False,
                 image=g.image("UI/Scroll_Track", mode="sliced", border=24, raycast=False),
                 children=[g.node("Handle", size=[48, 200],
                                  image=g.image("UI/Scroll_Thumb", mode="sliced", border=24, raycast=False))])
    film = g.node("Img_SceneList", pos=[-420, -250], size=[90, 90], image=g.image("UI/Icon_Landscape", raycast=False))
    scenes = g.node("SR_Scene", pos=[0, -480], size=[1000, 320],
                    scroll={"content": "GO_SceneContent", "vertical": False, "horizontal": True},
                    image=g.image("UI/White", color="#eaf6ff", raycast=True),
                    children=[g.node("GO_SceneContent", anchor=[0, 0.5], pivot=[0, 0.5], size=[1000, 320])])
    return g.node("GO_WindowEdit", controller="EditController", stretch=True, active=False,
                  children=[g.panel(), g.window_frame([1060, 1640], [title, back, frames, bar, film, scenes])])


INFO_BUTTONS = [
    ("GO_ButtonOkay", "OnClickClose", "UI/Button_Green", "UI/Icon_Check", 0),
    ("GO_ButtonCancel", "OnClickClose", "UI/Button_Pink", "UI/Icon_Close", 190),
    ("GO_ButtonScene", "OnClickScene", "UI/Button_Blue", "UI/Icon_Landscape", -190),
    ("GO_ButtonMain", "OnClickMain", "UI/Button_Orange", "UI/Icon_Exit", -190),
    ("GO_ButtonDeleteMovieFile", "OnClickDeleteMovie", "UI/Button_Orange", "UI/Icon_Trash", -190),
    ("GO_ButtonDeleteFrame", "OnClickDeleteFrame", "UI/Button_Orange", "UI/Icon_Trash", -190),
]


def info_window(g):
    def answer(field, handler, colour, icon, x, arg=None):
        b = {"onClick": handler}
        if arg is not None:
            b["arg"] = arg
        return g.node(field, pos=[x, -250], size=[330, 150], active=False,
                      image=g.image(colour, mode="sliced", border=70), button=b,
                      children=[g.node(field + "_Icon", pos=[0, 6], size=[100, 100],
                                       image=g.image(icon, raycast=False))])
    body = [g.node("Txt_Info", pos=[0, 90], size=[800, 420], text=g.text("", 46, g.INK, bold=True))]
    body += [answer(*b) for b in INFO_BUTTONS]
    save = answer("Btn_SaveMovie", "OnClickSaveMovie", "UI/Button_Green", "UI/Icon_SaveLoad", -190, arg=1)
    discard = answer("Btn_DontSaveMovie", "OnClickSaveMovie", "UI/Button_Orange", "UI/Icon_Trash", 190, arg=0)
    for b in (save, discard):
        b["active"] = True
        b["pos"] = [b["pos"][0], 0]
    body.append(g.node("GO_ButtonDeleteMovie", pos=[0, -250], size=[760, 150], active=False,
                       children=[save, discard]))
    return g.node("GO_WindowInfo", controller="MInfoController", stretch=True, active=False,
                  children=[g.panel(), g.window_frame([900, 780], body)])


def canvas(g):
    # The same frame as the scene maker's, so a frame plays back exactly as it was composed.
    return g.node("GO_Canvas_Background", stretch=True, active=False,
                  children=scene.scene_frame(g, "GO_Canvas"))


def top_bar(g):
    def option(name, handler, x):
        return g.node(name, anchor=[0.5, 1], pos=[x, -130], size=[150, 150], image=g.image("SA_UI/147"),
                      button={"onClick": handler})
    return g.wide(g.node("GO_UI_Top", anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, 0], size=[1080, 260],
                         image=g.image("UI/White", color="#ffffffb8", raycast=True), children=[
                             _round(g, "Btn_Scene", "OnClickScene", "UI/Button_Circle_Blue", "UI/Icon_Landscape",
                                    [-440, -130], size=150),
                             option("Img_Fade", "OnClickFade", -140),
                             option("Img_Page", "OnClickPage", 30),
                             option("Img_Auto", "OnClickAuto", 200),
                         ]))


def movie_list(g):
    add = g.node("GO_ButtonAdd", size=[1000, ROW_STEP - 24],
                 image=g.image("UI/Window_Pink", mode="sliced", border=80), button={"onClick": "OnClickAddMovie"},
                 children=[g.node("GO_ButtonAdd_Circle", size=[200, 200], image=g.image("UI/Button_Circle_Pink",
                                                                                      raycast=False),
                                  children=[g.node("GO_ButtonAdd_Icon", size=[130, 130],
                                                   image=g.image("UI/Icon_Plus", raycast=False))]),
                           g.node("GO_ButtonAdd_Film", pos=[-330, 0], size=[150, 150],
                                  image=g.image("UI/Icon_Film", raycast=False)),
                           g.node("GO_ButtonAdd_Film2", pos=[330, 0], size=[150, 150],
                                  image=g.image("UI/Icon_Movie", raycast=False))])
    view = g.node("SR_Movie", stretch=[0, 40, 0, 280], scroll={"vertical": True, "horizontal": False},
                  children=[g.node("GO_Content", anchor=[0.5, 1], pivot=[0.5, 1], size=[1000, ROW_STEP],
                                   children=[add])])
    reset = g.node("Btn_ScrollReset", anchor=[1, 0], pos=[-90, 110], size=[130, 130],
                   image=g.image("UI/Button_Circle_White"), button={"onClick": "OnClickScrollReset"},
                   children=[g.node("Btn_ScrollReset_Icon", size=[80, 80], image=g.image("UI/Icon_Up", raycast=False))])
    return g.node("GO_UI_ScrollView", stretch=True, children=[view, reset])


def menu(g):
    items = [g.pill_button("Btn_" + field[4:], handler, colour, "", [0, -100 - i * 165], size=(560, 150),
                           text_name=field, icon=icon, text_size=46)
             for i, (field, handler, icon, colour) in enumerate(MENU_ENTRIES)]
    h = 70 + 165 * len(MENU_ENTRIES)
    return g.node("GO_UI_Menu", stretch=True, children=[
        g.node("GO_MenuPanel", stretch=True, active=False, image=g.image("UI/White", color="#1e103060", raycast=True),
               button={"onClick": "OnClickMenu"}),
        g.node("GO_ButtonMenu", anchor=[1, 1], pos=[-100, -130], size=[150, 150],
               image=g.image("UI/Button_Circle_White"), button={"onClick": "OnClickMenu"},
               children=[g.node("GO_ButtonMenu_Icon", size=[93, 93], image=g.image("UI/Icon_Menu", raycast=False))]),
        g.node("GO_SubMenu", anchor=[1, 1], pivot=[1, 1], pos=[-30, -230], size=[620, h], active=False,
               image=g.image("UI/Window", mode="sliced", border=100, raycast=True),
               children=[g.node("GO_SubMenuItems", anchor=[0.5, 1], size=[600, 10], children=items)]),
    ])


def export_overlay(g):
    """While a movie becomes a GIF: a dim layer that takes every tap, and the card with the
    message and the climbing percentage, as the scene maker shows while it records."""
    card = g.node("GO_Recording", size=[860, 620], active=False,
                  image=g.image("UI/Window", mode="sliced", border=100, raycast=True), children=[
                      g.node("Txt_Recording", pos=[0, 90], size=[740, 300], text=g.text("", 46, g.INK, bold=True)),
                      g.node("Txt_Progress", pos=[0, -170], size=[500, 120], text=g.text("0 %", 72, g.INK, bold=True)),
                  ])
    return [
        g.node("GO_RecordingBackground", stretch=True, active=False,
               image=g.image("UI/White", color="#1e103080", raycast=True)),
        card,
    ]


def studio(g):
    body = [
        g.sounds(),
        canvas(g),
        g.node("GO_UI_Background", stretch=True, children=[g.backdrop("Loading/Studio")]),
        movie_list(g),
        top_bar(g),
        menu(g),
        g.node("GO_NextFrame", stretch=True, active=False, image=g.image("UI/White", color="#00000000", raycast=True),
               button={"onClick": "OnClickNextFrame"}),
        # The page badge: big enough for a child to read at a glance (160 units, about 60 dp on
        # a phone), in the corner where it covers the least of the scene.
        g.node("GO_Page", anchor=[1, 0], pos=[-230, 130], size=[380, 160], active=False,
               image=g.image("UI/Window", mode="sliced", border=60, raycast=False),
               children=[g.node("Txt_PageNumber", pos=[0, 4], size=[330, 120],
                                text=g.text("1 / 1", 84, g.INK, bold=True))]),
        g.node("GO_UI_Interval", stretch=True, active=False, image=g.image("UI/White", color="#000000",
                                                                          raycast=True)),
        g.setting_window(),
        g.tutorial_window("GO_WindowTutorial", "MTutorialController"),
        g.more_apps_window(),
        edit_window(g),
        info_window(g),
        *export_overlay(g),
    ]
    return g.screen("06.Studio", [
        g.singleton(),
        g.node("GO_Root", controller="StudioController", stretch=True, children=body),
    ], "#000000")


def files(g):
    return {
        "Screens/06.Studio.json": studio(g),
        "Prefab/Scroll_Movie.json": movie_row(g),
        "Prefab/Scroll_SData.json": scene_column(g),
        "Prefab/Scroll_Frame.json": frame_row(g),
    }
