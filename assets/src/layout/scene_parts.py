"""Pieces of the scene editor's layout that scene.py puts into the screen: the avatar strip of
category 0 (its scroll view, the add button and the slot template "Prefab/Scroll_Avatar") and
the scene tutorial's window. Each function takes the layout helpers `g` (generate.py).

The strip's content runs left to right: the add button first, then one slot per saved avatar,
newest first, every one iScrollItemInter (270) units wide. The controller places the slots and
sizes the content; the layout only gives their look.
"""

SLOT_W, SLOT_H = 250, 390
CARD_H = 290
SLOT_BUTTON = 84
# The slot's three buttons under its card, in the order the controller expects them.
SLOT_BUTTONS = [
    ("Btn_AvatarDelete", "UI/Button_Circle_Pink", "UI/Icon_Trash"),
    ("Btn_AvatarCopy", "UI/Button_Circle_Blue", "UI/Icon_Copy"),
    ("Btn_AvatarEdit", "UI/Button_Circle_Green", "UI/Icon_Edit"),
]


def slot_template(g):
    """One avatar's slot: 0 the card with the thumbnail as its first child, 1 delete, 2 copy,
    3 edit. The slot itself is the button that places the avatar; the controller connects the
    four buttons when it makes the slot."""
    card = g.node("GO_Frame", pos=[0, (SLOT_H - CARD_H) / 2], size=[SLOT_W, CARD_H],
                  image=g.image("UI/AvatarSlot", mode="sliced", border=56, raycast=False),
                  children=[g.node("Img_Avatar", pos=[0, -6], size=[200, 240],
                                   image=g.image("", raycast=False, preserveAspect=True))])
    buttons = []
    for k, (name, colour, icon) in enumerate(SLOT_BUTTONS):
        buttons.append(g.node(name, pos=[(k - 1) * (SLOT_BUTTON + 2), -(SLOT_H - SLOT_BUTTON) / 2],
                              size=[SLOT_BUTTON, SLOT_BUTTON], image=g.image(colour), button={},
                              children=[g.node(name + "_Icon", size=[52, 52], image=g.image(icon, raycast=False))]))
    return g.node("Scroll_Avatar", anchor=[0, 0.5], size=[SLOT_W, SLOT_H], image=g.image("UI/White", color="#ffffff00"),
                  button={}, children=[card] + buttons)


def avatar_strip(g):
    """Category 0's panel content: the strip's scroll view over the saved avatars."""
    add = g.icon_button("Btn_AvatarAdd", "OnClickAvatarAdd", "UI/Button_Circle_Pink", "UI/Icon_Plus", [155, 0],
                        size=170, anchor=[0, 0.5])
    content = g.node("GO_ScrollContentA", anchor=[0, 0.5], pivot=[0, 0.5], size=[1000, SLOT_H], children=[add])
    return g.node("GO_AvatarStrip", controller="AvatarStripController", stretch=True, children=[
        # Inset to the panel's inner edge, so slots scrolled past it are cut off there, not on its frame.
        g.node("SR_Avatar", stretch=[16, 0, 16, 0], scroll={"content": "GO_ScrollContentA", "vertical": False,
                                                  "horizontal": True},
               image=g.image("UI/White", color="#ffffff00", raycast=True), children=[content]),
    ])


def tutorial_window(g):
    return g.tutorial_window("GO_WindowTutorial", "STutorialController")


def files(g):
    return {"Prefab/Scroll_Avatar.json": slot_template(g)}
