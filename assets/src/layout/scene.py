"""The scene editor's layout: the screen "04.Scene" and the scene object templates
"Prefab/Image_…". generate.py calls `files(g)` with itself as `g`, so this module uses the
same helpers (nodes, buttons, windows) as every other screen.

The screen, from the back to the front:

    GO_CanvasSurround         the room around the scene: its backdrop, blurred and dimmed
    GO_Canvas                 the scene, 1080 x 1920 units, whole at the screen's middle, clipped;
                              its containers share one frame
      GO_CanvasBackground       the backdrop: GO_Background, and the preset when one is chosen
      GO_Scene, GO_Cartoon, GO_Font, GO_Drag
    GO_SideMenu               layer up, layer down, mirror, reset size, duplicate: beside the
                              selected object
    GO_Category_Items         the bottom panel: the strip (panel 0) or one grid per category
    GO_MenuCategory           the eight category buttons
    the bar's buttons         delete-all, full screen, undo, redo, collapse, studio, menu
    GO_TrashArea              shown while an object is held
    full-screen buttons       picture, movie, share, and the way out
    GO_Flash                  the picture's white flash, over the whole screen
    GO_RecordingBackground    while a GIF is made: a dim layer that takes every tap,
      GO_Recording              and its card with Txt_Recording and the climbing Txt_Progress
    the menu and the windows
"""
import scene_parts


import saveload

# Heights of the bottom bar's three bands (canvas units, from the bottom edge up).
ITEMS_HEIGHT = 430
TABS_Y = ITEMS_HEIGHT + 78
BUTTONS_Y = ITEMS_HEIGHT + 156 + 82

# The scene's grids are laid out in list units (rows of 96 for objects, 150 for presets) and
# drawn larger, so every button is a good target for a child's finger.
GRID = {"size": [660, 250], "scale": [1.55, 1.55]}

# The bar's round buttons: (field, handler, picture, x).
BAR_BUTTONS = [
    ("GO_ButtonDelete", "OnClickDelete", "SA_UI/052", -455),
    ("GO_ButtonFullScreen", "OnClickFullScreen", None, -300),
    # A step back and forth through the scene's changes, near the middle where either thumb reaches.
    ("GO_ButtonUndo", "OnClickUndo", None, -154),
    ("GO_ButtonRedo", "OnClickRedo", None, 154),
    ("GO_ButtonStudio", "OnClickStudio", None, 300),
    ("GO_ButtonMenu", "OnClickMenu", None, 455),
]

MENU_ENTRIES = [
    ("Txt_Init", "OnClickInit", "UI/Icon_Reset", "UI/Button_Orange"),
    ("Txt_SaveLoad", "OnClickSaveLoad", "UI/Icon_SaveLoad", "UI/Button_Green"),
    ("Txt_Settings", "OnClickSetting", "UI/Icon_Settings", "UI/Button_Blue"),
    ("Txt_Tutorial", "OnClickTutorial", "UI/Icon_Tutorial", "UI/Button_Yellow"),
    ("Txt_MoreApps", "OnClickMoreApps", "UI/Icon_MoreApps", "UI/Button_Purple"),
    ("Txt_Exit", "OnClickExit", "UI/Icon_Exit", "UI/Button_Pink"),
]

# The message window's answer buttons: (field, handler, colour, icon). The first three are the
# plain answers; each of the others accepts one question.
INFO_BUTTONS = [
    ("GO_ButtonOkay", "OnClickClose", "UI/Button_Green", "UI/Icon_Check", 0),
    ("GO_ButtonAccept", "OnClickWarning", "UI/Button_Green", "UI/Icon_Check", -190),
    ("GO_ButtonCancel", "OnClickClose", "UI/Button_Pink", "UI/Icon_Close", 190),
    ("GO_ButtonDeleteAllItems", "OnClickDeleteAllItems", "UI/Button_Orange", "UI/Icon_Trash", -190),
    ("GO_ButtonDeleteSave", "OnClickDeleteSaveData", "UI/Button_Orange", "UI/Icon_Trash", -190),
    ("GO_ButtonOverwrite", "OnClickOverwrite", "UI/Button_Blue", "UI/Icon_SaveLoad", -190),
    ("GO_ButtonAvatarAdd", "OnClickAvatarAdd", "UI/Button_Green", "UI/Icon_Plus", -190),
    ("GO_ButtonAvatarDelete", "OnClickAvatarDelete", "UI/Button_Orange", "UI/Icon_Trash", -190),
    ("GO_ButtonAvatarEdit", "OnClickAvatarEdit", "UI/Button_Blue", "UI/Icon_Edit", -190),
    ("GO_ButtonStudio", "OnClickStudio", "UI/Button_Purple", "UI/Icon_Film", -190),
    # Beside a saved picture or GIF on the desktop: show the folder, or close as okay does.
    ("GO_ButtonOpenFolder", "OnClickOpenFolder", "UI/Button_Blue", "UI/Icon_SaveLoad", -190),
    ("GO_ButtonDone", "OnClickClose", "UI/Button_Green", "UI/Icon_Check", 190),
]


