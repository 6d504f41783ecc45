"""The scene editor's save/load window "GO_SaveLoad" and its row template "Prefab/Scroll_Scene".
scene.py puts the window on the scene screen; generate.py writes the row template.

The list is laid out in list units and drawn at LIST_SCALE: every row is ROW units tall (the
distance the window's thumbnail binding counts in), and four rows and a half fill the view. The content's
first child is the fixed head of the list, the button that saves the scene as a new one; the rows
follow it, newest first, placed by the window's controller.

A row: the thumbnail's frame with the thumbnail inside it, the title's backing, the title field,
and Load, Overwrite, Copy and Delete. The window hosts the template, so the view generator gives
it a row view of these names (views::ScrollSceneRow).
"""

ROW = 350
ROW_WIDTH = 960
# Large enough that a row's title and its buttons each take presses a finger tall (160 list
# units are 144 canvas units), small enough that the window still shows four rows and a half.
LIST_SCALE = 0.9
FINGER = 160
VIEW = [ROW_WIDTH + 40, 1700]
WINDOW = [980, 1720]
# A row's card in list units: its inner part (inside the card's frame) and the place of the
# thumbnail's frame, with the title and the buttons beside it.
CARD = [ROW_WIDTH, ROW - 26]
INNER_LEFT, INNER_RIGHT = -CARD[0] / 2 + 32, CARD[0] / 2 - 32
INNER_MIDDLE = 6
THUMB_FRAME = 240
THUMB_X = INNER_LEFT + 10 + THUMB_FRAME / 2
RIGHT = [THUMB_X + THUMB_FRAME / 2 + 5, INNER_RIGHT]
RIGHT_MIDDLE = (RIGHT[0] + RIGHT[1]) / 2


def _row_button(g, name, handler, colour, icon, k):
    # Four buttons side by side, each taking presses over a finger-sized square around its pill.
    size = [150, 116]
    return g.node(name, pos=[RIGHT_MIDDLE + (k - 1.5) * FINGER, -60], size=size,
                  image=g.image(colour, mode="sliced", border=58), button={"onClick": handler},
                  hitPadding=[(FINGER - size[0]) / 2, (FINGER - size[1]) / 2 + 6, (FINGER - size[0]) / 2,
                              (FINGER - size[1]) / 2 - 6],
                  children=[g.node(name + "_Icon", pos=[0, 4], size=[80, 80], image=g.image(icon, raycast=False))])


def row_template(g):
    # The thumbnail keeps the picture's own pixel size (the window sets it, 296 x 296), so its
    # frame is drawn at that scale and shrunk to its place; the picture's corners are cut to
    # the frame's inner curve (a radius of 20 frame units) and it sits in the frame's middle.
    side = 296
    thumb = g.thumbnail_frame("GO_Thumbnail", side, "Img_Thumbnail", pos=[THUMB_X, INNER_MIDDLE],
                              scale=THUMB_FRAME / (side + 2 * g.THUMB_INSET))
    title_w = RIGHT[1] - RIGHT[0] - 24
    return g.node("Scroll_Scene", size=CARD,
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=True), children=[
                      thumb,
                      g.node("Img_TitleBack", pos=[RIGHT_MIDDLE, 80], size=[title_w, 108],
                             image=g.image("UI/Dropdown_Box", mode="sliced", border=45, raycast=False)),
                      # Reaches up over the card's frame, so that the field is a finger tall.
                      g.node("IF_Title", pos=[RIGHT_MIDDLE + 10, 80], size=[title_w - 20, 100],
                             hitPadding=[0, 16, 0, FINGER - 100 - 16],
                             input={"placeholder": "", "charLimit": 24, "textSize": 58, "textColor": g.INK,
                                    "padding": 18, "ellipsis": True}),
                      _row_button(g, "Btn_Load", "OnClickSceneLoad", "UI/Button_Green", "UI/Icon_Play", 0),
                      _row_button(g, "Btn_Overwrite", "OnClickSceneOverwrite", "UI/Button_Blue", "UI/Icon_SaveLoad", 1),
                      _row_button(g, "Btn_Copy", "OnClickSceneCopy", "UI/Button_Yellow", "UI/Icon_Copy", 2),
                      _row_button(g, "Btn_Delete", "OnClickSceneDelete", "UI/Button_Orange", "UI/Icon_Trash", 3),
                  ])


def window(g):
    head = g.node("GO_SceneAdd", anchor=[0.5, 1], pos=[0, -ROW / 2], size=CARD,
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=True),
                  button={"onClick": "OnClickSceneAdd"},
                  children=[g.node("GO_SceneAdd_Icon", size=[170, 170],
                                   image=g.image("UI/Button_Circle_Green"),
                                   children=[g.node("GO_SceneAdd_Plus", size=[110, 110],
                                                    image=g.image("UI/Icon_Plus", raycast=False))])])
    content = g.node("Content", anchor=[0.5, 1], pivot=[0.5, 1], size=[VIEW[0], ROW], children=[head])
    # Between the buttons at the top and the window's lower edge.
    view = g.node("SR_SaveLoad", tag="ScrollSceneSave", pos=[0, -50], size=VIEW, scale=[LIST_SCALE, LIST_SCALE],
                  image=g.image("UI/White", color="#00000000", raycast=True),
                  scroll={"vertical": True}, children=[content])
    body = [
        view,
        g.finger(g.icon_button("Btn_ScrollReset", "OnClickScrollReset", "UI/Button_Circle_Blue", "UI/Icon_Up",
                               [-WINDOW[0] / 2 + 90, WINDOW[1] / 2 - 70], size=140)),
        g.finger(g.icon_button("Btn_SaveLoadExit", "OnClickSaveLoadExit", "UI/Button_Circle_Pink", "UI/Icon_Close",
                               [WINDOW[0] / 2 - 90, WINDOW[1] / 2 - 70], size=140)),
    ]
    return g.node("GO_SaveLoad", controller="SSaveLoadController", stretch=True, active=False,
                  children=[g.panel(), g.window_frame(WINDOW, body, header_icon="UI/Icon_SaveLoad")])


def files(g):
    return {"Prefab/Scroll_Scene.json": row_template(g)}
