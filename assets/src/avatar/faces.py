"""Eyebrows (A), eyes (B), mouths (C), faces (D) and face adornments (E)."""

import math
import zlib

from frame import BROW_Y, EAR_X, EAR_Y, EYE_X, EYE_Y, MOUTH_Y
from svgkit import (LINE_WHITE as INK, PLUM, circle_d as circle, ellipse_d as ellipse, ellipse_pts, f1 as f,
                    heart, line, mirror_pts, frame_path as path, poly_d as poly, rrect, ribbon, shade_defs,
                    smooth, star)
from model import Item, code

BROW = "#4a3142"


# ---------------------------------------------------------------- eyebrows

def _brow(style, side):
    """One eyebrow; side is +1 for the right one (x > 0) and -1 for the left."""
    cx, cy = EYE_X * side, BROW_Y

    def P(ctrl):
        return [(cx + side * x, cy + y) for x, y in ctrl]

    kind = style[0]
    if kind == "rib":
        _, ctrl, w0, w1, wm = style
        return path(ribbon(P(ctrl), w0, w1, wm), BROW)
    if kind == "dot":
        return path(ellipse(cx - side * 6, cy, 13, 8), BROW)
    if kind == "cloud":
        return "".join(path(circle(x, y, r), BROW) for x, y, r in
                       ((cx - side * 18, cy + 3, 9), (cx, cy - 3, 11), (cx + side * 18, cy + 1, 9)))
    raise ValueError(kind)


BROWS = [
    ("soft arcs", ("rib", [(-26, 6), (0, -4), (28, 2)], 9, 6, 11)),
    ("bold", ("rib", [(-28, 6), (0, -5), (30, 3)], 15, 10, 17)),
    ("thin and high", ("rib", [(-24, -2), (0, -14), (26, -6)], 5, 3, 6)),
    ("cross", ("rib", [(-26, 12), (0, 2), (28, -8)], 11, 8, 12)),
    ("worried", ("rib", [(-26, -8), (0, -2), (28, 8)], 10, 7, 11)),
    ("little dots", ("dot",)),
    ("wavy", ("rib", [(-28, 4), (-10, -6), (10, 2), (28, -4)], 8, 6, 9)),
    ("straight", ("rib", [(-26, 0), (28, 0)], 10, 10, None)),
    ("fluffy", ("cloud",)),
    ("short and perky", ("rib", [(-10, 4), (14, -6)], 10, 6, None)),
]


def eyebrows():
    items = []
    for i, (label, style) in enumerate(BROWS):
        it = Item("A", code("A", i), label)
        it.pic("base", it.code, _brow(style, -1) + _brow(style, 1))
        items.append(it)
    return items


# ---------------------------------------------------------------- eyes

def _eye_pts(kind, cx, cy, rx, ry, side):
    if kind == "round":
        return ellipse_pts(cx, cy, rx, ry, 24)
    if kind == "anime":
        def wob(i, a):
            return 0.92 if math.sin(a) < 0 else 1.0
        pts = ellipse_pts(cx, cy, rx, ry, 24, wobble=wob)
        return [(x + side * 3 * max(0.0, -(y - cy) / ry) * (1 if (x - cx) * side > 0 else 0), y) for x, y in pts]
    if kind == "sleepy":
        return [(x, max(y, cy - ry * 0.25)) for x, y in ellipse_pts(cx, cy, rx, ry, 24)]
    if kind == "flat":
        return [(x, max(y, cy - ry * 0.55 - side * (x - cx) * 0.18)) for x, y in ellipse_pts(cx, cy, rx, ry, 24)]
    if kind == "almond":
        return [(cx - side * rx, cy + 6), (cx - side * rx * 0.55, cy - ry * 0.75), (cx + side * rx * 0.2, cy - ry),
                (cx + side * rx * 1.05, cy - ry * 0.55), (cx + side * rx * 0.75, cy + ry * 0.25),
                (cx + side * rx * 0.1, cy + ry * 0.7), (cx - side * rx * 0.6, cy + ry * 0.5)]
    raise ValueError(kind)


def _pupil(kind, x, y, rx, ry):
    if kind == "dot":
        return ellipse(x, y, rx, ry)
    if kind == "star":
        return star(x, y, rx, 0.5)
    if kind == "heart":
        return heart(x, y + 2, rx)
    if kind == "slit":
        return ellipse(x, y, 4.5, ry)
    raise ValueError(kind)


