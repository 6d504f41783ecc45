"""Speech bubbles: a body with room for a line or two of text and a tail
pointing at whoever speaks. Each bubble names the rectangle its text sits in
and the colour of that text, so dark bubbles get light text.
"""

import math

from svgkit import (INK, WHITE, light, dark, f, candy_heart_path as heart_path, round_star_path, cloud_path,
                    star_points, pts)
from palette import SKY, MINT, PINK, YELLOW, LILAC, CORAL
import random

VIEW = (140, 100)


def _tail(x, y, tx, ty, w):
    """A curved tail from the body at (x, y) to the tip (tx, ty)."""
    return "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x - w), f(y), f((x + tx) / 2 - w * 0.3), f((y + ty) / 2 + 4), f(tx), f(ty),
        f((x + tx) / 2 + w * 0.6), f((y + ty) / 2), f(x + w), f(y))


def oval(fill, tail, dashed=False, text="#3b2a4a"):
    def draw(c):
        tx, ty = tail
        dash = 'stroke-dasharray="7 5"' if dashed else ""
        c.path(_tail(70 + (tx - 70) * 0.35, 70, tx, ty, 9), fill=fill, sw=3, extra=dash)
        c.ellipse(70, 44, 64, 36, fill=c.shade(fill), sw=3, extra=dash)
        c.path(_tail(70 + (tx - 70) * 0.35, 70, tx, ty, 9), fill=fill, sw=0)
        c.gloss(30, 22, 12, 5, rot=-18, opacity=0.6)
    return draw, (6, 8, 134, 80 + 0), (22, 22, 118, 66, text)


def box(fill, tail, text="#3b2a4a", tail_up=False):
    def draw(c):
        tx, ty = tail
        by = 14 if tail_up else 72
        c.path(_tail(70 + (tx - 70) * 0.4, by + (4 if tail_up else -4), tx, ty, 9), fill=fill, sw=3)
        c.rect(8, 16 if tail_up else 8, 124, 64, r=20, fill=c.shade(fill), sw=3)
        c.path(_tail(70 + (tx - 70) * 0.4, by + (4 if tail_up else -4), tx, ty, 9), fill=fill, sw=0)
        c.path("M26,%s Q50,%s 80,%s" % (f(22 if tail_up else 14), f(20 if tail_up else 12), f(22 if tail_up else 14)),
               fill="none", sw=4, stroke=WHITE, opacity=0.55)
    y0 = 16 if tail_up else 8
    return draw, (8, 4 if tail_up else 8, 132, 96 if not tail_up else 80), (22, y0 + 10, 118, y0 + 54, text)


def thought(fill, text="#3b2a4a", side=-1):
    def draw(c):
        # The little trail of puffs leads down to the thinker.
        for dx, dy, r in ((24, 82, 6), (14, 92, 4)):
            c.circle(dx if side < 0 else 140 - dx, dy, r, fill=fill, sw=2.6)
        c.path(cloud_path(72, 42, 124, 66, 7), fill=c.shade(fill), sw=3)
        c.gloss(36, 24, 10, 4, rot=-18, opacity=0.6)
    return draw, (6, 6, 136, 96), (30, 24, 114, 60, text)


def shout(fill, text="#3b2a4a", seed=3):
    def draw(c):
        rng = random.Random(seed)
        p = []
        n = 16
        for i in range(2 * n):
            a = math.radians(-90 + i * 180 / n)
            rx, ry = (66, 46) if i % 2 == 0 else (54, 34)
            k = 1 + (rng.random() - 0.5) * 0.12
            p.append((70 + rx * k * math.cos(a), 48 + ry * k * math.sin(a)))
        c.poly(p, fill=c.shade(fill), sw=3)
        c.gloss(40, 26, 10, 4, rot=-18, opacity=0.55)
    return draw, (8, 6, 132, 92), (34, 28, 106, 68, text)


def heart_bubble(fill, text="#3b2a4a"):
    def draw(c):
        c.path(_tail(50, 80, 26, 98, 8), fill=fill, sw=3)
        c.open("translate(70 48) scale(1.55 1.0) translate(-70 -48)")
        c.path(heart_path(70, 50, 44), fill=c.shade(fill), sw=2.4)
        c.close()
        c.path(_tail(50, 80, 26, 98, 8), fill=fill, sw=0)
        c.gloss(32, 20, 10, 4, rot=-28, opacity=0.6)
    return draw, (8, 4, 132, 98), (34, 20, 106, 60, text)


def night(fill, text="#ffffff"):
    def draw(c):
        c.path(_tail(100, 70, 124, 96, 9), fill=fill, sw=3)
        c.rect(8, 8, 124, 66, r=30, fill=c.shade(fill), sw=3)
        c.path(_tail(100, 70, 124, 96, 9), fill=fill, sw=0)
        for x, y, r in ((22, 18, 4), (118, 20, 3), (124, 56, 2.6), (18, 58, 2.6)):
            c.path(round_star_path(x, y, r * 1.6, r * 0.7), fill="#ffe37a", sw=0)
        c.path("M30,14 Q60,10 90,14", fill="none", sw=4, stroke=WHITE, opacity=0.35)
    return draw, (8, 8, 132, 96), (24, 20, 116, 62, text)


BUBBLES = [
    ("hello oval", oval(WHITE, (30, 98))),
    ("chat box", box(WHITE, (112, 98))),
    ("thinking cloud", thought(WHITE)),
    ("shout", shout(YELLOW)),
    ("love heart", heart_bubble(PINK, "#7a1f4f")),
    ("blue box", box("#3f8fd6", (24, 98), text="#ffffff")),
    ("mint oval", oval(MINT, (112, 98), text="#1f5a46")),
    ("dream cloud", thought("#8e6ad8", "#ffffff", side=1)),
    ("sunny box", box(YELLOW, (40, 0), tail_up=True)),
    ("night talk", night("#4a3a6e")),
    ("whisper", oval("#f4f0fa", (104, 98), dashed=True, text="#6d5a86")),
    ("coral shout", shout(CORAL, "#ffffff", seed=9)),
]

SIZE = (480, 343)


def bubbles(Item, spread):
    out = []
    for i, (name, (draw, hit, text)) in enumerate(BUBBLES):
        out.append(Item("G", i, name, draw, SIZE, view=VIEW, hit=hit, pos=spread(i), text=text))
    return out
