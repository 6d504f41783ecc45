"""White interface glyphs with a soft plum outline, drawn in a 100 x 100 box.

A glyph is a list of strokes ("s", width, d), filled shapes ("f", d) and dark
details drawn over the white ("d", width, d).  The outline pass of every part
is drawn first, so touching parts merge into one clean silhouette.
"""
import math

from svgkit import INK, WHITE, f, group, heart_path, path, star_path, rounded_poly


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
    # A chevron, as a list that opens shows it (an arrow with a stem reads as "download").
    "ArrowDown": [("s", 15, "M24 38 L50 64 L76 38")],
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


def _rr(x, y, w, h, r):
    return "M%s %s H%s Q%s %s %s %s V%s Q%s %s %s %s H%s Q%s %s %s %s V%s Q%s %s %s %s Z" % (
        f(x + r), f(y), f(x + w - r), f(x + w), f(y), f(x + w), f(y + r), f(y + h - r), f(x + w), f(y + h),
        f(x + w - r), f(y + h), f(x + r), f(x), f(y + h), f(x), f(y + h - r), f(y + r), f(x), f(y), f(x + r), f(y))


def _ellipse_d(cx, cy, rx, ry):
    return "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (f(cx - rx), f(cy), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx))


# Glyphs for the editors' buttons, category tabs, option icons and tutorial pages.
GLYPHS.update({
    "Trash": [("f", _rr(24, 30, 52, 58, 10)), ("f", _rr(16, 18, 68, 12, 6)), ("f", _rr(40, 10, 20, 10, 4)),
              ("d", 5, "M38 42 V76 M50 42 V76 M62 42 V76")],
    "Camera": [("f", _rr(10, 28, 80, 56, 14)), ("f", _rr(34, 18, 32, 14, 5)),
               ("d", 6, "M50 42 m-15 0 a15 15 0 1 0 30 0 a15 15 0 1 0 -30 0"), ("d", 4, "M50 48 m-6 0 a6 6 0 1 0 12 0 a6 6 0 1 0 -12 0")],
    "Movie": [("f", _rr(10, 26, 58, 48, 10)), ("f", rounded_poly([(72, 42), (90, 30), (90, 70), (72, 58)], 4)),
              ("d", 5, "M22 38 H40")],
    # A movie taken out of the app: an arrow down into a tray, the sign for saving to the device.
    "Export": [("s", 12, "M18 58 V78 Q18 86 26 86 H74 Q82 86 82 78 V58"), ("s", 12, "M50 12 V60 M32 43 L50 61 L68 43")],
    "Film": [("f", _rr(14, 12, 72, 76, 10)),
             ("d", 5, "M28 12 V88 M72 12 V88 M14 30 H28 M14 50 H28 M14 70 H28 M72 30 H86 M72 50 H86 M72 70 H86")],
    "Plus": [("s", 16, "M50 20 V80 M20 50 H80")],
    "Copy": [("f", _rr(34, 12, 50, 60, 10)), ("f", _rr(16, 30, 50, 60, 10)), ("d", 5, "M28 50 H54 M28 64 H54 M28 78 H46")],
    "Edit": [("f", "M22 86 L16 84 L18 74 L66 26 L76 36 L28 84 Z"), ("f", rounded_poly([(70, 22), (78, 14), (88, 24), (80, 32)], 3)),
             ("d", 4, "M24 72 L30 78")],
    "FullScreen": [("s", 12, "M18 38 V18 H38 M62 18 H82 V38 M82 62 V82 H62 M38 82 H18 V62")],
    "Share": [("f", _circle_d(26, 50, 13)), ("f", _circle_d(72, 24, 13)), ("f", _circle_d(72, 76, 13)),
              ("s", 8, "M26 50 L72 24 M26 50 L72 76")],
    "Up": [("s", 14, "M50 78 V28 M28 48 L50 26 L72 48")],
    # A step back and a step forth: a hooked arrow turning back on itself, and its mirror image.
    "Undo": [("s", 12, "M30 36 H60 Q84 36 84 60 Q84 84 60 84 H34"), ("s", 12, "M46 18 L28 36 L46 54")],
    "Redo": [("s", 12, "M70 36 H40 Q16 36 16 60 Q16 84 40 84 H66"), ("s", 12, "M54 18 L72 36 L54 54")],
    # A surprise look: a tumbling die with a sparkle, the sign for "let chance choose".
    "Surprise": [("f", rounded_poly([(22, 30), (70, 18), (82, 66), (34, 78)], 12)),
                 ("d", 9, "M38 40 h0.1 M52 48 h0.1 M66 56 h0.1 M44 62 h0.1 M60 32 h0.1"),
                 ("f", star_path(80, 82, 14, 6, round_=2))],
    "Mirror": [("f", rounded_poly([(40, 22), (40, 78), (10, 78)], 4)), ("f", rounded_poly([(60, 22), (60, 78), (90, 78)], 4)),
               ("s", 6, "M50 14 V24 M50 36 V46 M50 58 V68 M50 80 V88")],
    # Back to the drawn size and upright: the turning-back arrow round an upright square.
    "ResetSize": _reset() + [("f", _rr(39, 39, 22, 22, 4))],
    # One more of the same: a second sheet behind the first, and a plus on the front one.
    "Duplicate": [("f", _rr(10, 10, 54, 54, 11)), ("f", _rr(36, 36, 54, 54, 11)),
                  ("d", 7, "M63 50 V76 M50 63 H76")],
    "Layer": [("f", rounded_poly([(50, 52), (90, 68), (50, 86), (10, 68)], 6)),
              ("f", rounded_poly([(50, 34), (90, 50), (50, 68), (10, 50)], 6)),
              ("f", rounded_poly([(50, 14), (90, 30), (50, 48), (10, 30)], 6))],
    "Palette": [("f", "M50 12 C80 12 92 34 88 52 C85 64 72 60 66 66 C60 72 70 86 52 88 C28 90 10 72 10 50 C10 28 28 12 50 12 Z "
                      + _circle_d(56, 72, 7)),
                ("d", 9, "M32 36 h0.1 M50 28 h0.1 M68 36 h0.1 M28 56 h0.1")],
    "Person": [("f", _circle_d(50, 32, 19)), ("f", "M16 88 C16 62 32 54 50 54 C68 54 84 62 84 88 Z")],
    "Move": [("s", 10, "M50 14 V86 M14 50 H86"), ("f", rounded_poly([(50, 6), (62, 20), (38, 20)], 3)),
             ("f", rounded_poly([(50, 94), (38, 80), (62, 80)], 3)), ("f", rounded_poly([(6, 50), (20, 38), (20, 62)], 3)),
             ("f", rounded_poly([(94, 50), (80, 62), (80, 38)], 3))],
    "Bubble": [("f", "M50 14 C74 14 90 28 90 46 C90 64 74 78 50 78 C44 78 40 77 36 76 L18 88 L24 70 C14 64 10 56 10 46 C10 28 26 14 50 14 Z"),
               ("d", 9, "M34 46 h0.1 M50 46 h0.1 M66 46 h0.1")],
    "UpDown": [("s", 11, "M34 80 V24 M18 40 L34 22 L50 40 M66 20 V76 M50 60 L66 78 L82 60")],
    "Fade": [("f", _circle_d(50, 50, 36)), ("d", 0.1, "M50 14 V86"),
             ("k", "M50 14 A36 36 0 0 1 50 86 Z")],
    "Page": [("f", "M22 16 Q22 10 28 10 H60 L78 28 V84 Q78 90 72 90 H28 Q22 90 22 84 Z"), ("d", 5, "M60 10 V28 H78"),
             ("d", 8, "M44 48 L52 42 V74 M44 74 H60")],
    "Clock": [("f", _circle_d(50, 52, 36)), ("d", 7, "M50 30 V52 L64 62"), ("f", _rr(42, 6, 16, 10, 4))],
    "Brow": [("s", 12, "M12 54 Q28 32 46 46"), ("s", 12, "M54 46 Q72 32 88 54")],
    "Eye": [("f", _ellipse_d(50, 54, 34, 26)), ("k", _circle_d(50, 56, 15)), ("w", _circle_d(44, 50, 5)),
            ("s", 6, "M24 32 L18 24 M38 26 L36 16 M62 26 L64 16 M76 32 L82 24")],
    "Mouth": [("f", "M14 40 Q50 46 86 40 Q82 84 50 84 Q18 84 14 40 Z"), ("k", "M28 60 Q50 58 72 60 Q66 78 50 78 Q34 78 28 60 Z")],
    "Face": [("f", _ellipse_d(50, 52, 36, 38)), ("d", 7, "M36 48 h0.1 M64 48 h0.1"), ("d", 5, "M40 64 Q50 72 60 64"),
             ("p", _ellipse_d(28, 62, 7, 4)), ("p", _ellipse_d(72, 62, 7, 4))],
    "Sticker": [("f", star_path(40, 44, 30, 14, round_=4)), ("f", heart_path(72, 72, 16))],
    "Bangs": [("f", "M12 70 C8 30 30 10 50 10 C70 10 92 30 88 70 L78 52 L70 64 L62 46 L50 60 L38 46 L30 64 L22 52 Z")],
    "LongHair": [("f", "M50 8 C76 8 88 28 88 52 L92 90 H70 L68 52 C68 40 60 32 50 32 C40 32 32 40 32 52 L30 90 H8 L12 52 C12 28 24 8 50 8 Z")],
    "Ponytail": [("f", "M36 30 C36 18 44 10 56 10 C70 10 78 22 74 36 C70 50 58 52 50 50 C40 48 36 40 36 30 Z"),
                 ("f", "M58 48 C72 56 80 72 74 92 C66 80 54 72 50 56 Z"), ("k", rounded_poly([(42, 48), (62, 44), (64, 58), (44, 60)], 5))],
    "Shirt": [("f", rounded_poly([(34, 14), (66, 14), (92, 32), (80, 50), (70, 44), (70, 88), (30, 88), (30, 44), (20, 50), (8, 32)], 6)),
              ("d", 5, "M38 14 Q50 28 62 14")],
    # Shoulder straps, a neckline and a flared skirt: a plain narrow top over a wide bottom read
    # as a lab flask.
    "Dress": [("f", rounded_poly([(30, 8), (42, 8), (50, 20), (58, 8), (70, 8), (68, 26), (62, 42), (88, 84), (70, 90),
                                  (50, 84), (30, 90), (12, 84), (38, 42), (32, 26)], 4)),
              ("d", 5, "M38 42 H62")],
    # Bottoms: trousers with a waistband (the skirt-like outline read as a lab flask).
    "Trousers": [("f", rounded_poly([(22, 12), (78, 12), (84, 88), (58, 88), (50, 40), (42, 88), (16, 88)], 5)),
                 ("d", 5, "M22 26 H78 M50 26 V40")],
    # Where a part is drawn: over the others (a raised sheet) or under them (a lowered one).
    "LayerFront": [("f", rounded_poly([(50, 52), (90, 68), (50, 86), (10, 68)], 6)),
                   ("k", rounded_poly([(50, 20), (90, 36), (50, 54), (10, 36)], 6)),
                   ("s", 9, "M50 4 V18")],
    "LayerBack": [("k", rounded_poly([(50, 46), (90, 62), (50, 80), (10, 62)], 6)),
                  ("f", rounded_poly([(50, 14), (90, 30), (50, 48), (10, 30)], 6)),
                  ("s", 9, "M50 84 V98")],
    "Jacket": [("f", rounded_poly([(32, 12), (68, 12), (90, 30), (84, 88), (16, 88), (10, 30)], 7)),
               ("d", 5, "M50 26 V88 M36 12 L50 30 L64 12 M28 60 H38 M62 60 H72")],
    "Earring": [("s", 5, "M50 8 V24"), ("f", _circle_d(50, 28, 7)), ("f", heart_path(50, 64, 24))],
    "Hat": [("f", _ellipse_d(50, 74, 44, 12)), ("f", "M26 72 C24 40 34 24 50 24 C66 24 76 40 74 72 Z"), ("k", "M26 60 H74 V70 H26 Z")],
    "Glasses": [("f", _circle_d(28, 54, 20) + " " + _circle_d(28, 54, 11)), ("f", _circle_d(72, 54, 20) + " " + _circle_d(72, 54, 11)),
                ("s", 7, "M46 50 Q50 44 54 50")],
    "Frame": [("f", _rr(10, 14, 80, 72, 10)), ("k", _rr(22, 26, 56, 48, 5)),
              ("p", rounded_poly([(26, 70), (44, 46), (58, 62), (66, 54), (76, 70)], 3))],
    "Landscape": [("f", _rr(8, 16, 84, 68, 14)), ("k", "M8 70 Q30 48 50 62 Q70 44 92 62 V72 Q92 84 80 84 H20 Q8 84 8 72 Z"),
                  ("w", _circle_d(70, 36, 9))],
    "Toy": [("f", _rr(16, 38, 68, 50, 8)), ("f", _rr(10, 28, 80, 16, 6)), ("d", 6, "M50 28 V88"),
            ("f", "M50 28 C40 10 24 14 30 24 C34 30 44 28 50 28 C56 28 66 30 70 24 C76 14 60 10 50 28 Z")],
    "Paw": [("f", _ellipse_d(50, 66, 24, 20)), ("f", _ellipse_d(22, 42, 9, 12)), ("f", _ellipse_d(40, 26, 9, 12)),
            ("f", _ellipse_d(60, 26, 9, 12)), ("f", _ellipse_d(78, 42, 9, 12))],
    "Burst": [("f", rounded_poly([(50, 6), (60, 30), (86, 18), (74, 42), (96, 54), (72, 62), (80, 88), (56, 74), (44, 96),
                                  (38, 72), (12, 82), (24, 60), (4, 46), (28, 38), (18, 14), (42, 28)], 3)),
              ("d", 8, "M50 34 V56 M50 68 h0.1")],
    "Letter": [("f", "M12 88 L40 12 H60 L88 88 H68 L62 70 H38 L32 88 Z M44 54 H56 L50 34 Z")],
})


