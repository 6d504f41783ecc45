"""Earrings (L), hats (M) and glasses (N)."""

import math

from frame import BOXES, EYE_X, EYE_Y
from svgkit import (LINE_WHITE as INK, PLUM, LayeredScene as Scene, circle_d as circle, ellipse_d as ellipse,
                    f1 as f, heart, line, frame_path as path, poly_d as poly, rrect, ribbon, smooth, star)
from model import Item, code
import palettes as pal

LOBE_X, LOBE_Y = 152, -112
GOLD = "#ffd24a"


# ---------------------------------------------------------------- earrings

def _earring(kind, s):
    x, y = s * LOBE_X, LOBE_Y
    if kind == "pearl":
        return path(circle(x, y + 4, 9), "#fff6fb", PLUM, 3) + path(circle(x - 3, y + 1, 3), "#ffffff")
    if kind == "hoop":
        return path(circle(x, y + 22, 20), "none", PLUM, 9) + path(circle(x, y + 22, 20), "none", GOLD, 4.5)
    hook = line(f"M{f(x)},{f(y)}V{f(y + 14)}", PLUM, 3)
    if kind == "star":
        return hook + path(star(x, y + 30, 17), "#ffd84a", PLUM, 3)
    if kind == "heart":
        return hook + path(heart(x, y + 30, 14), "#ff5a8a", PLUM, 3)
    if kind == "cherry":
        return (line(f"M{f(x)},{f(y)}Q{f(x + 4)},{f(y + 14)} {f(x - 10)},{f(y + 28)}M{f(x)},{f(y)}"
                     f"Q{f(x + 6)},{f(y + 16)} {f(x + 12)},{f(y + 30)}", "#3f8a4a", 3)
                + path(circle(x - 10, y + 34, 10), "#f0404e", PLUM, 3) + path(circle(x + 12, y + 36, 10), "#f0404e", PLUM, 3)
                + path(circle(x - 13, y + 31, 3), "#ffffff") + path(circle(x + 9, y + 33, 3), "#ffffff"))
    if kind == "moon":
        d = f"M{f(x + 8)},{f(y + 14)}A18,18 0 1,0 {f(x + 8)},{f(y + 48)}A13,13 0 1,1 {f(x + 8)},{f(y + 14)}Z"
        return hook + path(d, "#ffe27a", PLUM, 3)
    if kind == "flower":
        pet = "".join(path(circle(x + 8 * math.cos(math.radians(a)), y + 4 + 8 * math.sin(math.radians(a)), 6),
                           "#c9a8ff", PLUM, 2.5) for a in range(-90, 270, 72))
        return pet + path(circle(x, y + 4, 4.5), "#ffe27a", PLUM, 2)
    if kind == "tassel":
        return hook + path(rrect(x - 5, y + 12, 10, 8, 3), GOLD, PLUM, 2.5) + path(
            f"M{f(x - 5)},{f(y + 20)}L{f(x - 11)},{f(y + 58)}L{f(x + 11)},{f(y + 58)}L{f(x + 5)},{f(y + 20)}Z",
            "#40c0c0", PLUM, 3)
    if kind == "bell":
        d = f"M{f(x - 14)},{f(y + 42)}Q{f(x - 14)},{f(y + 12)} {f(x)},{f(y + 12)}Q{f(x + 14)},{f(y + 12)} {f(x + 14)},{f(y + 42)}Z"
        return hook + path(d, GOLD, PLUM, 3) + path(circle(x, y + 44, 4.5), "#f0804e", PLUM, 2)
    if kind == "drops":
        out = hook
        for k, c in enumerate(("#ff6f7a", "#ffd84a", "#6fc8ff")):
            out += path(circle(x, y + 20 + 14 * k, 6.5), c, PLUM, 2.5)
        return out
    raise ValueError(kind)


EARRINGS = [("pearl studs", "pearl"), ("gold hoops", "hoop"), ("stars", "star"), ("hearts", "heart"),
            ("cherries", "cherry"), ("moons", "moon"), ("flower studs", "flower"), ("tassels", "tassel"),
            ("bells", "bell"), ("rainbow drops", "drops")]


def earrings():
    items = []
    for i, (label, kind) in enumerate(EARRINGS):
        it = Item("L", code("L", i), label)
        it.pic("base", it.code, _earring(kind, -1) + _earring(kind, 1))
        items.append(it)
    return items


# ---------------------------------------------------------------- hats