def _open_eye(pid, st, side):
    """Returns (iris body, glow body, line body, defs) of one open eye."""
    cx, cy = EYE_X * side, EYE_Y
    pts = _eye_pts(st["shape"], cx, cy, st["rx"], st["ry"], side)
    eye = smooth(pts, tension=0.5)
    irx, iry = st["iris"]
    ix, iy = cx, cy + st.get("dy", 4)
    iris = ellipse(ix, iy, irx, iry)
    s = "R" if side > 0 else "L"
    clip = f"{pid}-c{s}"
    hole = f"{pid}-h{s}"
    x0 = cx - 70
    defs = (f'<clipPath id="{clip}"><path d="{eye}"/></clipPath>'
            f'<mask id="{hole}" maskUnits="userSpaceOnUse" x="{f(x0)}" y="-200" width="140" height="150">'
            f'<rect x="{f(x0)}" y="-200" width="140" height="150" fill="#fff"/><path d="{iris}" fill="#000"/></mask>')
    # The iris is shaded from a soft grey under the lid to white, so the palette colour shows true.
    gid = f"{pid}-i{s}"
    defs += (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
             f'<stop offset="0" stop-color="#bdb5c9"/><stop offset="0.55" stop-color="#ffffff"/></linearGradient>'
             f'<radialGradient id="{pid}-g{s}" cx="0.5" cy="0.5" r="0.5">'
             f'<stop offset="0" stop-color="#fff" stop-opacity="1"/><stop offset="1" stop-color="#fff" stop-opacity="0"/>'
             f'</radialGradient>')
    iris_body = f'<g clip-path="url(#{clip})">{path(iris, f"url(#{gid})")}</g>'
    glow = ellipse(ix, iy + iry * 0.45, irx * 0.8, iry * 0.5)
    glow_body = f'<g clip-path="url(#{clip})">{path(glow, f"url(#{pid}-g{s})")}</g>'
    parts = [f'<g mask="url(#{hole})">{path(eye, "#ffffff")}</g>',
             f'<g clip-path="url(#{clip})">']
    prx, pry = st["pupil_r"]
    parts.append(path(_pupil(st["pupil"], ix, iy + 1, prx, pry), PLUM))
    parts.append(path(iris, "none", PLUM, 2.5))
    for hx, hy, hr in st["hl"]:
        parts.append(path(circle(ix + side * hx, iy + hy, hr), "#ffffff"))
    parts.append("</g>")
    parts.append(path(eye, "none", PLUM, 3))
    # Upper lid: a thick tapered line over the top of the eye.
    top = [p for p in pts if p[1] <= cy + 2]
    top.sort(key=lambda p: p[0] * side)
    lid = ribbon(top[::2] + [top[-1]], st.get("lid", 6), st.get("lid", 6) + 3, st.get("lid", 6) + 3, n=18)
    parts.append(path(lid, PLUM))
    outer = top[-1]
    for k in range(st.get("lashes", 0)):
        a = math.radians(-20 - 28 * k)
        ex = outer[0] - side * 4 * k
        ey = outer[1] - 4 * k
        parts.append(path(ribbon([(ex, ey), (ex + side * 16 * math.cos(a), ey + 16 * math.sin(a))], 6, 2), PLUM))
    if st.get("lower"):
        parts.append(line(f"M{f(cx - side * 6)},{f(cy + st['ry'] + 4)}q{f(side * 6)},4 {f(side * 14)},0", PLUM, 3))
    return iris_body, glow_body, "".join(parts), defs


def _closed_eye(side, kind="happy"):
    cx, cy = EYE_X * side, EYE_Y
    if kind == "happy":
        return path(ribbon([(cx - 28, cy + 8), (cx, cy - 14), (cx + 28, cy + 8)], 7, 7, 9), PLUM)
    return path(ribbon([(cx - 26, cy - 2), (cx, cy + 10), (cx + 26, cy - 2)], 6, 6, 8), PLUM) + \
        path(ribbon([(cx + side * 24, cy), (cx + side * 38, cy - 8)], 5, 2), PLUM)


def _st(shape, rx, ry, iris, pupil, pupil_r, hl, **kw):
    d = dict(shape=shape, rx=rx, ry=ry, iris=iris, pupil=pupil, pupil_r=pupil_r, hl=hl)
    d.update(kw)
    return d


