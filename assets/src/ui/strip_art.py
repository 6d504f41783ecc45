"""The scene editor's avatar strip: the card each saved avatar stands on.

The card is a little stage: a soft sky panel with a floor for the figure to stand on. It is
drawn light and calm, so that the avatar in front of it, any colours, always reads first; the
slot's three buttons (delete, copy, edit) sit on it, on the shared round buttons.
"""
from svgkit import INK, WHITE, Pic, circle, ellipse, light, rect, write
from palette import CANDY

def slot_card():
    """The card behind a slot's avatar, 290 x 372 pixels, drawn at its own size: the stage
    above, and below it a tray for the copy and edit buttons. The delete badge sits on the
    top right corner, over the stage's sky."""
    p = Pic(290, 372)
    sky = p.linear([(0, light(CANDY["sky"], 0.55)), (1, light(CANDY["lilac"], 0.7))])
    p.add(rect(8, 16, 274, 350, 44, fill=INK, opacity="0.16"),
          rect(6, 6, 278, 356, 44, fill=WHITE, stroke=INK, stroke_width="6"),
          rect(20, 20, 250, 240, 32, fill=sky),
          ellipse(128, 226, 84, 18, fill=WHITE, opacity="0.75"),
          ellipse(128, 230, 70, 10, fill=light(CANDY["lilac"], 0.3), opacity="0.5"),
          circle(52, 62, 10, fill=WHITE, opacity="0.7"),
          circle(176, 100, 7, fill=WHITE, opacity="0.7"),
          circle(40, 150, 5, fill=WHITE, opacity="0.6"),
          rect(44, 26, 130, 10, 5, fill=WHITE, opacity="0.55"),
          rect(20, 268, 250, 80, 28, fill=light(CANDY["lilac"], 0.82)))
    return p


def write_all(out):
    pic = slot_card()
    write(out, "Images/UI/AvatarSlot.svg", pic.svg())
