"""Pieces of the scene editor's layout that scene.py puts into the screen: the avatar strip of
category 0 (its scroll view, the add button and the slot template "Prefab/Scroll_Avatar") and
the scene tutorial's window. Each function takes the layout helpers `g` (generate.py).

The strip's content runs left to right: the add button first, then one slot per saved avatar,
newest first, every one iScrollItemInter (300) units wide. The controller places the slots and
sizes the content; the layout only gives their look.
"""

SLOT_W, SLOT_H = 290, 410
# The card fills the strip's inner height (the panel's frame takes the rest of the 410 units).
CARD = [290, 372]
CARD_Y = 6
# Where the avatar stands on its card: the middle of the part above the buttons, a little to
# the left of the delete badge (the controller fits the picture into 180 x 200 units there).
AVATAR_AT = [-30, 66]
FINGER = 144
# The slot's three buttons, in the order the controller expects them: the delete badge on the
# card's top right corner, copy and edit side by side along its bottom. Each takes presses over
# a finger-sized square (pos) while its round picture (art, size) sits where it reads best.
SLOT_BUTTONS = [
    ("Btn_AvatarDelete", "UI/Button_Circle_Pink", "UI/Icon_Trash", [73, 118], [22, 28], 92),
    ("Btn_AvatarCopy", "UI/Button_Circle_Blue", "UI/Icon_Copy", [-72, -106], [2, -6], 104),
    ("Btn_AvatarEdit", "UI/Button_Circle_Green", "UI/Icon_Edit", [72, -106], [-2, -6], 104),
]


def slot_template(g):
    """One avatar's slot: 0 the card with the thumbnail as its first child, 1 delete, 2 copy,
    3 edit. The slot itself is the button that places the avatar; the controller connects the
    four buttons when it makes the slot.

    Three finger-sized buttons do not fit side by side under a card one slot step wide, so they
    share the card with the avatar: two along its bottom, the delete badge on its corner. Each
    button's node is its whole square of presses; its round picture is a child, so the pressed
    look still shrinks and darkens it."""
    card = g.node("GO_Frame", pos=[0, CARD_Y], size=CARD,
                  image=g.image("UI/AvatarSlot", raycast=False),
                  children=[g.node("Img_Avatar", pos=[AVATAR_AT[0], AVATAR_AT[1] - CARD_Y], size=[180, 200],
                                   image=g.image("", raycast=False, preserveAspect=True))])
    buttons = []
    for name, colour, icon, pos, art, size in SLOT_BUTTONS:
        buttons.append(g.node(name, pos=pos, size=[FINGER, FINGER], button={}, children=[
            g.node(name + "_Back", pos=art, size=[size, size], image=g.image(colour, raycast=False), children=[
                g.node(name + "_Icon", size=[size * 0.6, size * 0.6], image=g.image(icon, raycast=False))])]))
    return g.node("Scroll_Avatar", anchor=[0, 0.5], size=[SLOT_W, CARD[1]], image=g.image("UI/White", color="#ffffff00"),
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
