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
    GO_Page                   playback: the page number
    GO_UI_Interval            the curtain
    GO_NextFrame              playback: the tap area, and on it GO_PlaybackControls: previous
                              frame, pause and next frame
    the windows
    GO_RecordingBackground    while a movie is exported: a dim layer that takes every tap,
      GO_Recording              and its card with Txt_Recording and the climbing Txt_Progress
"""

import scene

ROW_STEP = 350        # distance between movie rows and between frame rows
SCENE_STEP = 237      # distance between scene columns in the editor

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


def _finger_round(g, name, handler, colour, icon, pos, size):
    """A round button whose picture is `size` units and which takes presses over a finger-sized
    square around it."""
    n = _round(g, name, handler, colour, icon, pos, size)
    pad = max(0, (g.FINGER - size) / 2)
    n["hitPadding"] = [pad, pad]
    return n


# A row's card (UI/Window with a border of 80) keeps 32 units of frame at its sides, 30 at the
# top and 42 at the bottom with its lip; everything of a row sits inside, a finger-sized button
# may reach a little over the frame with its presses.
CARD_H = ROW_STEP - 24
INNER_TOP, INNER_BOTTOM = CARD_H / 2 - 30, -CARD_H / 2 + 42
INNER_MIDDLE = (INNER_TOP + INNER_BOTTOM) / 2
ROW_THUMB = 214  # the thumbnails of the rows, in their frames of ROW_THUMB + 26
BUTTON_ART = 112
BUTTON_Y = INNER_BOTTOM + BUTTON_ART / 2 + 1


def movie_row(g):
    """One movie: its first frame, its title, and Play, Edit, Copy, Delete and Export.

    Play is the picture itself, with a play badge on it, so that the four other buttons have
    room for a finger each beside it, under the title."""
    frame = ROW_THUMB + 2 * g.THUMB_INSET
    left = -500 + 32 + 12 + frame / 2
    holder = g.thumbnail_frame("GO_Thumbnail", ROW_THUMB, "Img_Thumbnail", pos=[left, INNER_MIDDLE],
                               thumb_active=False)
    right = [left + frame / 2 + 10, 500 - 32 - 8]
    film = g.node("Img_Film", pos=[right[0] + 28, 78], size=[50, 50], image=g.image("UI/Icon_Film", raycast=False))
    title_left = right[0] + 62
    title = g.node("IF_Title", pos=[(title_left + right[1]) / 2, 78], size=[right[1] - title_left, 104],
                   image=g.image("UI/Dropdown_Box", mode="sliced", border=45),
                   hitPadding=[0, 10, 0, g.FINGER - 104 - 10],
                   input={"placeholder": "", "charLimit": 20, "textSize": 52, "textColor": g.INK,
                          "onEndEdit": "CallbackEnterTitle", "padding": 30, "ellipsis": True})
    # The whole picture plays the movie; the badge in its middle says so.
    play = g.node("Btn_Play", pos=[left, INNER_MIDDLE], size=[frame, frame], button={"onClick": "OnClickPlay"},
                  children=[g.node("Btn_Play_Back", size=[120, 120], image=g.image("UI/Button_Circle_Green",
                                                                                  raycast=False),
                                   children=[g.node("Btn_Play_Icon", pos=[6, 0], size=[74, 74],
                                                    image=g.image("UI/Icon_Play", raycast=False))])])
    middle = (right[0] + right[1]) / 2
    xs = [middle + (k - 1.5) * (g.FINGER + 14) for k in range(4)]
    buttons = [
        play,
        _finger_round(g, "Btn_Edit", "OnClickEdit", "UI/Button_Circle_Blue", "UI/Icon_Edit", [xs[0], BUTTON_Y],
                      BUTTON_ART),
        _finger_round(g, "Btn_Copy", "OnClickCopy", "UI/Button_Circle_White", "UI/Icon_Copy", [xs[1], BUTTON_Y],
                      BUTTON_ART),
        _finger_round(g, "Btn_Delete", "OnClickDelete", "UI/Button_Circle_Pink", "UI/Icon_Trash", [xs[2], BUTTON_Y],
                      BUTTON_ART),
        # Takes the movie out of the app as a GIF in the gallery.
        _finger_round(g, "Button_Export", "OnClickExport", "UI/Button_Circle_Orange", "UI/Icon_Export",
                      [xs[3], BUTTON_Y], BUTTON_ART),
    ]
    return g.node("Scroll_Movie", size=[1000, CARD_H],
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=False),
                  children=[holder, film, title] + buttons)


def scene_column(g):
    """One saved scene in the editor's bottom list: tap it to add it as a frame."""
    side = 196
    holder = g.node("GO_Holder", size=[side, side], children=[
        g.node("Img_Thumbnail", size=[side, side], active=False,
               image=g.image("", raycast=False, preserveAspect=True, cornerRadius=g.THUMB_RADIUS / side))])
    button = g.node("Btn_Scene", pos=[0, 28], size=[side + 2 * g.THUMB_INSET] * 2,
                    image=g.image("UI/Thumb_Frame", mode="sliced", border=40), button={"onClick": "OnClickFrameAdd"},
                    children=[holder])
    plus = g.node("Img_Plus", pos=[84, 116], size=[60, 60], image=g.image("UI/Icon_Plus", raycast=False))
    # A long title ends in "…" at a size a child still reads, rather than shrinking to a speck.
    title = g.node("Txt_Title", pos=[0, -118], size=[226, 56], text=g.text("", 32, g.INK, bold=True, ellipsis=True))
    return g.node("Scroll_SData", size=[SCENE_STEP - 7, 300], children=[button, plus, title])