SPARKLE = _st("round", 36, 42, (27, 33), "dot", (12, 15), [(-10, -12, 9), (9, 10, 4)], lashes=2)
def both(label, st):
    return label, st, st


EYES = [
    ("big and sparkly", SPARKLE, SPARKLE),
    both("starry anime", _st("anime", 38, 44, (28, 35), "dot", (13, 17),
                         [(-11, -14, 10), (10, 12, 5), (12, -16, 3)], lashes=3)),
    both("sleepy", _st("sleepy", 36, 34, (26, 28), "dot", (11, 12), [(-9, -2, 6)], lid=8, dy=6)),
    ("happy", "happy", "happy"),
    ("wink", SPARKLE, "wink"),
    both("star pupils", _st("round", 36, 40, (27, 31), "star", (15, 15), [(-12, -14, 6)], lashes=1)),
    both("heart pupils", _st("round", 36, 40, (27, 31), "heart", (13, 13), [(-12, -14, 6)], lashes=1)),
    both("button", _st("round", 22, 26, (17, 21), "dot", (11, 14), [(-5, -8, 5)], lid=4)),
    both("cat", _st("almond", 38, 32, (24, 28), "slit", (4.5, 22), [(-8, -10, 5)], lashes=1)),
    both("dreamy", _st("anime", 38, 44, (30, 37), "dot", (10, 12),
                   [(-12, -16, 11), (10, 12, 6), (-2, 16, 3)], lashes=3, lower=True)),
    both("determined", _st("flat", 36, 40, (26, 30), "dot", (12, 14), [(-9, -6, 6)], lid=8, dy=6)),
    both("surprised", _st("round", 34, 40, (14, 17), "dot", (7, 8), [(-4, -6, 4)], lashes=2, dy=0)),
]


def eyes():
    items = []
    for i, (label, left, right) in enumerate(EYES):
        it = Item("B", code("B", i), label)
        c4 = it.code[:4]
        layer = {"LB": "", "LT": "", "RB": "", "RT": ""}
        lines, defs = [], []
        for side, st in ((-1, left), (1, right)):
            s = "L" if side < 0 else "R"
            if isinstance(st, str):
                lines.append(_closed_eye(side, st))
                continue
            ib, gb, lb, d = _open_eye(c4, st, side)
            layer[s + "B"] += ib
            layer[s + "T"] += gb
            lines.append(lb)
            defs.append(d)
        d = "".join(defs)
        it.pic("base", it.code, "".join(lines), d)
        for role in ("LB", "LT", "RB", "RT"):
            it.pic(role, c4 + role, layer[role], d if layer[role] else "")
        items.append(it)
    return items


# ---------------------------------------------------------------- mouths

INSIDE = "#8a2e4a"
TONGUE = "#ff8fa8"


def _open(d, tongue=None, teeth=None):
    """An open mouth: the inside and tongue on the base layer, its outline on the line layer."""
    pid = "m" + str(zlib.crc32(d.encode()))
    base = path(d, INSIDE)
    clip = f'<clipPath id="{pid}"><path d="{d}"/></clipPath>'
    inner = ""
    if teeth:
        inner += path(teeth, "#ffffff")
    if tongue:
        inner += path(tongue, TONGUE)
    if inner:
        base += f'<g clip-path="url(#{pid})">{inner}</g>'
    return base, line(d, INK, 4.5), clip