def dome(y_bottom, rx, top):
    pts = [(rx * math.cos(math.pi * i / 20), y_bottom - (y_bottom - top) * math.sin(math.pi * i / 20)) for i in range(21)]
    pts += [(-rx * 0.9, y_bottom + 8), (0, y_bottom + 16), (rx * 0.9, y_bottom + 8)]
    return smooth(pts, tension=0.4)


def hat_scene(kind, pid):
    sc = Scene(pid, BOXES["M"])
    A = "acc"
    if kind == "cap":
        sc.add(1, "base", dome(-236, 168, -346), details=["M0,-346V-240", "M-90,-320Q-60,-280 -50,-236"])
        sc.add(2, "base", smooth([(-170, -238), (0, -254), (170, -238), (200, -214), (0, -206), (-200, -214)],
                                 tension=0.3))
        sc.add(3, A, star(0, -288, 22), fill="#ffffff", outline=PLUM)
        sc.add(4, A, circle(0, -350, 9), fill="#ffffff", outline=PLUM)
    elif kind == "beanie":
        sc.add(1, "base", dome(-232, 168, -352), details=[f"M{x},-240Q{x * 0.7},-310 {x * 0.3},-344" for x in
                                                          (-110, -55, 55, 110)])
        sc.add(2, "base", rrect(-178, -256, 356, 50, 24), details=[f"M{x},-250V-214" for x in range(-140, 160, 35)])
        pts = [(0 + 36 * (1 + 0.12 * (i % 2)) * math.cos(math.pi * i / 10), -372 + 32 * (1 + 0.12 * (i % 2)) *
                math.sin(math.pi * i / 10)) for i in range(20)]
        sc.add(3, A, smooth(pts, tension=0.25), fill="#ffffff", outline=PLUM)
    elif kind == "crown":
        pts = [(-96, -262), (-110, -356), (-62, -312), (0, -376), (62, -312), (110, -356), (96, -262)]
        sc.add(1, "base", smooth(pts, tension=0.08), details=["M-98,-284Q0,-300 98,-284"])
        for x, y in ((-110, -362), (0, -384), (110, -362)):
            sc.add(2, A, circle(x, y, 9), fill="#ffffff", outline=PLUM)
        for x, c in ((-50, "#ff5a8a"), (0, "#6fc8ff"), (50, "#7fe08a")):
            sc.add(3, A, star(x, -278, 11, 0.55, 4), fill=c, outline=PLUM)
    elif kind == "witch":
        sc.add(1, "base", ellipse(0, -262, 220, 40))
        sc.add(2, "base", smooth([(-110, -270), (-60, -340), (10, -400), (70, -412), (50, -380), (70, -330),
                                  (110, -270), (0, -256)], tension=0.35))
        sc.add(3, "base", smooth([(-104, -300), (0, -316), (104, -300), (110, -272), (0, -258), (-110, -272)],
                                 tension=0.3))
        sc.add(4, A, star(0, -288, 16), fill="#ffd84a", outline=PLUM)
    elif kind == "flowers":
        sc.add(1, "base", ribbon([(-160, -210), (-120, -292), (0, -318), (120, -292), (160, -210)], 16, 16, 18, n=30))
        for k, (x, y, c) in enumerate(((-150, -232, "#ff9cc8"), (-118, -290, "#ffd84a"), (-60, -318, "#8fd3ff"),
                                       (0, -328, "#ff6f8a"), (60, -318, "#c9a8ff"), (118, -290, "#ffd84a"),
                                       (150, -232, "#ff9cc8"))):
            for a in range(-90, 270, 72):
                sc.add(2 + k, A, circle(x + 11 * math.cos(math.radians(a)), y + 11 * math.sin(math.radians(a)), 9),
                       fill=c, outline=PLUM)
            sc.add(2 + k, A, circle(x, y, 6), fill="#fff6c0", outline=PLUM)
    elif kind == "bow":
        for s in (-1, 1):
            sc.add(1, "base", smooth([(s * 10, -300), (s * 90, -372), (s * 130, -330), (s * 110, -270),
                                      (s * 10, -292)], tension=0.35), details=[f"M{s * 30},-300Q{s * 80},-320 {s * 100},-340"])
        sc.add(2, "base", ellipse(0, -300, 26, 28))
        sc.add(3, A, ellipse(-60, -340, 14, 7), fill="#ffffff", outline=False)
    elif kind == "tophat":
        sc.add(1, "base", ellipse(0, -276, 170, 30))
        sc.add(2, "base", rrect(-92, -410, 184, 140, 16))
        sc.add(3, A, rrect(-92, -318, 184, 30, 4), fill="#ff5a8a", outline=PLUM)
        sc.add(4, A, _flower_d(64, -303), fill="#ffffff", outline=PLUM)
    elif kind == "phones":
        sc.add(1, "base", ribbon([(-164, -170), (-150, -300), (0, -346), (150, -300), (164, -170)], 22, 22, 24, n=30))
        for s in (-1, 1):
            sc.add(2, "base", rrect(s * 166 - 26, -200, 52, 86, 24))
            sc.add(3, A, heart(s * 166, -158, 14), fill="#ff6fa3", outline=PLUM)
    elif kind == "party":
        sc.add(1, "base", smooth([(-72, -268), (18, -394), (82, -260), (0, -250)], tension=0.05),
               details=["M-40,-312Q20,-300 50,-320", "M-12,-356Q20,-350 34,-366"])
        for x, y, c in ((-20, -290, "#ffd84a"), (30, -300, "#6fc8ff"), (8, -340, "#ff6f8a"), (30, -372, "#7fe08a")):
            sc.add(2, A, circle(x, y, 8), fill=c, outline=PLUM)
        sc.add(3, A, circle(19, -398, 14), fill="#ffffff", outline=PLUM)
    elif kind == "halo":
        sc.add(1, "base", "", raw=path(ellipse(0, -352, 120, 26), "none", "#ffffff", 18), outline=False)
        sc.add(2, "line", "", raw=path(ellipse(0, -352, 129, 35), "none", INK, 5) +
               path(ellipse(0, -352, 111, 17), "none", INK, 5), outline=False)
        for x, y in ((-150, -380), (150, -330), (120, -400)):
            sc.add(3, A, star(x, y, 12, 0.4, 4), fill="#fff6a0", outline=PLUM)
    elif kind == "bunny":
        for s in (-1, 1):
            sc.add(1, "base", smooth([(s * 40, -270), (s * 50, -380), (s * 86, -414), (s * 110, -380), (s * 96, -270)],
                                     tension=0.4))
            sc.add(2, A, smooth([(s * 58, -280), (s * 64, -370), (s * 84, -394), (s * 96, -370), (s * 86, -280)],
                                tension=0.4), fill="#ffc2d4", outline=False)
    elif kind == "catears":
        for s in (-1, 1):
            sc.add(1, "base", smooth([(s * 50, -290), (s * 120, -392), (s * 170, -262)], tension=0.12))
            sc.add(2, A, smooth([(s * 78, -292), (s * 120, -362), (s * 150, -276)], tension=0.12),
                   fill="#ffc2d4", outline=False)
    elif kind == "sunhat":
        sc.add(1, "base", ellipse(0, -250, 232, 46))
        sc.add(2, "base", dome(-258, 126, -356))
        sc.add(3, A, "", raw=path("M-124,-276Q0,-258 124,-276L124,-252Q0,-236 -124,-252Z", "#8fd3ff", PLUM, 4),
               outline=False)
        sc.add(4, A, _flower_d(100, -270), fill="#ffd84a", outline=PLUM)
    return sc