def _bottom(g, name, y, **kw):
    """A node placed from the bottom edge of the screen, so the bar stays at the bottom however
    tall the window is."""
    return g.node(name, anchor=[0.5, 0], pos=[kw.pop("x", 0), y], **kw)


def _bar_icon(field):
    return {"GO_ButtonFullScreen": "UI/Icon_FullScreen", "GO_ButtonStudio": "UI/Icon_Film",
            "GO_ButtonMenu": "UI/Icon_Menu", "GO_ButtonUndo": "UI/Icon_Undo", "GO_ButtonRedo": "UI/Icon_Redo"}[field]


def _bar_colour(field):
    return {"GO_ButtonFullScreen": "UI/Button_Circle_Green", "GO_ButtonStudio": "UI/Button_Circle_Pink",
            "GO_ButtonMenu": "UI/Button_Circle_White", "GO_ButtonUndo": "UI/Button_Circle_White",
            "GO_ButtonRedo": "UI/Button_Circle_White"}[field]


# The scene a child composes is the reference canvas: 1080 x 1920 units, the shape of the
# backdrops, the same on every screen. It is shown whole at the screen's middle; on a screen of
# another shape the room left over shows the backdrop's own art, blurred and dimmed
# (GO_CanvasSurround, made by the scene model), like a mat around a picture.
SCENE_SIZE = [1080, 1920]


def scene_frame(g, name, surround="GO_CanvasSurround"):
    """The surround behind the scene, and the scene itself: the backdrop and the containers,
    clipped to the reference canvas so that only what every screen shows is ever seen."""
    containers = [g.node(n, stretch=True) for n in ("GO_Scene", "GO_Cartoon", "GO_Font", "GO_Drag")]
    # The scene's soft shadow on the surround: the picture's edge fades over 60 units outside.
    shadow = [SCENE_SIZE[0] + 120, SCENE_SIZE[1] + 120]
    return [
        g.node(surround, stretch=True, image=g.image("UI/White", color="#9fd8ff", raycast=True, cover=True)),
        g.node(surround + "Shadow", size=shadow,
               image=g.image("UI/Scene_Shadow", mode="sliced", border=120, raycast=False)),
        g.node(name, size=SCENE_SIZE, clip=True, children=[
            g.node("GO_CanvasBackground", stretch=True, children=[
                g.node("GO_Background", stretch=True, image=g.image("Scene/C/C0000", mode="tiled")),
            ]),
            *containers,
        ]),
    ]


def canvas(g):
    return scene_frame(g, "GO_Canvas")


def side_menu(g):
    def entry(name, handler, icon, y, flip=False):
        kid = g.node(name + "_Icon", size=[92, 92], scale=[1, -1] if flip else [1, 1],
                     image=g.image(icon, raycast=False))
        return g.finger(g.node(name, pos=[0, y], size=[140, 140], image=g.image("UI/Button_Circle_White"),
                               button={"onClick": handler}, children=[kid]))
    return g.node("GO_SideMenu", pos=[400, 200], size=[170, 820], active=False,
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=True), children=[
                      entry("Btn_LayerUp", "OnClickLayerUp", "UI/Icon_Up", 320),
                      entry("Btn_LayerDown", "OnClickLayerDown", "UI/Icon_Up", 160, flip=True),
                      entry("Btn_Mirror", "OnClickMirror", "UI/Icon_Mirror", 0),
                      # Back to the drawn size and upright, and one more of the same.
                      entry("Btn_ResetSize", "OnClickResetSize", "UI/Icon_ResetSize", -160),
                      entry("Btn_Duplicate", "OnClickDuplicate", "UI/Icon_Duplicate", -320),
                  ])


def avatar_panel(g):
    """Panel 0: the avatar strip (scene_parts)."""
    return g.node("GO_Category0", stretch=[20, 20, 20, 20], children=[scene_parts.avatar_strip(g)])


def items_panel(g):
    grids = [g.node("GO_Category%d" % k, controller="ScrollerController", pos=[0, -8], size=GRID["size"],
                    scale=GRID["scale"], active=False, scroll={"vertical": True}, list={})
             for k in range(1, 8)]
    # As wide as the screen (a little past its edges, so the frame's sides stay out of sight);
    # the grids stay in the middle.
    return g.wide(_bottom(g, "GO_Category_Items", ITEMS_HEIGHT / 2 - 10, size=[1090, ITEMS_HEIGHT + 20],
                          image=g.image("UI/Window", mode="sliced", border=100, raycast=True),
                          children=[avatar_panel(g)] + grids), -5, -5)


