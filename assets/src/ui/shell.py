"""Frames, buttons, sliders, drop-downs, bars and icons for the shell's windows and screens.

Every stretchable picture records its nine-slice border here, so that the
asset README and the checks read one table.
"""
from svgkit import INK, WHITE, Pic, circle, deep as dark, ellipse, f, light, rect, write
from palette import CANDY, CREAM
import glyphs

# name -> (width, height, left, top, right, bottom) for stretchable frames
NINE_SLICE = {}
SIZES = {}


def _save(out, name, pic, border=None):
    write(out, "Images/UI/%s.svg" % name, pic.svg())
    SIZES["Images/UI/" + name] = (pic.w, pic.h)
    if border is not None:
        if isinstance(border, int):
            border = (border, border, border, border)
        NINE_SLICE["Images/UI/" + name] = border


def candy_pill(p, x, y, w, h, colour, r, lip=12, ow=6):
    """A glossy candy shape: a darker lip underneath, a gradient body, an outline and a highlight."""
    body_h = h - lip
    grad = p.linear([(0, light(colour, 0.45)), (0.55, colour), (1, dark(colour, 0.08))])
    return "".join([
        rect(x, y + lip, w, body_h, r, fill=dark(colour, 0.3), stroke=INK, stroke_width=f(ow)),
        rect(x, y, w, body_h, r, fill=grad, stroke=INK, stroke_width=f(ow)),
        rect(x + r * 0.55, y + body_h * 0.1, w - r * 1.1, body_h * 0.26, body_h * 0.13, fill=WHITE, opacity="0.55"),
    ])


def pill_button(colour):
    p = Pic(360, 150)
    p.add(rect(10, 16, 340, 128, 56, fill=INK, opacity="0.18"))
    p.add(candy_pill(p, 8, 6, 344, 132, colour, 56, lip=14))
    return p


def circle_button(colour, base_dark=None):
    p = Pic(170, 170)
    cx, cy, r = 85, 80, 72
    body = p.radial([(0, light(colour, 0.55)), (0.65, colour), (1, dark(colour, 0.1))], cx=0.4, cy=0.3, r=0.75)
    lip = base_dark or dark(colour, 0.3)
    p.add(circle(cx, cy + 10, r, fill=INK, opacity="0.18"),
          circle(cx, cy + 8, r, fill=lip, stroke=INK, stroke_width="6"),
          circle(cx, cy, r, fill=body, stroke=INK, stroke_width="6"),
          ellipse(cx - 14, cy - 38, 38, 18, fill=WHITE, opacity="0.6"),
          circle(cx + 40, cy - 22, 6, fill=WHITE, opacity="0.55"))
    return p


def window_frame(border_colour):
    p = Pic(300, 300)
    p.add(rect(14, 22, 272, 272, 64, fill=INK, opacity="0.16"))
    grad = p.linear([(0, light(border_colour, 0.35)), (1, border_colour)])
    p.add(rect(10, 10, 280, 276, 64, fill=grad, stroke=INK, stroke_width="6"),
          rect(70, 15, 160, 12, 6, fill=WHITE, opacity="0.45"),
          rect(32, 34, 236, 228, 44, fill=dark(border_colour, 0.12)),
          rect(32, 30, 236, 228, 44, fill=CREAM, stroke=INK, stroke_width="4", stroke_opacity="0.35"))
    return p


def thumb_frame():
    """The frame of a scene thumbnail: a white card with an inked edge and a soft shadow. The
    picture lies 13 units inside its edge, where the frame's inner curve has a radius of 20
    (the layouts cut the pictures' corners to it)."""
    p = Pic(120, 120)
    p.add(rect(3, 7, 114, 112, 30, fill=INK, opacity="0.16"),
          rect(3, 3, 114, 114, 30, fill=WHITE, stroke=INK, stroke_width="6"))
    return p


def window_header():
    p = Pic(600, 150)
    colour = CANDY["pink"]
    tail = dark(colour, 0.22)
    p.add('<path d="M6 40 H110 V132 H6 L36 86 Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (tail, INK),
          '<path d="M594 40 H490 V132 H594 L564 86 Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (tail, INK),
          '<path d="M60 118 L110 132 V112 Z M540 118 L490 132 V112 Z" fill="%s"/>' % dark(colour, 0.45))
    p.add(candy_pill(p, 56, 12, 488, 112, colour, 34, lip=10))
    return p


def slider(fill_colour, track):
    p = Pic(600, 56)
    if track:
        p.add(rect(4, 4, 592, 48, 24, fill="#e9def5", stroke=INK, stroke_width="5"),
              rect(10, 9, 580, 12, 6, fill="#cbbbe0", opacity="0.8"))
    else:
        grad = p.linear([(0, light(fill_colour, 0.4)), (0.6, fill_colour), (1, dark(fill_colour, 0.1))])
        p.add(rect(4, 4, 592, 48, 24, fill=grad, stroke=INK, stroke_width="5"),
              rect(18, 11, 564, 11, 5.5, fill=WHITE, opacity="0.6"))
    return p