def frame_row(g):
    """One frame of the movie: its picture with its number, its scene's title, and the buttons
    Up, Down, Copy and Delete, each a finger wide, side by side."""
    frame = ROW_THUMB + 2 * g.THUMB_INSET
    left = -450 + 32 + 10 + frame / 2
    number = g.node("Txt_Number", pos=[-frame / 2 + 28, frame / 2 - 26], size=[90, 70],
                    image=g.image("UI/Button_Circle_Pink", raycast=False),
                    text=g.text("1", 44, "#ffffff", bold=True, outline=g.INK, outlineWidth=4))
    holder = g.thumbnail_frame("GO_Frame", ROW_THUMB, "Img_Thumbnail", pos=[left, INNER_MIDDLE], kids=[number])
    right = [left + frame / 2 + 8, 450 - 32]
    middle = (right[0] + right[1]) / 2
    film = g.node("Img_Film", pos=[right[0] + 34, 80], size=[56, 56], image=g.image("UI/Icon_Film", raycast=False))
    title = g.node("Txt_Title", pos=[middle + 34, 80], size=[right[1] - right[0] - 90, 90],
                   text=g.text("", 46, g.INK, bold=True, ellipsis=True))
    xs = [middle + (k - 1.5) * g.FINGER for k in range(4)]
    up = _finger_round(g, "Btn_Up", "OnClickMoveUp", "UI/Button_Circle_Blue", "UI/Icon_Up", [xs[0], BUTTON_Y],
                       BUTTON_ART)
    down = g.node("Btn_Down", pos=[xs[1], BUTTON_Y], size=[BUTTON_ART, BUTTON_ART], image=g.image("UI/Button_Circle_Blue"),
                  button={"onClick": "OnClickMoveDown"}, hitPadding=[(g.FINGER - BUTTON_ART) / 2] * 2,
                  children=[g.node("Btn_Down_Icon", size=[BUTTON_ART * 0.62] * 2, scale=[1, -1],
                                   image=g.image("UI/Icon_Up", raycast=False))])
    copy = _finger_round(g, "Btn_Copy", "OnClickFrameCopy", "UI/Button_Circle_White", "UI/Icon_Copy",
                         [xs[2], BUTTON_Y], BUTTON_ART)
    delete = _finger_round(g, "Btn_Delete", "OnClickFrameDelete", "UI/Button_Circle_Pink", "UI/Icon_Trash",
                           [xs[3], BUTTON_Y], BUTTON_ART)
    # How long the frame shows, on the foot of its picture: a tap gives the next length (1, 2, 3,
    # 6 seconds, then the auto-advance setting's, "Auto"), a finger tall with its presses.
    length_size = [210, 92]
    length = g.node("Btn_Length", pos=[left, INNER_MIDDLE - frame / 2 + 30], size=length_size,
                    image=g.image("UI/Button_Yellow", mode="sliced", border=70),
                    button={"onClick": "OnClickFrameLength"}, hitPadding=[0, (g.FINGER - length_size[1]) / 2],
                    children=[g.node("Btn_Length_Icon", pos=[-length_size[0] / 2 + 40, 4], size=[58, 58],
                                     image=g.image("UI/Icon_Clock", raycast=False)),
                              g.node("Txt_Length", pos=[28, 6], size=[length_size[0] - 84, 70],
                                     text=g.text("", 40, "#ffffff", bold=True, outline=g.INK, outlineWidth=4))])
    return g.node("Scroll_Frame", size=[900, CARD_H],
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=False),
                  children=[holder, film, title, up, down, copy, delete, length])


def edit_window(g):
    title = g.node("IF_Title", pos=[60, 700], size=[720, 130], hitPadding=[0, 7],
                   image=g.image("UI/Dropdown_Box", mode="sliced", border=45),
                   input={"placeholder": "", "charLimit": 20, "textSize": 56, "textColor": g.INK,
                          "padding": 36, "ellipsis": True})
    back = _finger_round(g, "Btn_Back", "OnClickStudio", "UI/Button_Circle_Blue", "UI/Icon_Back", [-410, 700], 140)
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
    # Beside a saved export: hand the file on, or close as okay does.
    ("GO_ButtonShareFile", "OnClickShareFile", "UI/Button_Purple", "UI/Icon_Share", -190),
    ("GO_ButtonDone", "OnClickClose", "UI/Button_Green", "UI/Icon_Check", 190),
]