def _flower_d(x, y, r=12):
    pts = []
    for i in range(30):
        a = 2 * math.pi * i / 30
        rr = r * (0.75 + 0.35 * abs(math.cos(2.5 * a)))
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return smooth(pts, tension=0.4)


HATS = [("cap", "cap", pal.SKY, "U"), ("beanie", "beanie", pal.CORAL, "U"), ("crown", "crown", pal.GOLD, "U"),
        ("witch hat", "witch", pal.PURPLE, "U"), ("flower crown", "flowers", pal.GREEN, "U"),
        ("big bow", "bow", pal.PINK, "U"), ("top hat", "tophat", pal.BLACK, "U"),
        ("headphones", "phones", pal.LILAC, "U"), ("party hat", "party", pal.MINT, "U"),
        ("halo", "halo", pal.GOLD, "D"), ("bunny ears", "bunny", pal.WHITE, "D"),
        ("cat ears", "catears", pal.BLACK, "D"), ("sun hat", "sunhat", pal.CREAM, "U")]


def hats():
    items = []
    for i, (label, kind, colour, layer) in enumerate(HATS):
        # Hat codes carry the default hat colour and the layer letter ("U" over the hair, "D" behind the head).
        it = Item("M", f"M{i:03d}{colour:03d}{layer}", label)
        sc = hat_scene(kind, it.code[:4])
        defs, bodies = sc.layers(["base", "line", "acc"])
        it.pic("base", it.code, bodies["base"], defs)
        it.pic("line", it.code[:7] + "L", bodies["line"], defs)
        if bodies["acc"]:
            it.pic("acc", it.code[:4] + "000A", bodies["acc"], defs)
        items.append(it)
    return items


