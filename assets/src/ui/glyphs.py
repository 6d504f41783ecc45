"""White interface glyphs with a soft plum outline, drawn in a 100 x 100 box.

A glyph is a list of strokes ("s", width, d), filled shapes ("f", d) and dark
details drawn over the white ("d", width, d).  The outline pass of every part
is drawn first, so touching parts merge into one clean silhouette.
"""
import math

from kit import INK, WHITE, f, group, heart_path, path, star_path, rounded_poly


def _arc(cx, cy, r, a0, a1):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (f(x0), f(y0), f(r), f(r), large, f(x1), f(y1))


def _circle_d(cx, cy, r):
    return "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))


def _gear():
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8))
        r = 41 if (i % 4) in (0, 1) else 31
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    return rounded_poly(pts, 3.5) + " " + _circle_d(50, 50, 13)


def _reset():
    a0, a1 = -50, 235
    r = 28
    a = math.radians(a1)
    ex, ey = 50 + r * math.cos(a), 50 + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)      # direction the arc runs at its end
    nx, ny = math.cos(a), math.sin(a)       # outward from the centre
    head = [(ex + tx * 16, ey + ty * 16), (ex + nx * 15 - tx * 4, ey + ny * 15 - ty * 4),
            (ex - nx * 15 - tx * 4, ey - ny * 15 - ty * 4)]
    return [("s", 13, _arc(50, 50, r, a0, a1)), ("f", rounded_poly(head, 2))]


GLYPHS = {
    "Close": [("s", 16, "M27 27 L73 73 M73 27 L27 73")],
    "Menu": [("s", 13, "M22 29 H78 M22 50 H78 M22 71 H78")],
    "Settings": [("f", _gear())],
    "Tutorial": [("s", 13, "M35 37 C35 17 65 17 65 36 C65 50 50 50 50 62"), ("f", _circle_d(50, 80, 8))],
    "MoreApps": [("f", "M16 24 Q16 16 24 16 H38 Q46 16 46 24 V38 Q46 46 38 46 H24 Q16 46 16 38 Z"),
                 ("f", "M54 24 Q54 16 62 16 H76 Q84 16 84 24 V38 Q84 46 76 46 H62 Q54 46 54 38 Z"),
                 ("f", "M16 62 Q16 54 24 54 H38 Q46 54 46 62 V76 Q46 84 38 84 H24 Q16 84 16 76 Z"),
                 ("f", "M54 62 Q54 54 62 54 H76 Q84 54 84 62 V76 Q84 84 76 84 H62 Q54 84 54 76 Z")],
    "Exit": [("f", "M26 88 V22 Q26 13 35 13 H65 Q74 13 74 22 V88 Z"),
             ("d", 5, "M34 88 V24 Q34 21 37 21 H63 Q66 21 66 24 V88"),
             ("f", _circle_d(58, 54, 5)), ("s", 8, "M12 88 H88")],
    "Reset": _reset(),
    "SaveLoad": [("f", "M12 30 Q12 22 20 22 H40 L48 31 H80 Q88 31 88 39 V76 Q88 84 80 84 H20 Q12 84 12 76 Z"),
                 ("d", 5, "M14 44 H86")],
    "Play": [("f", rounded_poly([(32, 18), (82, 50), (32, 82)], 9))],
    "Music": [("f", _circle_d(33, 72, 13)), ("f", _circle_d(71, 64, 13)),
              ("s", 9, "M42 72 V24 L80 16 V64")],
    "Sound": [("f", rounded_poly([(14, 38), (32, 38), (52, 20), (52, 80), (32, 62), (14, 62)], 4)),
              ("s", 8, "M64 36 Q72 50 64 64"), ("s", 8, "M75 26 Q90 50 75 74")],
    "Language": [("f", _circle_d(50, 50, 37)),
                 ("d", 5, "M50 13 C30 30 30 70 50 87 C70 70 70 30 50 13 M13 50 H87 M20 31 H80 M20 69 H80")],
    "Star": [("f", star_path(50, 53, 42, 20, round_=5))],
    "Heart": [("f", heart_path(50, 52, 38))],
    "Back": [("s", 14, "M74 50 H30 M50 28 L28 50 L50 72")],
    "Check": [("s", 15, "M22 52 L42 72 L79 30")],
    "ArrowDown": [("s", 14, "M50 22 V72 M28 52 L50 74 L72 52")],
    "Review": [("f", star_path(40, 44, 34, 16, round_=4)),
               ("f", "M60 86 L56 72 L80 48 L90 58 L66 82 Z"), ("d", 4, "M62 74 L72 84 M76 52 L86 62")],
    "Privacy": [("f", "M50 11 L84 24 V48 C84 70 68 83 50 90 C32 83 16 70 16 48 V24 Z"),
                ("d", 8, "M34 50 L46 62 L67 38")],
}


def glyph(parts, outline=INK, fill=WHITE, ow=12, shadow=True):
    """Draws glyph parts in the 100 x 100 box: soft shadow, outline, white body, dark details."""
    outer, inner, details = [], [], []
    for part in parts:
        kind = part[0]
        if kind == "s":
            w, d = part[1], part[2]
            outer.append(path(d, fill="none", stroke=outline, stroke_width=f(w + ow), stroke_linecap="round", stroke_linejoin="round"))
            inner.append(path(d, fill="none", stroke=fill, stroke_width=f(w), stroke_linecap="round", stroke_linejoin="round"))
        elif kind == "f":
            d = part[1]
            outer.append(path(d, fill=outline, stroke=outline, stroke_width=f(ow), stroke_linejoin="round", fill_rule="evenodd"))
            inner.append(path(d, fill=fill, fill_rule="evenodd"))
        elif kind == "d":
            w, d = part[1], part[2]
            details.append(path(d, fill="none", stroke=outline, stroke_width=f(w), stroke_linecap="round", stroke_linejoin="round"))
    out = []
    if shadow:
        out.append(group(outer, transform="translate(0 4)", opacity="0.28"))
    out += [group(outer), group(inner), group(details)]
    return "".join(out)


def placed(parts, x, y, size, **kw):
    """A glyph scaled so that its 100-unit box fills size pixels at (x, y)."""
    return group([glyph(parts, **kw)], transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(size / 100.0)))