# The export's question: a GIF, a video with music, or nothing; three narrower answers in a row.
EXPORT_BUTTONS = [
    ("GO_ButtonExportGif", "OnClickExportGif", "UI/Button_Blue", "UI/Icon_Film", -280),
    ("GO_ButtonExportVideo", "OnClickExportVideo", "UI/Button_Purple", "UI/Icon_Movie", 0),
    ("GO_ButtonExportCancel", "OnClickClose", "UI/Button_Pink", "UI/Icon_Close", 280),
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
    def labelled(field, handler, colour, icon, x, width):
        # An icon and its word (set by the window in the child's language), side by side; the
        # cancel answer is its icon alone.
        worded = handler != "OnClickClose"
        kids = [g.node(field + "_Icon", pos=[-width / 2 + 62 if worded else 0, 6], size=[84 if worded else 100] * 2,
                       image=g.image(icon, raycast=False))]
        if worded:
            kids.append(g.node("Txt_" + field[len("GO_Button"):], pos=[38, 8], size=[width - 120, 110],
                               text=g.text("", 40, "#ffffff", bold=True, outline=g.INK, outlineWidth=4)))
        return g.node(field, pos=[x, -250], size=[width, 150], active=False,
                      image=g.image(colour, mode="sliced", border=70), button={"onClick": handler},
                      children=kids)
    body = [g.node("Txt_Info", pos=[0, 90], size=[800, 420], text=g.text("", 46, g.INK, bold=True))]
    body += [answer(*b) for b in INFO_BUTTONS if b[0] != "GO_ButtonShareFile"]
    body.append(labelled(*INFO_BUTTONS[-2], 330))
    body += [labelled(*b, 250) for b in EXPORT_BUTTONS]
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
                             # In the bar with the options, clear of the list below it.
                             dict(_round(g, "Btn_Scene", "OnClickScene", "UI/Button_Circle_Blue", "UI/Icon_Landscape",
                                         [-440, -130], size=150), anchor=[0.5, 1]),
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
    view = g.node("SR_Movie", stretch=[0, 40, 0, 280], scroll={"content": "GO_Content", "vertical": True, "horizontal": False},
                  children=[g.node("GO_Content", anchor=[0.5, 1], pivot=[0.5, 1], size=[1000, ROW_STEP],
                                   children=[add])])
    reset = g.node("Btn_ScrollReset", anchor=[1, 0], pos=[-90, 110], size=[130, 130], hitPadding=[7, 7],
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


def playback_controls(g):
    """While a movie plays: a step back, pause (its icon turns to play while paused) and a step on,
    in the corner across from the page number."""
    size = 150
    buttons = [
        _finger_round(g, "GO_ButtonPreviousFrame", "OnClickPreviousFrame", "UI/Button_Circle_Blue", "UI/Icon_Previous",
                      [130, 130], size),
        _finger_round(g, "GO_ButtonPause", "OnClickPause", "UI/Button_Circle_Green", "UI/Icon_Pause", [300, 130], size),
        _finger_round(g, "GO_ButtonNextFrame", "OnClickNextFrame", "UI/Button_Circle_Blue", "UI/Icon_Next",
                      [470, 130], size),
    ]
    for b in buttons:
        b["anchor"] = [0, 0]
    return g.node("GO_PlaybackControls", stretch=True, children=buttons)


def studio(g):
    body = [
        g.sounds(),
        canvas(g),
        g.node("GO_UI_Background", stretch=True, children=[g.backdrop("Loading/Studio")]),
        movie_list(g),
        top_bar(g),
        menu(g),
        # The page badge: big enough for a child to read at a glance (160 units, about 60 dp on
        # a phone), in the corner where it covers the least of the scene.
        g.node("GO_Page", anchor=[1, 0], pos=[-230, 130], size=[380, 160], active=False,
               image=g.image("UI/Window", mode="sliced", border=60, raycast=False),
               children=[g.node("Txt_PageNumber", pos=[0, 4], size=[330, 120],
                                text=g.text("1 / 1", 84, g.INK, bold=True))]),
        g.node("GO_UI_Interval", stretch=True, active=False, image=g.image("UI/White", color="#000000",
                                                                          raycast=True)),
        # Playback's tap area (anywhere: the next frame) with its buttons on it, over the curtain so
        # that a pause taken while the curtain moves can be ended; the playback code takes no step
        # while the curtain moves.
        g.node("GO_NextFrame", stretch=True, active=False, image=g.image("UI/White", color="#00000000", raycast=True),
               button={"onClick": "OnClickNextFrame"}, children=[playback_controls(g)]),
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