def _mouth(kind):
    y = MOUTH_Y
    if kind == "smile":
        return "", line(f"M-20,{y - 5}Q0,{y + 11} 20,{y - 5}", INK, 5), ""
    if kind == "open":
        return _open(f"M-22,{y - 7}Q0,{y - 4} 22,{y - 7}Q18,{y + 21} 0,{y + 23}Q-18,{y + 21} -22,{y - 7}Z",
                     ellipse(0, y + 19, 12, 8))
    if kind == "grin":
        d = f"M-28,{y - 9}Q0,{y - 4} 28,{y - 9}Q22,{y + 19} 0,{y + 21}Q-22,{y + 19} -28,{y - 9}Z"
        return _open(d, ellipse(0, y + 18, 13, 7), f"M-30,{y - 14}H30V{y - 1}Q0,{y + 3} -30,{y - 1}Z")
    if kind == "cat":
        return "", line(f"M-22,{y - 5}Q-11,{y + 9} 0,{y - 3}Q11,{y + 9} 22,{y - 5}", INK, 5), ""
    if kind == "o":
        return _open(ellipse(0, y + 1, 9, 11))
    if kind == "tongue":
        t = f"M-10,{y + 1}Q-12,{y + 19} 0,{y + 19}Q12,{y + 19} 10,{y + 1}Z"
        return (path(t, TONGUE), line(f"M-20,{y - 5}Q0,{y + 9} 20,{y - 5}", INK, 5) + line(t, INK, 4)
                + line(f"M0,{y + 4}V{y + 12}", INK, 2.5), "")
    if kind == "smirk":
        return "", line(f"M-18,{y - 1}Q4,{y + 5} 20,{y - 7}", INK, 5), ""
    if kind == "kiss":
        return "", line(f"M-4,{y - 11}Q9,{y - 7} 0,{y - 1}Q9,{y + 5} -4,{y + 9}", INK, 5), ""
    if kind == "wavy":
        return "", line(f"M-24,{y - 1}Q-16,{y - 9} -8,{y - 1}Q0,{y + 7} 8,{y - 1}Q16,{y - 9} 24,{y - 1}", INK, 5), ""
    if kind == "laugh":
        return _open(f"M-30,{y - 11}Q0,{y - 6} 30,{y - 11}Q26,{y + 29} 0,{y + 31}Q-26,{y + 29} -30,{y - 11}Z",
                     ellipse(0, y + 27, 17, 10))
    if kind == "fang":
        fang = f"M6,{y + 1}L16,{y - 1}L12,{y + 10}Z"
        return path(fang, "#ffffff"), line(f"M-20,{y - 5}Q0,{y + 11} 20,{y - 5}", INK, 5) + line(fang, INK, 3), ""
    if kind == "tri":
        return _open(f"M-18,{y - 9}L18,{y - 9}Q12,{y + 11} 0,{y + 15}Q-12,{y + 11} -18,{y - 9}Z",
                     ellipse(0, y + 12, 9, 6))
    raise ValueError(kind)


MOUTHS = [("smile", "smile"), ("open smile", "open"), ("toothy grin", "grin"), ("cat mouth", "cat"),
          ("little o", "o"), ("tongue out", "tongue"), ("smirk", "smirk"), ("kiss", "kiss"),
          ("wobbly", "wavy"), ("big laugh", "laugh"), ("fang", "fang"), ("yay", "tri")]


def mouths():
    items = []
    for i, (label, kind) in enumerate(MOUTHS):
        it = Item("C", code("C", i), label)
        base, ln, defs = _mouth(kind)
        it.pic("base", it.code, base, defs if base else "")
        it.pic("line", it.code[:4] + "L", ln)
        items.append(it)
    return items


# ---------------------------------------------------------------- faces

# Face outlines: (half width, height above the centre, height below, jaw narrowing, squareness).
SHAPES = {
    "round": (150, 142, 140, 0.10, 2.0),
    "oval": (140, 146, 142, 0.16, 2.0),
    "chubby": (157, 138, 140, 0.02, 2.1),
    "heart": (150, 142, 142, 0.30, 2.0),
    "square": (151, 140, 138, 0.06, 2.5),
    "wide": (160, 140, 140, 0.08, 2.2),
}


def _outline(shape, n=40):
    rx, rt, rb, jaw, sq = SHAPES[shape]
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        c, s = math.cos(a), math.sin(a)
        x = rx * math.copysign(abs(c) ** (2 / sq), c)
        y = math.copysign(abs(s) ** (2 / sq), s)
        if s > 0:
            x *= 1 - jaw * s * s
            y *= rb
        else:
            y *= rt
        pts.append((x, -150 + y))
    return pts


def _full(half):
    return half + mirror_pts(half[-2:0:-1])


def _ears(kind, fill):
    out = []
    for side in (-1, 1):
        if kind == "elf":
            pts = [(side * 140, EAR_Y - 28), (side * 206, EAR_Y - 66), (side * 176, EAR_Y + 4), (side * 140, EAR_Y + 26)]
            d = smooth(pts, tension=0.3)
            inner = f"M{f(side * 150)},{f(EAR_Y - 10)}Q{f(side * 180)},{f(EAR_Y - 40)} {f(side * 186)},{f(EAR_Y - 44)}"
        else:
            r = 27 if kind == "round" else 21
            d = ellipse(side * (EAR_X + 4), EAR_Y + 2, r * 0.75, r)
            inner = (f"M{f(side * (EAR_X + 8))},{f(EAR_Y - r * 0.55)}"
                     f"Q{f(side * (EAR_X + 16))},{f(EAR_Y)} {f(side * (EAR_X + 6))},{f(EAR_Y + r * 0.6)}")
        out.append(path(d, fill, PLUM, 5) + line(inner, PLUM, 3, 0.7))
    return "".join(out)


