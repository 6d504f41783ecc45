"""Animals: round, big-headed sitting critters with friendly faces.

Most animals come from one critter family (head, body, ears, muzzle, markings);
the ones whose shape is their own (fish, turtle, butterfly) have their own drawers.
"""

import math

from svgkit import INK, WHITE, light, dark, f, face, candy_heart_path as heart_path
from palette import SKY, MINT, PINK, YELLOW, LILAC, CORAL, ORANGE, GREEN, BROWN, CREAM, GREY

INNER_EAR = "#ffb3cf"


def _ears(c, kind, col, hy):
    if kind == "cat":
        for s in (-1, 1):
            c.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
                f(50 + s * 26), f(hy + 2), f(50 + s * 30), f(hy - 30), f(50 + s * 22), f(hy - 28),
                f(50 + s * 16), f(hy - 24), f(50 + s * 6), f(hy - 18)), fill=col, sw=3)
            c.path("M%s,%s Q%s,%s %s,%s Z" % (f(50 + s * 22), f(hy - 6), f(50 + s * 24), f(hy - 22), f(50 + s * 12), f(hy - 17)),
                   fill=INNER_EAR, sw=0)
    elif kind == "round":
        for s in (-1, 1):
            c.circle(50 + s * 21, hy - 18, 10, fill=col, sw=3)
            c.circle(50 + s * 21, hy - 18, 5, fill=INNER_EAR, sw=0)
    elif kind == "panda":
        for s in (-1, 1):
            c.circle(50 + s * 21, hy - 18, 10.5, fill="#4b3d5a", sw=3)
    elif kind == "big":
        for s in (-1, 1):
            c.circle(50 + s * 24, hy - 16, 15, fill=col, sw=3)
            c.circle(50 + s * 24, hy - 16, 9, fill=INNER_EAR, sw=0)
    elif kind == "fluffy":
        for s in (-1, 1):
            c.circle(50 + s * 26, hy - 10, 14, fill=col, sw=3)
            c.circle(50 + s * 26, hy - 10, 8, fill=light(col, 0.55), sw=0)
    elif kind == "long":
        for s in (-1, 1):
            c.ellipse(50 + s * 11, hy - 34, 8, 22, rot=s * 8, fill=col, sw=3)
            c.ellipse(50 + s * 11, hy - 32, 4, 15, rot=s * 8, fill=INNER_EAR, sw=0)
    elif kind == "tufts":
        for s in (-1, 1):
            c.path("M%s,%s L%s,%s L%s,%s Z" % (f(50 + s * 24), f(hy - 12), f(50 + s * 28), f(hy - 32), f(50 + s * 10), f(hy - 20)),
                   fill=dark(col, 0.15), sw=3)
    elif kind == "pig":
        for s in (-1, 1):
            c.path("M%s,%s L%s,%s L%s,%s Z" % (f(50 + s * 14), f(hy - 20), f(50 + s * 30), f(hy - 28), f(50 + s * 26), f(hy - 6)),
                   fill=col, sw=3)


def critter(c, body, belly=None, ears="round", muzzle=None, nose=INK, mood="smile", tail=None,
            extra=None, under=None, feet=None, arms=True):
    belly = belly or light(body, 0.55)
    hy = 42
    if tail == "curl":
        c.path("M70,82 C86,82 86,68 78,70 C72,72 78,78 82,76", fill="none", sw=3)
    elif tail == "bushy":
        c.path("M66,84 C90,88 96,60 84,50 C88,66 78,74 66,74 Z", fill=body, sw=3)
        c.path("M84,50 C88,58 86,62 82,64 C86,56 84,52 84,50 Z", fill=WHITE, sw=2)
    elif tail == "puff":
        c.circle(74, 84, 8, fill=WHITE, sw=3)
    elif tail == "long":
        c.path("M70,86 C90,90 94,74 86,70", fill="none", sw=3.4)
    if under:
        under(c)
    # Body, arms and feet.
    c.ellipse(50, 78, 24, 18, fill=c.shade(body), sw=3)
    c.ellipse(50, 80, 14, 11, fill=belly, sw=0)
    if arms:
        for s in (-1, 1):
            c.ellipse(50 + s * 20, 78, 7, 9, rot=s * -20, fill=body, sw=2.8)
    fcol = feet or body
    for s in (-1, 1):
        c.ellipse(50 + s * 13, 94, 9, 5.5, fill=fcol, sw=2.8)
    _ears(c, ears, body, hy)
    c.circle(50, hy, 28, fill=c.shade(body), sw=3)
    if extra:
        extra(c, hy)
    if muzzle:
        c.ellipse(50, hy + 11, 12, 8.5, fill=muzzle, sw=2.2)
    if nose:
        c.ellipse(50, hy + 6, 4, 3, fill=nose, sw=0)
        c.circle(48.8, hy + 5, 1, fill=WHITE, sw=0, opacity=0.7)
    face(c, 50, hy - 2, 2.8, mood, eye_gap=22)
    c.gloss(36, hy - 16, 7, 3.5)