def category_row(g):
    # The eight tabs share the narrowest screen's width: each takes presses over its eighth of
    # the bar (135 units), from the bar's bottom edge to just under the collapse tab.
    tabs = [g.node("Img_Category%d" % k, pos=[(k - 3.5) * 135, 0], size=[126, 126],
                   image=g.image("SA_UI/%03d" % (2 * k + 28 + (1 if k == 0 else 0))),
                   button={"onClick": "OnClickCategory", "arg": k}, hitPadding=[4.5, 11, 4.5, 7]) for k in range(8)]
    return g.wide(_bottom(g, "GO_MenuCategory", TABS_Y, size=[1080, 150],
                          image=g.image("UI/White", color="#ffffffb0", raycast=True), children=tabs))


def bar_buttons(g):
    out = []
    for field, handler, picture, x in BAR_BUTTONS:
        if picture:
            b = _bottom(g, field, BUTTONS_Y, x=x, size=[140, 140], image=g.image(picture),
                        button={"onClick": handler})
        else:
            b = _bottom(g, field, BUTTONS_Y, x=x, size=[140, 140], image=g.image(_bar_colour(field)),
                        button={"onClick": handler},
                        children=[g.node(field + "_Icon", size=[88, 88],
                                         image=g.image(_bar_icon(field), raycast=False))])
        # On a wider screen the round buttons keep to its sides, where the thumbs are.
        out.append(g.at_edge(g.finger(b), "left" if x < 0 else "right"))
    # The collapse toggle is a tab on the bar's top edge, in the middle; it takes presses a
    # finger tall above its picture, since the category tabs lie just below it.
    out.append(_bottom(g, "GO_ButtonToggle", TABS_Y + 75 + 46, size=[160, 100], image=g.image("SA_UI/098"),
                       button={"onClick": "OnClickToggleMenu"}, hitPadding=[0, 0, 0, g.FINGER - 100]))
    return out


def trash(g):
    return _bottom(g, "GO_TrashArea", TABS_Y + 20, size=[330, 330], controller="Trash", active=False,
                   image=g.image("UI/TrashArea", color="#781919c8", raycast=False),
                   animation={"frames": "ImagesAni/UI/TrashArea", "playOnStart": True}, hitArea={})


def full_screen_buttons(g):
    def capture(name, handler, colour, icon, x):
        return _bottom(g, name, 150, x=x, size=[170, 170], active=False, image=g.image(colour),
                       button={"onClick": handler},
                       children=[g.node(name + "_Icon", size=[105, 105], image=g.image(icon, raycast=False))])
    return [
        capture("GO_ButtonPicture", "OnClickPicture", "UI/Button_Circle_Blue", "UI/Icon_Camera", -250),
        capture("GO_ButtonMovie", "OnClickMovie", "UI/Button_Circle_Pink", "UI/Icon_Movie", 0),
        capture("GO_ButtonShare", "OnClickShare", "UI/Button_Circle_Green", "UI/Icon_Share", 250),
        g.finger(g.node("GO_ButtonFullScreenCancel", anchor=[1, 1], pos=[-100, -100], size=[140, 140], active=False,
                        image=g.image("UI/Button_Circle_White"), button={"onClick": "OnClickFullScreenCancel"},
                        children=[g.node("GO_ButtonFullScreenCancel_Icon", size=[84, 84],
                                         image=g.image("UI/Icon_Close", raycast=False))])),
    ]


def capture_overlay(g):
    # Neither is drawn into a GIF: the captures record GO_Canvas alone.
    card = g.node("GO_Recording", size=[860, 620], active=False,
                  image=g.image("UI/Window", mode="sliced", border=100, raycast=True), children=[
                      g.node("Txt_Recording", pos=[0, 90], size=[740, 300], text=g.text("", 46, g.INK, bold=True)),
                      g.node("Txt_Progress", pos=[0, -170], size=[500, 120], text=g.text("0 %", 72, g.INK, bold=True)),
                  ])
    return [
        g.node("GO_Flash", stretch=True, active=False, image=g.image("UI/White", raycast=False)),
        g.node("GO_RecordingBackground", stretch=True, active=False,
               image=g.image("UI/White", color="#1e103080", raycast=True)),
        card,
    ]