def _face(pid, shape, ears):
    fill = f"url(#{pid}-sh)"
    d = smooth(_outline(shape), tension=0.5)
    body = _ears(ears, fill) + path(d, fill, PLUM, 5)
    # A soft built-in rosiness that the skin colour warms up.
    body += path(ellipse(-92, -82, 26, 14), "#ffc9d4", extra=' opacity="0.55"')
    body += path(ellipse(92, -82, 26, 14), "#ffc9d4", extra=' opacity="0.55"')
    body += line("M-5,-92Q0,-86 5,-92", PLUM, 3, 0.55)
    return body, shade_defs(pid + "-sh", dark="#ebe3ec")


HOOD = [(0, -325), (122, -306), (174, -232), (182, -150), (168, -76), (122, -28), (56, -10), (0, -8)]
OPENING = [(0, -236), (88, -218), (128, -162), (132, -100), (108, -44), (56, -17), (0, -13)]


def _hood(pid, animal):
    """Animal hoods: the fur takes the skin colour a shade darker and the face opening the true skin colour."""
    fur = f"url(#{pid}-fur)"
    defs = (f'<radialGradient id="{pid}-fur" cx="0.4" cy="0.3" r="0.8"><stop offset="0.3" stop-color="#e9e2ec"/>'
            f'<stop offset="1" stop-color="#cbc0d2"/></radialGradient>' + shade_defs(pid + "-sh", dark="#efe8ef"))
    pink = "#ffc2d4"
    body = []
    for side in (-1, 1):
        if animal == "bear":
            body.append(path(circle(side * 126, -292, 48), fur, PLUM, 5) + path(circle(side * 126, -292, 26), pink))
        elif animal == "cat":
            outer = [(side * 60, -300), (side * 150, -386), (side * 168, -250)]
            inner = [(side * 88, -296), (side * 145, -356), (side * 152, -268)]
            body.append(path(smooth(outer, tension=0.15), fur, PLUM, 5) + path(smooth(inner, tension=0.15), pink))
        else:
            d = ellipse(0, 0, 32, 70)
            body.append(f'<g transform="translate({side * 64},-340) rotate({side * 12})">'
                        + path(d, fur, PLUM, 5) + path(ellipse(0, 6, 16, 50), pink) + "</g>")
    body.append(path(smooth(_full(HOOD)), fur, PLUM, 5))
    op = smooth(_full(OPENING))
    body.append(path(op, f"url(#{pid}-sh)", PLUM, 4))
    body.append(path(ellipse(-90, -80, 24, 13), "#ffc9d4", extra=' opacity="0.55"'))
    body.append(path(ellipse(90, -80, 24, 13), "#ffc9d4", extra=' opacity="0.55"'))
    body.append(line("M-5,-92Q0,-86 5,-92", PLUM, 3, 0.55))
    if animal == "cat":
        for side in (-1, 1):
            body.append(line(f"M{side * 150},-120l{side * 22},-6M{side * 150},-104l{side * 22},4", PLUM, 3, 0.7))
    return "".join(body), defs


FACES = [("round", "round", "round"), ("oval", "oval", "round"), ("chubby cheeks", "chubby", "round"),
         ("heart", "heart", "small"), ("soft square", "square", "round"), ("elf", "oval", "elf"),
         ("wide smile face", "wide", "small")]
HOODS = [("bear hood", "bear"), ("cat hood", "cat"), ("bunny hood", "bunny")]


def faces():
    items = []
    for i, (label, shape, ears) in enumerate(FACES):
        it = Item("D", code("D", i), label)
        body, defs = _face(it.code, shape, ears)
        it.pic("base", it.code, body, defs)
        items.append(it)
    for j, (label, animal) in enumerate(HOODS):
        # A "D" after the index marks faces that cover the hair.
        it = Item("D", code("D", len(FACES) + j, "D"), label)
        body, defs = _hood(it.code, animal)
        it.pic("base", it.code, body, defs)
        items.append(it)
    return items


# ---------------------------------------------------------------- face adornments

