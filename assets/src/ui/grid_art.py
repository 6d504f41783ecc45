"""Pictures of the item picker grids' buttons (Images/Grid/*): the card behind each button picture,
the selection ring with its check badge, and pill-shaped versions for the colour swatches.

A row keeps each button's shape from its template at any size (assets/src/layout/grids.py), so
these are drawn once at that shape and simply scaled: square for the part and preset buttons,
a wide pill for the colour swatches. They are drawn in small design units and rendered at about
twice the size they take on a phone, so that outlines stay crisp."""
import contact
from svgkit import INK, WHITE, Pic, circle, deep as dark, light, path, rect, write
from palette import CANDY

SELECT = CANDY["pink"]
PIXELS_PER_UNIT = 3


def _pic(w, h):
    """A picture drawn in w x h design units."""
    return Pic(round(w * PIXELS_PER_UNIT), round(h * PIXELS_PER_UNIT), view=(0, 0, w, h))


def _save(out, name, pic):
    write(out, "Images/Grid/%s.svg" % name, pic.svg())


def card(w, h, r):
    """A white card with a soft lilac foot, a plum outline and a faint shadow below."""
    p = _pic(w, h)
    body = p.linear([(0, WHITE), (0.7, "#fbf8ff"), (1, "#ece3f7")])
    p.add(rect(3, 6, w - 6, h - 7, r, fill=INK, opacity="0.16"),
          rect(2.5, 2.5, w - 5, h - 8, r, fill=body, stroke=INK, stroke_width="3"),
          rect(r * 0.7, 6.5, w - r * 1.4, 4, 2, fill=WHITE, opacity="0.9"))
    return p


def ring(w, h, r, colour):
    """A candy ring with a plum edge on both sides and a bright inner line; the middle stays clear
    so the button picture shows through."""
    p = _pic(w, h)
    grad = p.linear([(0, light(colour, 0.35)), (1, dark(colour, 0.08))])
    p.add(rect(5, 5, w - 10, h - 10, r, fill="none", stroke=INK, stroke_width="9"),
          rect(5, 5, w - 10, h - 10, r, fill="none", stroke=grad, stroke_width="5.5"),
          rect(9.5, 9.5, w - 19, h - 19, max(1, r - 4.5), fill="none", stroke=WHITE, stroke_width="1.6",
               opacity="0.85"))
    return p


def check_badge(colour):
    p = _pic(64, 64)
    body = p.radial([(0, light(colour, 0.5)), (0.7, colour), (1, dark(colour, 0.1))], cx=0.4, cy=0.35, r=0.7)
    tick = "M19 33 L28 42 L45 23"
    p.add(circle(32, 35, 27, fill=INK, opacity="0.2"),
          circle(32, 32, 27, fill=body, stroke=INK, stroke_width="4"),
          path(tick, fill="none", stroke=INK, stroke_width="10", stroke_linecap="round", stroke_linejoin="round"),
          path(tick, fill="none", stroke=WHITE, stroke_width="5.5", stroke_linecap="round", stroke_linejoin="round"),
          circle(24, 20, 4, fill=WHITE, opacity="0.6"))
    return p


def write_all(out):
    # Shapes match the buttons of the row templates: square, and 256 x 112 for the swatch pills
    # (the rings reach a few units around the card on every side).
    _save(out, "Card", card(80, 80, 18))
    _save(out, "Card_Pill", card(128, 56, 24))
    _save(out, "Selected", ring(80, 80, 20, SELECT))
    _save(out, "Selected_Pill", ring(128, 59, 25, SELECT))
    p = check_badge(SELECT)
    _save(out, "Check", p)
    contact.sheet(out, "ui-grid", "Item grid buttons", contact.folder_entries(out, "Images/Grid"), cell=180, columns=5)