def slider_knob():
    p = Pic(110, 110)
    p.add(circle(55, 60, 46, fill=INK, opacity="0.2"))
    body = p.radial([(0, WHITE), (0.7, "#fdf6ff"), (1, "#e2d6f0")], cx=0.4, cy=0.35, r=0.7)
    p.add(circle(55, 54, 46, fill=body, stroke=INK, stroke_width="6"),
          circle(55, 54, 24, fill=CANDY["pink"], stroke=INK, stroke_width="4"),
          ellipse(49, 46, 10, 6, fill=WHITE, opacity="0.7"))
    return p


def dropdown_box():
    p = Pic(600, 110)
    p.add(rect(6, 12, 588, 94, 38, fill=INK, opacity="0.15"),
          rect(5, 5, 590, 94, 38, fill=WHITE, stroke=INK, stroke_width="5"),
          rect(14, 76, 572, 14, 7, fill="#efe6f7"))
    return p


def dropdown_list():
    p = Pic(600, 300)
    p.add(rect(8, 14, 584, 280, 40, fill=INK, opacity="0.16"),
          rect(5, 5, 590, 282, 40, fill=CREAM, stroke=INK, stroke_width="5"),
          rect(16, 14, 568, 16, 8, fill=WHITE, opacity="0.8"))
    return p


def dropdown_highlight():
    p = Pic(600, 100)
    p.add(rect(6, 8, 588, 84, 36, fill=light(CANDY["pink"], 0.45), stroke=CANDY["pink"], stroke_width="4"))
    return p


def bar(back):
    p = Pic(800, 70)
    if back:
        p.add(rect(4, 8, 792, 60, 30, fill=INK, opacity="0.18"),
              rect(4, 4, 792, 60, 30, fill="#5a4470", stroke=INK, stroke_width="5"),
              rect(14, 10, 772, 14, 7, fill="#2e1f3d", opacity="0.6"))
    else:
        colour = CANDY["yellow"]
        grad = p.linear([(0, light(colour, 0.5)), (0.6, colour), (1, CANDY["orange"])])
        p.add(rect(4, 4, 792, 60, 30, fill=grad, stroke=INK, stroke_width="5"),
              rect(22, 12, 756, 14, 7, fill=WHITE, opacity="0.65"))
    return p


def scroll_bar(thumb):
    """A vertical scroll bar in the sliders' style: a soft lilac groove, and a candy-pink thumb
    with the ink outline and a shine down its length. Both are capsules that stretch along
    their length only (nine-slice border of half their width)."""
    p = Pic(48, 200)
    if thumb:
        colour = CANDY["pink"]
        grad = p.linear([(0, light(colour, 0.4)), (0.6, colour), (1, dark(colour, 0.1))], x2=1, y2=0)
        p.add(rect(4, 6, 40, 190, 20, fill=INK, opacity="0.2"),
              rect(4, 3, 40, 190, 20, fill=grad, stroke=INK, stroke_width="4"),
              rect(11, 24, 9, 150, 4.5, fill=WHITE, opacity="0.6"))
    else:
        p.add(rect(6, 4, 36, 192, 18, fill="#ece2f6", stroke=INK, stroke_width="3", stroke_opacity="0.45"),
              rect(11, 10, 9, 180, 4.5, fill="#d6c7e8", opacity="0.8"))
    return p


def scene_shadow():
    """The soft shadow the scene casts on the room around it: a blurred dark square whose
    edges fade over the outer 60 pixels of a 300 pixel picture (nine-slice border 120)."""
    p = Pic(300, 300)
    p.add(rect(60, 66, 180, 180, 8, fill=INK, opacity="0.45", filter=p.blur(18)))
    return p


def icon(name):
    p = Pic(110, 110)
    p.add(glyphs.placed_colours(glyphs.GLYPHS[name], 5, 3, 100))
    return p


def write_all(out):
    p = Pic(16, 16)
    p.add(rect(0, 0, 16, 16, 0, fill=WHITE))
    _save(out, "White", p)
    _save(out, "Window", window_frame(CANDY["sky"]), 100)
    _save(out, "Window_Pink", window_frame(light(CANDY["pink"], 0.2)), 100)
    _save(out, "Thumb_Frame", thumb_frame(), 40)
    _save(out, "Window_Header", window_header(), (120, 0, 120, 0))
    for name in ("Green", "Blue", "Pink", "Orange", "Purple", "Yellow"):
        _save(out, "Button_" + name, pill_button(CANDY[name.lower()]), 70)
    for name in ("Blue", "Pink", "Green", "Orange"):
        _save(out, "Button_Circle_" + name, circle_button(CANDY[name.lower()]))
    white = circle_button("#f4eefa", base_dark="#bfb2d2")
    _save(out, "Button_Circle_White", white)
    for name in sorted(glyphs.GLYPHS):
        _save(out, "Icon_" + name, icon(name))
    _save(out, "Slider_Track", slider(None, True), 28)
    _save(out, "Slider_Fill", slider(CANDY["pink"], False), 28)
    _save(out, "Slider_Knob", slider_knob())
    _save(out, "Dropdown_Box", dropdown_box(), 45)
    _save(out, "Dropdown_List", dropdown_list(), 50)
    _save(out, "Dropdown_Highlight", dropdown_highlight(), 40)
    _save(out, "Bar_Back", bar(True), 35)
    _save(out, "Bar_Fill", bar(False), 35)
    _save(out, "Scroll_Track", scroll_bar(False), 24)
    _save(out, "Scroll_Thumb", scroll_bar(True), 24)
    _save(out, "Scene_Shadow", scene_shadow(), 120)