# Playback's controls and a frame's length: a step back and a step on (a bar and a triangle, the
# way players draw them), a pause of two bars, and a clock face whose hands show the time.
GLYPHS.update({
    "Previous": [("f", _rr(18, 20, 16, 60, 7)), ("f", rounded_poly([(84, 20), (40, 50), (84, 80)], 8))],
    "Next": [("f", _rr(66, 20, 16, 60, 7)), ("f", rounded_poly([(16, 20), (60, 50), (16, 80)], 8))],
    "Pause": [("f", _rr(24, 18, 20, 64, 8)), ("f", _rr(56, 18, 20, 64, 8))],
    "Clock": [("f", _circle_d(50, 52, 38)), ("d", 8, "M50 52 V30 M50 52 L66 62")],
})


def glyph_colours(parts, outline, fill, accent, ow=12, shadow=True):
    """Like glyph(), with two extra kinds: "k" a dark filled detail and "w"/"p" white and accent dots."""
    base = [p for p in parts if p[0] in ("s", "f", "d")]
    out = [glyph(base, outline=outline, fill=fill, ow=ow, shadow=shadow)]
    for part in parts:
        if part[0] == "k":
            out.append(path(part[1], fill=outline, fill_rule="evenodd"))
        elif part[0] == "w":
            out.append(path(part[1], fill=WHITE))
        elif part[0] == "p":
            out.append(path(part[1], fill=accent))
    return "".join(out)


def placed_colours(parts, x, y, size, outline=INK, fill=WHITE, accent="#ff86c2"):
    return group([glyph_colours(parts, outline, fill, accent)],
                 transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(size / 100.0)))