def cat(c):
    def whiskers(c, hy):
        for s in (-1, 1):
            for dy in (-2, 3):
                c.line([(50 + s * 14, hy + 8 + dy * 0.3), (50 + s * 28, hy + 6 + dy)], sw=1.4)
    critter(c, "#ffc46b", ears="cat", tail="long", extra=whiskers, nose="#ff7aa2")


def dog(c):
    def floppy(c, hy):
        for s in (-1, 1):
            c.ellipse(50 + s * 26, hy + 2, 8, 17, rot=s * -18, fill="#a8774c", sw=3)
        c.ellipse(62, hy - 8, 7, 6, fill=light(BROWN, 0.5), sw=0, opacity=0.9)
    critter(c, "#e7b98a", ears="none", muzzle=CREAM, tail="curl", extra=floppy)


def bunny(c):
    # The tall ears need head room, so the bunny sits a little smaller and lower.
    c.open("translate(8 14) scale(0.84)")
    critter(c, "#f4f0fa", ears="long", tail="puff", nose="#ff7aa2", belly=WHITE)
    c.close()


def bear(c):
    critter(c, "#c98e5a", ears="round", muzzle="#f1cfa5")


def panda(c):
    def patches(c, hy):
        for s in (-1, 1):
            c.ellipse(50 + s * 11, hy - 1, 7, 8.5, rot=s * -25, fill="#4b3d5a", sw=0)
    critter(c, "#fbfbff", ears="panda", extra=patches, belly=WHITE, feet="#4b3d5a")


def pig(c):
    def snout(c, hy):
        c.ellipse(50, hy + 10, 10, 7, fill="#ff9fbd", sw=2.6)
        c.ellipse(46.5, hy + 10, 1.6, 2.4, fill=INK, sw=0)
        c.ellipse(53.5, hy + 10, 1.6, 2.4, fill=INK, sw=0)
    critter(c, "#ffc3d6", ears="pig", tail="curl", extra=snout, nose=None, mood="happy")


def frog(c):
    def eyes(c, hy):
        for s in (-1, 1):
            c.circle(50 + s * 14, hy - 22, 10, fill=c.shade(GREEN), sw=3)
            c.circle(50 + s * 14, hy - 22, 6, fill=WHITE, sw=0)
        c.path("M34,%s Q50,%s 66,%s" % (f(hy + 10), f(hy + 20), f(hy + 10)), fill="none", sw=2.6)
    # The frog keeps the critter's round head but wears its eyes on top.
    c.ellipse(50, 78, 26, 18, fill=c.shade(GREEN), sw=3)
    c.ellipse(50, 80, 15, 11, fill=light(GREEN, 0.6), sw=0)
    for s in (-1, 1):
        c.ellipse(50 + s * 22, 92, 12, 6, fill=GREEN, sw=2.8)
    c.ellipse(50, 46, 32, 24, fill=c.shade(GREEN), sw=3)
    eyes(c, 46)
    for s in (-1, 1):
        c.ellipse(50 + s * 14, 24, 3, 3.6, fill=INK, sw=0)
        c.circle(50 + s * 14 - 1, 23, 1.1, fill=WHITE, sw=0)
        c.ellipse(50 + s * 22, 52, 5, 3, fill="#ff8fb1", sw=0, opacity=0.7)
    c.gloss(30, 36, 6, 3)


def chick(c):
    c.path("M50,30 C46,20 52,16 54,14 M50,30 C54,22 60,22 62,20", fill="none", sw=2.6)
    c.ellipse(50, 62, 32, 30, fill=c.shade(YELLOW), sw=3)
    for s in (-1, 1):
        c.ellipse(50 + s * 30, 66, 8, 12, rot=s * 30, fill=YELLOW, sw=2.8)
        c.path("M%s,90 l-4,6 M%s,90 l0,7 M%s,90 l4,6" % (f(50 + s * 10), f(50 + s * 10), f(50 + s * 10)), fill="none", sw=2.4,
               stroke=ORANGE)
    c.path("M44,60 L56,60 L50,68 Z", fill=ORANGE, sw=2.4)
    face(c, 50, 54, 2.8, "smile", eye_gap=24)
    c.gloss(36, 42, 7, 3.5)