def _blush(pid, rx=26, ry=15, y=-82):
    defs = (f'<radialGradient id="{pid}-b"><stop offset="0" stop-color="#ff8fb0" stop-opacity="0.85"/>'
            f'<stop offset="1" stop-color="#ff8fb0" stop-opacity="0"/></radialGradient>')
    body = path(ellipse(-92, y, rx, ry), f"url(#{pid}-b)") + path(ellipse(92, y, rx, ry), f"url(#{pid}-b)")
    return body, defs


def _adorn(pid, kind):
    if kind == "blush":
        b, d = _blush(pid, 30, 17)
        return b + path(circle(-100, -88, 3.5), "#ffffff") + path(circle(84, -88, 3.5), "#ffffff"), d
    if kind == "freckles":
        dots = [(-100, -92, 3.4), (-88, -84, 3), (-76, -93, 3.2), (-94, -76, 2.6), (-82, -100, 2.4)]
        dots += [(-x, y, r) for x, y, r in dots]
        return "".join(path(circle(x, y, r), "#b8735a") for x, y, r in dots), ""
    if kind == "stars":
        out = [(100, -82, 15, "#ffd84a"), (-112, -64, 10, "#8fd3ff"), (122, -108, 8, "#ff9cc8")]
        return "".join(path(star(x, y, r), c, PLUM, 3) for x, y, r, c in out), ""
    if kind == "hearts":
        return "".join(path(heart(x, -80, 12), "#ff6fa3", PLUM, 3) for x in (-92, 92)), ""
    if kind == "plaster":
        g = (path(rrect(-27, -10, 54, 20, 9), "#ffd9b0", PLUM, 3) + path(rrect(-9, -8, 18, 16, 4), "#fff0dc")
             + "".join(path(circle(x, y, 1.6), "#e0a878") for x in (-19, 19) for y in (-4, 4)))
        return f'<g transform="translate(96,-76) rotate(-22)">{g}</g>', ""
    if kind == "whiskers":
        w = "".join(line(f"M{s * 62},{y0}L{s * 134},{y1}", PLUM, 3.5) for s in (-1, 1)
                    for y0, y1 in ((-86, -98), (-78, -76)))
        nose = path("M-9,-94Q0,-98 9,-94Q4,-84 0,-83Q-4,-84 -9,-94Z", "#ff8fb0", PLUM, 3)
        return w + nose, ""
    if kind == "gems":
        out = []
        for s, c in ((-1, "#8fe6ff"), (1, "#ffb0e0")):
            x, y = s * 112, -150
            out.append(path(f"M{x},{y - 12}L{x + 8},{y}L{x},{y + 12}L{x - 8},{y}Z", c, PLUM, 2.5))
            out.append(path(star(x + s * 14, y + 18, 6, 0.4, 4), "#ffffff", PLUM, 2))
        return "".join(out), ""
    if kind == "rainbow":
        arcs = [("#ff6f7a", 20), ("#ffd84a", 14), ("#6fc8ff", 8)]
        return "".join(line(f"M{96 - r},-74A{r},{r} 0 0,1 {96 + r},-74", c, 6) for c, r in arcs), ""
    if kind == "nose":
        d = (f'<radialGradient id="{pid}-n" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#ff9a9a"/>'
             f'<stop offset="1" stop-color="#e0303c"/></radialGradient>')
        return path(circle(0, -90, 17), f"url(#{pid}-n)", PLUM, 4) + path(ellipse(-5, -96, 5, 3.5), "#ffffff"), d
    if kind == "shy":
        b, d = _blush(pid, 30, 16)
        lines = "".join(line(f"M{x + dx},-74l8,-14", "#e0608a", 3.5) for x in (-104, 80) for dx in (0, 10, 20))
        return b + lines, d
    raise ValueError(kind)


ADORNMENTS = [("rosy cheeks", "blush"), ("freckles", "freckles"), ("star stickers", "stars"),
              ("heart cheeks", "hearts"), ("plaster", "plaster"), ("kitty whiskers", "whiskers"),
              ("sparkle gems", "gems"), ("rainbow paint", "rainbow"), ("clown nose", "nose"),
              ("shy blush", "shy")]


def adornments():
    items = []
    for i, (label, kind) in enumerate(ADORNMENTS):
        it = Item("E", code("E", i), label)
        body, defs = _adorn(it.code, kind)
        it.pic("base", it.code, body, defs)
        items.append(it)
    return items