def main_menu(g):
    """The six entries rise from the menu button at the bottom right."""
    items = [g.pill_button("Btn_" + field[4:], handler, colour, "", [0, 90 + (len(MENU_ENTRIES) - 1 - i) * 160],
                           size=(560, 145), text_name=field, icon=icon, text_size=46)
             for i, (field, handler, icon, colour) in enumerate(MENU_ENTRIES)]
    h = 40 + 160 * len(MENU_ENTRIES)
    return [
        g.node("GO_MenuPanel", stretch=True, active=False, image=g.image("UI/White", color="#1e103060", raycast=True),
               button={"onClick": "OnClickMenu"}),
        g.node("GO_SubMenu", anchor=[1, 0], pivot=[1, 0], pos=[-30, BUTTONS_Y + 90], size=[620, h], active=False,
               image=g.image("UI/Window", mode="sliced", border=100, raycast=True),
               children=[g.node("GO_SubMenuItems", anchor=[0.5, 0], size=[600, 10], children=items)]),
    ]


def info_window(g):
    def answer(field, handler, colour, icon, x):
        return g.node(field, pos=[x, -250], size=[330, 150], active=False,
                      image=g.image(colour, mode="sliced", border=70), button={"onClick": handler},
                      children=[g.node(field + "_Icon", pos=[0, 6], size=[100, 100],
                                       image=g.image(icon, raycast=False))])
    body = [g.node("Txt_Info", pos=[0, 90], size=[800, 420], text=g.text("", 46, g.INK, bold=True))]
    body += [answer(*b) for b in INFO_BUTTONS]
    # Beside a saved picture or GIF: hand the file on. Its icon and word (set by the window in
    # the child's language) sit side by side; the window lines the saved message's answers up.
    body.append(g.node("GO_ButtonShareFile", pos=[0, -250], size=[330, 150], active=False,
                       image=g.image("UI/Button_Purple", mode="sliced", border=70),
                       button={"onClick": "OnClickShareFile"},
                       children=[g.node("GO_ButtonShareFile_Icon", pos=[-103, 6], size=[84, 84],
                                        image=g.image("UI/Icon_Share", raycast=False)),
                                 g.node("Txt_ShareFile", pos=[38, 8], size=[210, 110],
                                        text=g.text("", 40, "#ffffff", bold=True, outline=g.INK,
                                                    outlineWidth=4))]))
    return g.node("GO_WindowInfo", controller="SInfoController", stretch=True, active=False,
                  children=[g.panel(), g.window_frame([900, 780], body)])


def scene_editor(g):
    body = [
        g.sounds(),
        *canvas(g),
        side_menu(g),
        items_panel(g),
        category_row(g),
        *bar_buttons(g),
        trash(g),
        *full_screen_buttons(g),
        *capture_overlay(g),
        *main_menu(g),
        g.setting_window(),
        scene_parts.tutorial_window(g),
        g.more_apps_window(),
        saveload.window(g),
        info_window(g),
    ]
    return g.screen("04.Scene", [
        g.singleton(),
        g.node("GO_Root", controller="SceneController", stretch=True, children=body),
    ], "#9fd8ff")


def object_template(g, name, tag, extra=()):
    """A scene object: its picture, a box hit area (sized from the catalogue), and the dashed
    outline shown while it is selected."""
    line = g.node("Image_Line", size=[200, 200], active=False,
                  image=g.image("Scene/Line", mode="sliced", border=48, raycast=False))
    return g.node(name, tag=tag, size=[200, 200], image=g.image("", raycast=True), hitArea={},
                  children=[line, *extra])


def bubble_template(g):
    # The bubble's words, off until the child taps the bubble. They wrap over the lines the field
    # holds at a size a child reads easily; the bubble grows for longer words (BubbleFit).
    field = g.node("IF_SpeechBubble", size=[320, 150],
                   input={"placeholder": "", "charLimit": 40, "textSize": 56, "textColor": g.INK,
                          "align": "center"})
    # While the child types: how many characters are left, on the bubble's corner.
    counter = g.node("GO_TextLeft", size=[96, 96], active=False,
                     image=g.image("UI/Button_Circle_White", raycast=False),
                     children=[g.node("Txt_TextLeft", pos=[0, 3], size=[78, 56],
                                      text=g.text("40", 40, g.INK, bold=True))])
    return object_template(g, "Image_SpeechBubble", "SpeechBubble", [field, counter])


def files(g):
    return {
        **scene_parts.files(g),
        "Screens/04.Scene.json": scene_editor(g),
        "Prefab/Image_Avatar.json": object_template(g, "Image_Avatar", "Avatar"),
        "Prefab/Image_Etc.json": object_template(g, "Image_Etc", "Etc"),
        "Prefab/Image_Pet.json": object_template(g, "Image_Pet", "Pet"),
        "Prefab/Image_Cartoon.json": object_template(g, "Image_Cartoon", "Cartoon"),
        "Prefab/Image_SpeechBubble.json": bubble_template(g),
        "Prefab/Image_Font.json": object_template(g, "Image_Font", "Font"),
    }