def penguin(c):
    body = "#4a5a86"
    c.ellipse(50, 58, 30, 36, fill=c.shade(body), sw=3)
    for s in (-1, 1):
        c.ellipse(50 + s * 30, 62, 7, 16, rot=s * -20, fill=body, sw=2.8)
    c.path("M50,30 C30,30 26,50 30,64 C34,84 66,84 70,64 C74,50 70,30 50,30 Z", fill=WHITE, sw=0)
    c.path("M50,44 C46,36 38,34 34,40 M50,44 C54,36 62,34 66,40", fill="none", sw=0)
    c.path("M44,50 L56,50 L50,57 Z", fill=ORANGE, sw=2.4)
    for s in (-1, 1):
        c.ellipse(50 + s * 12, 94, 10, 5, fill=ORANGE, sw=2.6)
    face(c, 50, 43, 2.6, "smile", eye_gap=20)
    c.gloss(36, 30, 6, 3)


def owl(c):
    def eyes(c, hy):
        for s in (-1, 1):
            c.circle(50 + s * 11, hy - 2, 10, fill=WHITE, sw=2.4)
        c.path("M46,%s L54,%s L50,%s Z" % (f(hy + 8), f(hy + 8), f(hy + 14)), fill=ORANGE, sw=2.2)
    critter(c, "#b89ae8", ears="tufts", nose=None, belly="#e6dafb", arms=False, extra=eyes)
    for s in (-1, 1):
        c.path("M%s,66 Q%s,80 %s,90" % (f(50 + s * 22), f(50 + s * 30), f(50 + s * 20)), fill="#9c7fd6", sw=2.8)


def fox(c):
    def cheeks(c, hy):
        c.path("M22,%s Q36,%s 50,%s Q64,%s 78,%s Q70,%s 50,%s Q30,%s 22,%s Z" % (
            f(hy + 4), f(hy + 6), f(hy + 2), f(hy + 6), f(hy + 4), f(hy + 24), f(hy + 26), f(hy + 24), f(hy + 4)),
            fill=WHITE, sw=0)
    critter(c, "#ff9a52", ears="cat", tail="bushy", extra=cheeks, belly=WHITE)


def lion(c):
    def mane(c):
        for i in range(14):
            a = math.radians(i * 360 / 14)
            c.circle(50 + 30 * math.cos(a), 42 + 30 * math.sin(a), 11, fill="#e58a3c", sw=3)
    critter(c, "#ffcf6e", ears="round", muzzle=CREAM, tail="long", under=mane)


def elephant(c):
    col = "#a9b8e6"

    def ears(c):
        for s in (-1, 1):
            c.ellipse(50 + s * 30, 40, 17, 21, rot=s * 10, fill=col, sw=3)
            c.ellipse(50 + s * 31, 41, 10, 14, rot=s * 10, fill="#ffc1d6", sw=0)

    def trunk(c, hy):
        d = "M50,%s C50,%s 46,%s 38,%s" % (f(hy + 4), f(hy + 18), f(hy + 26), f(hy + 22))
        c.path(d, fill="none", sw=13, stroke=INK)
        c.path(d, fill="none", sw=7.4, stroke=col)
    critter(c, col, ears="none", nose=None, under=ears, extra=trunk)


def mouse(c):
    critter(c, "#d9d3e6", ears="big", tail="long", nose="#ff7aa2")


def koala(c):
    critter(c, "#b7b4c8", ears="fluffy", nose="#5a4a6a")
    c.ellipse(50, 46, 6, 7.5, fill="#5a4a6a", sw=0)


def turtle(c):
    c.ellipse(80, 70, 12, 10, fill=c.shade(MINT), sw=3)
    for x in (30, 66):
        c.ellipse(x, 84, 8, 8, fill=MINT, sw=2.8)
    c.path("M14,78 C14,36 70,36 74,78 Z", fill=c.shade("#6fbf73"), sw=3)
    for cx, cy in ((30, 62), (44, 52), (58, 62), (44, 70)):
        c.poly([(cx - 7, cy), (cx - 3.5, cy - 6), (cx + 3.5, cy - 6), (cx + 7, cy), (cx + 3.5, cy + 6), (cx - 3.5, cy + 6)],
               fill="#a6e39a", sw=1.8)
    c.path("M10,78 L78,78", fill="none", sw=3)
    c.circle(84, 60, 12, fill=c.shade(MINT), sw=3)
    c.ellipse(86, 57, 2, 2.6, fill=INK, sw=0)
    c.circle(85.4, 56, 0.8, fill=WHITE, sw=0)
    c.path("M82,66 Q86,68 90,65", fill="none", sw=1.8)
    c.ellipse(91, 62, 2.4, 1.5, fill="#ff8fb1", sw=0, opacity=0.7)
    c.gloss(32, 48, 7, 3)


# -- animated animals -------------------------------------------------------------