# ---------------------------------------------------------------- glasses

def _lens(d, frame, lens="#ffffff", lens_op=0.28, width=6):
    return (path(d, lens, extra=f' fill-opacity="{f(lens_op)}"') + path(d, "none", PLUM, width + 4)
            + path(d, "none", frame, width))


def _glasses(kind):
    L, R = (-EYE_X, EYE_Y), (EYE_X, EYE_Y)
    temples = "".join(line(f"M{s * 104},{EYE_Y - 10}L{s * 150},{EYE_Y - 16}", PLUM, 5) for s in (-1, 1))
    bridge = line(f"M-18,{EYE_Y - 6}Q0,{EYE_Y - 16} 18,{EYE_Y - 6}", PLUM, 5)

    def shine(x, y, r):
        return line(f"M{f(x - r * 0.5)},{f(y - r * 0.1)}Q{f(x - r * 0.45)},{f(y - r * 0.55)} {f(x - r * 0.05)},{f(y - r * 0.6)}",
                    "#ffffff", 4, 0.9)

    out = temples
    if kind in ("round", "nerd"):
        r = 44 if kind == "round" else 50
        col = "#6a4a8a" if kind == "round" else "#4a7fe0"
        for x, y in (L, R):
            out += _lens(circle(x, y, r), col) + shine(x, y, r)
        out += bridge
    elif kind == "square":
        for x, y in (L, R):
            out += _lens(rrect(x - 46, y - 36, 92, 72, 18), "#ff7aa8") + shine(x, y, 40)
        out += bridge
    elif kind == "star":
        for x, y in (L, R):
            out += _lens(star(x, y, 54, 0.55), "#ffc83a", width=5)
        out += bridge
    elif kind == "heart":
        for x, y in (L, R):
            out += _lens(heart(x, y + 4, 42), "#f0404e", "#ff8fb0", 0.35)
        out += bridge
    elif kind == "sun":
        for x, y in (L, R):
            out += _lens(rrect(x - 48, y - 34, 96, 64, 26), "#3b2a4a", "#3b2a4a", 0.85) + shine(x, y, 40)
        out += line(f"M-20,{EYE_Y - 14}H20", PLUM, 6)
    elif kind == "cateye":
        for s, (x, y) in ((-1, L), (1, R)):
            d = smooth([(x - s * 44, y - 6), (x, y - 34), (x + s * 54, y - 40), (x + s * 44, y + 16), (x, y + 30),
                        (x - s * 40, y + 18)], tension=0.4)
            out += _lens(d, "#9a60d8")
        out += bridge
    elif kind == "monocle":
        out = line(f"M{EYE_X + 46},{EYE_Y}Q{EYE_X + 70},{EYE_Y + 60} {EYE_X + 30},{EYE_Y + 62}", "#c8a020", 3)
        out += _lens(circle(R[0], R[1], 46), "#e0b030") + shine(R[0], R[1], 46)
    elif kind == "goggles":
        out = path(rrect(-150, EYE_Y - 22, 300, 44, 20), "#40c0c0", PLUM, 4)
        for x, y in (L, R):
            out += _lens(circle(x, y, 46), "#e0e6f0", "#9bebc8", 0.45, 8) + shine(x, y, 46)
        out += path(rrect(-22, EYE_Y - 12, 44, 20, 8), "#e0e6f0", PLUM, 3)
    elif kind == "3d":
        for (x, y), c in ((L, "#ff4a5a"), (R, "#4aa8ff")):
            out += _lens(rrect(x - 46, y - 32, 92, 64, 10), "#ffffff", c, 0.7)
        out += line(f"M-18,{EYE_Y - 10}H18", PLUM, 10) + line(f"M-18,{EYE_Y - 10}H18", "#ffffff", 5)
    return out


GLASSES = [("round", "round"), ("square pink", "square"), ("star party", "star"), ("hearts", "heart"),
           ("sunglasses", "sun"), ("cat eye", "cateye"), ("monocle", "monocle"), ("goggles", "goggles"),
           ("3D glasses", "3d"), ("big round", "nerd")]


def glasses():
    items = []
    for i, (label, kind) in enumerate(GLASSES):
        it = Item("N", code("N", i), label)
        it.pic("base", it.code, _glasses(kind))
        items.append(it)
    return items
