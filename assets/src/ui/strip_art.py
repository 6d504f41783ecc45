"""The scene editor's avatar strip: the card each saved avatar stands on.

The card is a little stage: a soft sky panel with a floor for the figure to stand on. It is
drawn light and calm, so that the avatar in front of it, any colours, always reads first; the
slot's three buttons (delete, copy, edit) sit under it on the shared round buttons.
"""
from svgkit import INK, WHITE, Pic, circle, ellipse, light, rect, write
from palette import CANDY

def slot_card():
    """The card behind a slot's avatar, 250 x 290 pixels."""
    p = Pic(250, 290)
    sky = p.linear([(0, light(CANDY["sky"], 0.55)), (1, light(CANDY["lilac"], 0.7))])
    p.add(rect(8, 16, 234, 268, 44, fill=INK, opacity="0.16"),
          rect(6, 6, 238, 272, 44, fill=WHITE, stroke=INK, stroke_width="6"),
          rect(20, 20, 210, 244, 32, fill=sky),
          ellipse(125, 236, 84, 18, fill=WHITE, opacity="0.75"),
          ellipse(125, 240, 70, 10, fill=light(CANDY["lilac"], 0.3), opacity="0.5"),
          circle(56, 62, 10, fill=WHITE, opacity="0.7"),
          circle(196, 92, 7, fill=WHITE, opacity="0.7"),
          circle(178, 48, 5, fill=WHITE, opacity="0.6"),
          rect(60, 26, 130, 10, 5, fill=WHITE, opacity="0.55"))
    return p


def write_all(out):
    pic = slot_card()
    write(out, "Images/UI/AvatarSlot.svg", pic.svg())
