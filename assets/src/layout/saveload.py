"""The scene editor's save/load window "GO_SaveLoad" and its row template "Prefab/Scroll_Scene".
scene.py puts the window on the scene screen; generate.py writes the row template.

The list is laid out in list units and drawn at LIST_SCALE: every row is ROW units tall (the
distance the window's thumbnail binding counts in), and six rows fill the view. The content's
first child is the fixed head of the list, the button that saves the scene as a new one; the rows
follow it, newest first, placed by the window's controller.

A row, by child position: 0 the thumbnail's frame with the thumbnail as its own first child,
1 the title's backing, 2 the title field, 3 Load, 4 Overwrite, 5 Copy, 6 Delete.
"""

ROW = 350
ROW_WIDTH = 1240
LIST_SCALE = 0.68
VIEW = [ROW_WIDTH + 40, ROW * 6]
WINDOW = [980, 1720]


def _row_button(g, name, handler, colour, icon, x):
    return g.node(name, pos=[x, -64], size=[190, 140], image=g.image(colour, mode="sliced", border=70),
                  button={"onClick": handler},
                  children=[g.node(name + "_Icon", pos=[0, 4], size=[96, 96], image=g.image(icon, raycast=False))])


def row_template(g):
    thumb = g.node("GO_Thumbnail", pos=[-ROW_WIDTH / 2 + 180, 0], size=[304, 304],
                   image=g.image("UI/White", color="#d9cfe6", raycast=False),
                   children=[g.node("Img_Thumbnail", size=[296, 296], image=g.image("", raycast=False))])
    x0 = -ROW_WIDTH / 2 + 345 + 440
    return g.node("Scroll_Scene", size=[ROW_WIDTH, ROW - 26],
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=True), children=[
                      thumb,
                      g.node("Img_TitleBack", pos=[x0, 76], size=[800, 112],
                             image=g.image("UI/White", color="#efe6f7", raycast=False)),
                      g.node("IF_Title", pos=[x0 + 10, 76], size=[770, 104],
                             input={"placeholder": "", "charLimit": 24, "textSize": 58, "textColor": g.INK}),
                      _row_button(g, "Btn_Load", "OnClickSceneLoad", "UI/Button_Green", "UI/Icon_Play", x0 - 300),
                      _row_button(g, "Btn_Overwrite", "OnClickSceneOverwrite", "UI/Button_Blue", "UI/Icon_SaveLoad",
                                  x0 - 100),
                      _row_button(g, "Btn_Copy", "OnClickSceneCopy", "UI/Button_Yellow", "UI/Icon_Copy", x0 + 100),
                      _row_button(g, "Btn_Delete", "OnClickSceneDelete", "UI/Button_Orange", "UI/Icon_Trash", x0 + 300),
                  ])


def window(g):
    head = g.node("GO_SceneAdd", anchor=[0.5, 1], pos=[0, -ROW / 2], size=[ROW_WIDTH, ROW - 26],
                  image=g.image("UI/Window", mode="sliced", border=80, raycast=True),
                  button={"onClick": "OnClickSceneAdd"},
                  children=[g.node("GO_SceneAdd_Icon", size=[170, 170],
                                   image=g.image("UI/Button_Circle_Green"),
                                   children=[g.node("GO_SceneAdd_Plus", size=[110, 110],
                                                    image=g.image("UI/Icon_Plus", raycast=False))])])
    content = g.node("Content", anchor=[0.5, 1], pivot=[0.5, 1], size=[VIEW[0], ROW], children=[head])
    view = g.node("SR_SaveLoad", tag="ScrollSceneSave", pos=[0, -60], size=VIEW, scale=[LIST_SCALE, LIST_SCALE],
                  image=g.image("UI/White", color="#00000000", raycast=True),
                  scroll={"vertical": True}, children=[content])
    body = [
        view,
        g.icon_button("Btn_ScrollReset", "OnClickScrollReset", "UI/Button_Circle_Blue", "UI/Icon_Up",
                      [-WINDOW[0] / 2 + 90, WINDOW[1] / 2 - 70], size=140),
        g.icon_button("Btn_SaveLoadExit", "OnClickSaveLoadExit", "UI/Button_Circle_Pink", "UI/Icon_Close",
                      [WINDOW[0] / 2 - 90, WINDOW[1] / 2 - 70], size=140),
    ]
    return g.node("GO_SaveLoad", controller="SSaveLoadController", stretch=True, active=False,
                  children=[g.panel(), g.window_frame(WINDOW, body, header_icon="UI/Icon_SaveLoad")])


def files(g):
    return {"Prefab/Scroll_Scene.json": row_template(g)}