def butterfly(c, t, n):
    k = 0.35 + 0.65 * abs(math.cos(math.pi * t / n))
    bob = math.sin(2 * math.pi * t / n) * 3
    c.open("translate(0 %s)" % f(bob))
    for s in (-1, 1):
        c.open("translate(50 0) scale(%s 1) translate(-50 0)" % f(s * k))
        c.path("M50,46 C60,20 90,14 92,30 C94,44 74,50 50,50 Z", fill=c.shade(PINK), sw=3)
        c.path("M50,52 C70,52 86,60 80,76 C74,86 58,76 50,56 Z", fill=c.shade(LILAC), sw=3)
        c.circle(76, 32, 5, fill=YELLOW, sw=2)
        c.circle(70, 66, 3.6, fill=SKY, sw=1.8)
        c.close()
    c.ellipse(50, 56, 6, 20, fill="#6d5a86", sw=2.6)
    c.circle(50, 36, 8, fill="#6d5a86", sw=2.6)
    c.path("M47,30 Q42,18 36,16 M53,30 Q58,18 64,16", fill="none", sw=2)
    c.circle(36, 16, 2.4, fill=INK, sw=0)
    c.circle(64, 16, 2.4, fill=INK, sw=0)
    c.circle(47, 35, 1.4, fill=WHITE, sw=0)
    c.circle(53, 35, 1.4, fill=WHITE, sw=0)
    c.path("M47,40 Q50,42 53,40", fill="none", sw=1.2, stroke=WHITE)
    c.close()


def fish(c, t, n):
    ph = 2 * math.pi * t / n
    wag = math.sin(ph) * 12
    bob = math.sin(ph) * 2
    c.open("translate(0 %s)" % f(bob))
    c.open("rotate(%s 76 50)" % f(wag))
    c.path("M74,50 L96,32 Q92,50 96,68 Z", fill=c.shade(CORAL), sw=3)
    c.close()
    c.path("M46,30 Q54,16 66,28 Z", fill=CORAL, sw=2.6)
    c.ellipse(46, 50, 32, 22, fill=c.shade(ORANGE), sw=3)
    c.path("M58,32 Q52,50 58,68", fill="none", sw=2, stroke=light(ORANGE, 0.5))
    c.path("M44,56 Q52,66 58,58 Z", fill=CORAL, sw=2.2)
    c.ellipse(30, 46, 3.4, 4, fill=INK, sw=0)
    c.circle(29, 44.6, 1.3, fill=WHITE, sw=0)
    c.path("M20,56 Q24,60 28,57", fill="none", sw=2)
    c.ellipse(32, 54, 3, 2, fill="#ff8fb1", sw=0, opacity=0.7)
    c.gloss(40, 36, 7, 3)
    c.close()
    for i in range(3):
        y = 30 - ((t * 3 + i * 6) % 24)
        c.circle(12 + i * 3, y + 12, 2.2 + i * 0.6, fill=light(SKY, 0.6), sw=1.4, stroke=SKY)


def puppy_wag(c, t, n):
    wag = math.sin(2 * math.pi * t / n) * 28
    c.open("rotate(%s 70 86)" % f(wag))
    c.path("M66,86 C82,84 92,72 90,60 C96,66 96,82 70,92 Z", fill="#e7b98a", sw=2.8)
    c.close()

    def floppy(c, hy):
        lift = math.sin(2 * math.pi * t / n) * 3
        for s in (-1, 1):
            c.ellipse(50 + s * 26, hy + 2 - lift * s, 8, 17, rot=s * -18, fill="#8a5a3a", sw=3)
        c.path("M44,%s Q50,%s 56,%s L50,%s Z" % (f(hy + 17), f(hy + 20), f(hy + 17), f(hy + 25)), fill="#ff7aa2", sw=1.8)
    critter(c, "#f3d2a6", ears="none", muzzle=CREAM, extra=floppy, mood="happy")


ITEMS = [
    ("cat", cat), ("dog", dog), ("bunny", bunny), ("bear", bear), ("panda", panda), ("pig", pig),
    ("frog", frog), ("chick", chick), ("penguin", penguin), ("owl", owl), ("fox", fox), ("lion", lion),
    ("elephant", elephant), ("mouse", mouse), ("koala", koala), ("turtle", turtle),
]

ANIMATED = [("butterfly", butterfly, 8, 12), ("fish", fish, 12, 12), ("happy puppy", puppy_wag, 8, 12)]

SIZES = {"elephant": 380, "lion": 360, "turtle": 340, "butterfly": 280, "chick": 260, "mouse": 280}
DEFAULT_SIZE = 320

# Hit areas of the animals that do not fill their square, in drawing units.
HITS = {"turtle": (2, 40, 98, 94), "fish": (2, 20, 98, 80), "butterfly": (4, 10, 96, 86)}
