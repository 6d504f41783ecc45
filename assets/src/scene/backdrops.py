"""Backdrops: full-canvas backgrounds, plain colours, animated backgrounds and
the ready-made presets, which are backgrounds already furnished with items.

Backdrops are drawn at canvas size, 1080 x 1920, portrait. The bottom third of
the screen is covered by the item picker while the user edits, so each scene
keeps its ground low and its interest in the middle.
"""

import math
import random

from svgkit import (crescent, Canvas, INK, WHITE, light, dark, f, face, cloud_path, round_star_path,
                    candy_heart_path as heart_path)
from palette import SKY, MINT, PINK, YELLOW, LILAC, CORAL, ORANGE, GREEN, RED, BROWN, CREAM, GREY
import misc
import animals
import effects

W, H = 1080, 1920
LINE = 7


def wave(y, amp, n, phase, w=W, h=H):
    """A closed shape under a gentle wave at height y."""
    # The shape reaches past the canvas on three sides so that only the wave shows an outline.
    steps = 48
    d = "M-20,%s" % f(y + amp * math.sin(phase))
    for i in range(0, steps + 1):
        x = w * i / steps
        d += " L%s,%s" % (f(x), f(y + amp * math.sin(phase + n * math.pi * 2 * i / steps)))
    return d + " L%s,%s L%s,%s L-20,%s Z" % (f(w + 20), f(y + amp * math.sin(phase + n * math.pi * 2)), f(w + 20), f(h + 20), f(h + 20))


def sky(c, top, bottom):
    c.rect(0, 0, W, H, fill=c.vgrad([top, bottom]), sw=0)


def clouds(c, spots, col=WHITE):
    for x, y, s in spots:
        c.path(cloud_path(x, y, 220 * s, 110 * s, 5), fill=col, sw=LINE * s, opacity=0.95)


def flowers(c, rng, y0, y1, n, cols=(PINK, YELLOW, WHITE, LILAC, CORAL)):
    for i in range(n):
        x = rng.uniform(30, W - 30)
        y = rng.uniform(y0, y1)
        col = cols[i % len(cols)]
        r = rng.uniform(9, 15)
        for k in range(5):
            a = math.radians(k * 72)
            c.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.75, fill=col, sw=3)
        c.circle(x, y, r * 0.55, fill=YELLOW if col != YELLOW else ORANGE, sw=3)


def grass(c, y, col):
    c.path(wave(y, 30, 1.5, 0.3), fill=c.vgrad([light(col, 0.15), dark(col, 0.12)]), sw=LINE)


def meadow(c):
    sky(c, "#8fd3ff", "#e4f6ff")
    c.circle(860, 300, 120, fill=c.radial("#fff6b0", YELLOW), sw=LINE)
    face(c, 860, 296, 12, "happy")
    clouds(c, ((220, 260, 1.2), (560, 480, 0.9), (900, 640, 0.8)))
    c.path(wave(1080, 60, 1.2, 1.0), fill=c.vgrad([light(GREEN, 0.3), GREEN]), sw=LINE)
    grass(c, 1250, "#6cc95a")
    rng = random.Random(11)
    flowers(c, rng, 1300, 1880, 40)


def beach(c):
    sky(c, "#7fd0ff", "#d8f3ff")
    c.circle(200, 320, 110, fill=c.radial("#fff6b0", YELLOW), sw=LINE)
    clouds(c, ((700, 300, 1.0), (420, 560, 0.7)))
    c.path(wave(980, 14, 4, 0), fill=c.vgrad(["#52b6e8", "#2f8fd0"]), sw=LINE)
    for y in (1060, 1140):
        c.path(" ".join("M%s,%s q30,-16 60,0" % (f(x), f(y)) for x in range(40, W, 160)), fill="none", sw=5, stroke=WHITE,
               opacity=0.7)
    c.path(wave(1240, 26, 1.2, 2.0), fill=c.vgrad(["#ffe3a6", "#f5c77e"]), sw=LINE)
    rng = random.Random(5)
    for i in range(10):
        x, y = rng.uniform(40, W - 40), rng.uniform(1380, 1860)
        c.path(round_star_path(x, y, 22, 10), fill=[CORAL, PINK, ORANGE][i % 3], sw=4)
    for x, y in ((160, 1420), (900, 1500)):
        c.path("M%s,%s a34,34 0 0 1 68,0 z" % (f(x), f(y)), fill=PINK, sw=4)


def night_sky(c, frame=None, frames=1):
    sky(c, "#1d1642", "#4a3f8c")
    rng = random.Random(3)
    for i in range(70):
        x, y = rng.uniform(0, W), rng.uniform(0, 1200)
        r = rng.uniform(5, 14)
        k = 1.0
        if frame is not None:
            k = 0.5 + 0.5 * (0.5 + 0.5 * math.cos(2 * math.pi * (frame / frames + rng.random())))
        else:
            rng.random()
        c.path(round_star_path(x, y, r * 1.6 * k + 2, r * 0.7 * k + 1), fill="#fff3a6", sw=0, opacity=0.6 + 0.4 * k)
    c.path(crescent(800, 360, 130, -60, -30), fill=c.radial("#fffbe0", "#ffe89a"), sw=LINE)
    c.path(wave(1240, 50, 1.0, 2.2), fill="#3b5f8f", sw=LINE)
    c.path(wave(1420, 36, 1.4, 0.4), fill=c.vgrad(["#3f7f6a", "#2b5a50"]), sw=LINE)
    for x in (180, 520, 870):
        c.rect(x - 50, 1340, 100, 90, r=12, fill="#f7d9a8", sw=LINE)
        c.poly([(x - 70, 1350), (x, 1280), (x + 70, 1350)], fill=CORAL, sw=LINE)
        c.rect(x - 18, 1365, 36, 30, r=6, fill="#ffe36e", sw=5)



def room(c, wall, stripe, floor):
    c.rect(0, 0, W, 1400, fill=wall, sw=0)
    for x in range(0, W, 120):
        c.rect(x, 0, 60, 1400, fill=stripe, sw=0, opacity=0.5)
    c.rect(0, 1360, W, 60, fill=WHITE, sw=LINE)
    c.rect(0, 1414, W, H - 1414, fill=c.vgrad([floor, dark(floor, 0.15)]), sw=LINE)
    for x in range(-200, W + 200, 180):
        c.line([(x + 90, 1420), (x - 60, H)], sw=4, stroke=dark(floor, 0.25))


def window(c, x, y, w, h, view_sky="#9fdcff"):
    c.rect(x, y, w, h, r=30, fill=c.vgrad([view_sky, light(view_sky, 0.5)]), sw=LINE)
    c.path(cloud_path(x + w * 0.35, y + h * 0.35, w * 0.4, h * 0.2, 4), fill=WHITE, sw=4)
    c.line([(x + w / 2, y), (x + w / 2, y + h)], sw=LINE)
    c.line([(x, y + h / 2), (x + w, y + h / 2)], sw=LINE)
    c.path("M%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(x - 40), f(y - 30), f(x + 40), f(y + h * 0.5), f(x - 10), f(y + h + 30),
                                             f(x - 40), f(y + h + 30)), fill=PINK, sw=LINE)
    c.path("M%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(x + w + 40), f(y - 30), f(x + w - 40), f(y + h * 0.5), f(x + w + 10),
                                             f(y + h + 30), f(x + w + 40), f(y + h + 30)), fill=PINK, sw=LINE)
    c.rect(x - 60, y - 50, w + 120, 30, r=15, fill=BROWN, sw=LINE)


def bedroom(c):
    room(c, "#ffe6f2", "#ffd0e6", "#e8b888")
    window(c, 330, 300, 420, 420)
    c.rect(120, 900, 200, 140, r=16, fill=LILAC, sw=LINE)
    c.path(heart_path(220, 970, 40), fill=PINK, sw=5)
    c.rect(780, 880, 170, 200, r=16, fill=MINT, sw=LINE)
    c.path(round_star_path(865, 980, 60, 26), fill=YELLOW, sw=5)
    c.ellipse(540, 1640, 320, 110, fill=c.vgrad([light(SKY, 0.3), SKY]), sw=LINE)
    c.ellipse(540, 1640, 220, 70, fill="none", sw=5, stroke=WHITE)


def classroom(c):
    room(c, "#fff3c9", "#ffe9a0", "#d9a870")
    c.rect(140, 300, 800, 480, r=26, fill=BROWN, sw=LINE)
    c.rect(170, 330, 740, 420, r=16, fill="#3f7a5e", sw=5)
    c.text(540, 520, "A B C", 130, WHITE, sw=6, stroke="#2c5a44")
    c.text(540, 690, "1 2 3", 110, YELLOW, sw=6, stroke="#2c5a44")
    for i, col in enumerate((RED, SKY, YELLOW, MINT, PINK, LILAC, ORANGE)):
        x = 120 + i * 140
        c.path("M%s,170 L%s,170 L%s,250 Z" % (f(x), f(x + 110), f(x + 55)), fill=col, sw=5)
    c.line([(80, 170), (1000, 170)], sw=5)
    c.circle(900, 1000, 110, fill=WHITE, sw=LINE)
    c.line([(900, 1000), (900, 930)], sw=9)
    c.line([(900, 1000), (950, 1020)], sw=9)


def park(c):
    sky(c, "#a8e2ff", "#effaff")
    clouds(c, ((250, 300, 1.0), (800, 420, 1.2)))
    c.path(wave(1150, 40, 1.0, 0.5), fill=c.vgrad([light(GREEN, 0.4), GREEN]), sw=LINE)
    c.path("M380,%d C460,1400 300,1600 420,%d L700,%d C560,1600 740,1400 560,%d Z" % (1170, H, H, 1170), fill="#f2d39a", sw=LINE)
    for x in range(0, W + 1, 90):
        c.rect(x - 18, 1080, 36, 150, r=14, fill=WHITE, sw=5)
    c.rect(0, 1120, W, 22, fill=WHITE, sw=5)
    c.rect(0, 1180, W, 22, fill=WHITE, sw=5)
    rng = random.Random(21)
    flowers(c, rng, 1300, 1880, 26)
    for x, y in ((150, 900), (930, 860)):
        c.rect(x - 22, y + 60, 44, 200, r=10, fill=BROWN, sw=LINE)
        c.path(cloud_path(x, y, 260, 240, 6), fill=c.vgrad([light(GREEN, 0.3), dark(GREEN, 0.1)]), sw=LINE)


def underwater(c, frame=None, frames=1):
    c.rect(0, 0, W, H, fill=c.vgrad(["#6fd6ff", "#2f8fd0", "#1f5fa8"]), sw=0)
    for i in range(6):
        x = 120 + i * 170
        c.path("M%s,0 L%s,0 L%s,1300 L%s,1300 Z" % (f(x), f(x + 60), f(x - 120), f(x - 260)), fill=WHITE, sw=0, opacity=0.08)
    c.path(wave(1520, 30, 1.3, 0.8), fill=c.vgrad(["#ffe3a6", "#e9bd78"]), sw=LINE)
    rng = random.Random(8)
    for i, x in enumerate((90, 260, 820, 980)):
        h = rng.uniform(300, 480)
        sway = math.sin(2 * math.pi * (frame or 0) / frames + i) * 20 if frame is not None else 0
        d = "M%s,1560" % f(x)
        for k in range(1, 7):
            d += " Q%s,%s %s,%s" % (f(x + (40 if k % 2 else -40) + sway * k / 6), f(1560 - h * (k - 0.5) / 6),
                                   f(x + sway * k / 6), f(1560 - h * k / 6))
        c.path(d, fill="none", sw=26, stroke=INK)
        c.path(d, fill="none", sw=16, stroke=[GREEN, MINT, "#5fc28a", GREEN][i])
    for x, y in ((540, 1600), (700, 1700)):
        c.path(round_star_path(x, y, 40, 18), fill=CORAL, sw=5)
    c.path("M300,1660 a60,40 0 0 1 120,0 z", fill=PINK, sw=5)
    for i in range(18):
        x = rng.uniform(40, W - 40)
        base = rng.uniform(0, 1500)
        r = rng.uniform(10, 26)
        y = base
        if frame is not None:
            y = (base - frame * 1500.0 / frames) % 1500
        c.circle(x, y, r, fill=light(SKY, 0.6), sw=4, stroke=WHITE, opacity=0.7)
        c.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill=WHITE, sw=0)


def snowy(c):
    sky(c, "#bcd9ff", "#eef5ff")
    c.path(wave(1100, 50, 1.0, 1.5), fill="#f4f8ff", sw=LINE)
    c.path(wave(1300, 30, 1.5, 0.1), fill=c.vgrad([WHITE, "#dce8ff"]), sw=LINE)
    for x, y, s in ((160, 1150, 1.0), (900, 1100, 1.2), (420, 1080, 0.7)):
        for k in range(3):
            w = (160 - k * 40) * s
            top = y - (k * 90 + 120) * s
            c.poly([(x - w, top + 150 * s), (x, top), (x + w, top + 150 * s)], fill="#4fa36a", sw=LINE)
            c.path("M%s,%s Q%s,%s %s,%s" % (f(x - w * 0.6), f(top + 90 * s), f(x), f(top + 60 * s), f(x + w * 0.6), f(top + 90 * s)),
                   fill="none", sw=12 * s, stroke=WHITE)
        c.rect(x - 20 * s, y + 30 * s, 40 * s, 60 * s, fill=BROWN, sw=LINE)
    rng = random.Random(4)
    for i in range(60):
        x, y = rng.uniform(0, W), rng.uniform(0, 1850)
        c.circle(x, y, rng.uniform(6, 14), fill=WHITE, sw=2, stroke="#c8d8f0")
    c.circle(620, 1560, 110, fill=WHITE, sw=LINE)
    c.circle(620, 1400, 75, fill=WHITE, sw=LINE)
    face(c, 620, 1392, 8, "smile")
    c.path("M620,1406 L680,1420 L620,1418 Z", fill=ORANGE, sw=4)
    c.rect(560, 1460, 120, 26, r=12, fill=RED, sw=5)


def candy_land(c):
    sky(c, "#ffc7e6", "#fff0f8")
    clouds(c, ((220, 300, 1.0), (820, 460, 0.9)), col="#fff8fc")
    c.path(wave(1160, 60, 1.1, 0.4), fill=c.vgrad(["#ffe0f0", "#ffb8dc"]), sw=LINE)
    c.path(wave(1360, 30, 2.0, 1.0), fill=c.vgrad(["#c9f2de", MINT]), sw=LINE)
    for x, y, col in ((160, 1000, PINK), (420, 1080, SKY), (760, 980, YELLOW), (960, 1120, LILAC)):
        c.rect(x - 10, y, 20, 300, r=8, fill=WHITE, sw=5)
        c.circle(x, y, 80, fill=col, sw=LINE)
        c.path("M%s,%s a40,40 0 1 1 40,40 a60,60 0 1 1 -60,-60" % (f(x), f(y)), fill="none", sw=10, stroke=WHITE)
    rng = random.Random(9)
    for i in range(24):
        x, y = rng.uniform(40, W - 40), rng.uniform(1450, 1880)
        col = [RED, SKY, YELLOW, MINT, LILAC][i % 5]
        c.ellipse(x, y, 30, 18, fill=col, sw=4)
        c.poly([(x - 30, y), (x - 50, y - 14), (x - 50, y + 14)], fill=col, sw=4)
        c.poly([(x + 30, y), (x + 50, y - 14), (x + 50, y + 14)], fill=col, sw=4)


def space(c):
    c.rect(0, 0, W, H, fill=c.vgrad(["#120d30", "#2d1f63", "#4b2f80"]), sw=0)
    rng = random.Random(2)
    for i in range(110):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        c.circle(x, y, rng.uniform(2, 6), fill="#fff7cf", sw=0, opacity=rng.uniform(0.5, 1))
    c.circle(240, 420, 150, fill=c.radial("#ffd3a0", CORAL), sw=LINE)
    c.ellipse(240, 420, 250, 50, rot=-15, fill="none", sw=18, stroke=INK)
    c.ellipse(240, 420, 250, 50, rot=-15, fill="none", sw=10, stroke=YELLOW)
    c.circle(860, 860, 90, fill=c.radial(light(SKY, 0.4), "#4aa3e0"), sw=LINE)
    c.ellipse(830, 840, 30, 16, fill=GREEN, sw=0)
    c.path(wave(1460, 40, 1.0, 1.0), fill=c.vgrad(["#cbbcf0", "#9d86d9"]), sw=LINE)
    for x, y, r in ((200, 1600, 60), (640, 1720, 90), (940, 1560, 40)):
        c.ellipse(x, y, r, r * 0.4, fill="#8a72c8", sw=5)


def forest(c):
    sky(c, "#c4ecff", "#f0fbff")
    c.path(wave(1000, 40, 1.2, 0.0), fill="#a8dba0", sw=LINE)
    for x, y, s, col in ((80, 700, 1.1, "#5cb86a"), (330, 760, 0.9, "#72c66e"), (620, 680, 1.2, "#4fa36a"),
                         (900, 740, 1.0, "#66bf6c"), (1060, 800, 0.8, "#5cb86a")):
        c.rect(x - 30 * s, y + 150 * s, 60 * s, 400 * s, r=12, fill=BROWN, sw=LINE)
        c.path(cloud_path(x, y + 80 * s, 300 * s, 340 * s, 6), fill=c.vgrad([light(col, 0.2), dark(col, 0.1)]), sw=LINE)
    c.path(wave(1300, 24, 2.0, 0.6), fill=c.vgrad(["#8fd67a", "#5fb25a"]), sw=LINE)
    rng = random.Random(13)
    for i in range(8):
        x, y = rng.uniform(60, W - 60), rng.uniform(1400, 1860)
        c.rect(x - 10, y - 10, 20, 36, r=8, fill=CREAM, sw=4)
        c.path("M%s,%s a34,30 0 0 1 68,0 z" % (f(x - 34), f(y - 6)), fill=RED, sw=4)
        c.circle(x - 10, y - 22, 5, fill=WHITE, sw=0)
    flowers(c, rng, 1380, 1880, 16, cols=(YELLOW, WHITE, LILAC))


def city(c):
    sky(c, "#ffd8b0", "#fff3e0")
    c.circle(540, 520, 140, fill=c.radial("#fff3a0", ORANGE), sw=LINE)
    cols = [LILAC, SKY, CORAL, MINT, YELLOW, PINK]
    x = -20
    i = 0
    while x < W:
        w = 160 + (i * 37) % 70
        h = 500 + (i * 131) % 380
        c.rect(x, 1300 - h, w, h + 20, r=14, fill=cols[i % len(cols)], sw=LINE)
        for wy in range(int(1300 - h + 50), 1240, 110):
            for wx in range(int(x + 30), int(x + w - 50), 70):
                c.rect(wx, wy, 40, 56, r=8, fill="#fff7c9", sw=4)
        x += w + 10
        i += 1
    c.rect(0, 1300, W, 140, fill="#c9c3d9", sw=LINE)
    c.rect(0, 1430, W, H - 1430, fill="#7c7394", sw=LINE)
    for x in range(40, W, 200):
        c.rect(x, 1640, 110, 24, r=10, fill=WHITE, sw=0)


PLAIN = ["#bfe6ff", "#ffd6ea", "#c9f2de", "#fff1b8", "#e4d8ff", "#ffffff"]

PICTURES = [("meadow", meadow), ("beach", beach), ("night sky", night_sky), ("bedroom", bedroom),
            ("classroom", classroom), ("park", park), ("underwater", underwater), ("snowy day", snowy),
            ("candy land", candy_land), ("space", space), ("forest", forest), ("city", city)]

ANIMATED = [("twinkling night", night_sky, 8, 8), ("bubbly sea", underwater, 12, 10)]


def backgrounds(Item):
    """Entry 0 is the meadow the scene editor opens with."""
    out = []
    hit = (0, 0, W, H)
    for name, draw in PICTURES:
        out.append(Item("C", len(out), name, draw, (W, H), view=(W, H), hit=hit))
    for colour in PLAIN:
        out.append(Item("C", len(out), "plain " + colour, None, (W, H), view=(W, H), hit=hit, colour=colour))
    for name, draw, frames, fps in ANIMATED:
        out.append(Item("C", len(out), name, lambda c, t, n, d=draw: d(c, t, n), (W, H), view=(W, H),
                        frames=frames, fps=fps, hit=hit))
    return out


# -- presets ------------------------------------------------------------------------

def _find(items, name):
    for it in items:
        if it.name == name:
            return it
    raise KeyError(name)


PRESETS = [
    ("birthday party", "bedroom", [("table", 540, 1250, 440), ("cake", 540, 1040, 300), ("balloon", 160, 820, 300),
                                   ("balloon", 930, 760, 280), ("gift", 860, 1480, 260), ("teddy", 210, 1460, 300)]),
    ("picnic", "meadow", [("tree", 200, 980, 520), ("watermelon", 600, 1420, 220), ("apple", 780, 1480, 150),
                          ("strawberry", 440, 1500, 140), ("cupcake", 900, 1400, 180), ("butterfly", 700, 900, 200)]),
    ("beach day", "beach", [("umbrella", 280, 1260, 420), ("beach ball", 740, 1440, 260), ("rubber duck", 900, 1130, 160),
                            ("ice cream", 520, 1540, 200), ("sun", 880, 340, 0)]),
    ("toy room", "bedroom", [("bookshelf", 880, 1160, 420), ("blocks", 260, 1500, 280), ("toy car", 600, 1600, 260),
                             ("teddy", 560, 1300, 300), ("kite", 220, 900, 260), ("lamp", 120, 1230, 260)]),
    ("snow day", "snowy day", [("penguin", 300, 1560, 280), ("gift", 860, 1580, 220), ("star", 860, 300, 200),
                               ("bunny", 880, 1320, 220)]),
    ("space trip", "space", [("rocket", 600, 1000, 440), ("star", 200, 900, 160), ("star", 900, 1300, 120),
                             ("sparkles", 420, 1360, 200)]),
    ("sweet land", "candy land", [("ice cream", 260, 1500, 280), ("lollipop", 540, 1350, 300), ("donut", 820, 1560, 240),
                                  ("cupcake", 560, 1680, 200), ("rainbow", 540, 700, 600)]),
    ("under the sea", "underwater", [("fish", 300, 760, 300), ("fish", 760, 1060, 240), ("turtle", 620, 1500, 320),
                                     ("sparkles", 860, 520, 160)]),
    ("forest friends", "forest", [("fox", 280, 1480, 300), ("owl", 820, 1000, 220), ("mushroom", 820, 1560, 200),
                                  ("bunny", 560, 1600, 240), ("bear", 540, 1320, 0)]),
]


def preset_canvas(p, cats, prefix):
    name, bg, placed = PRESETS[p]
    c = Canvas(W, H, prefix)
    _find(cats["C"], bg).draw(c)
    pool = cats["D"] + cats["E"] + cats["F"]
    for k, (item_name, x, y, size) in enumerate(placed):
        if not size:
            continue
        item = _find(pool, item_name)
        ic = item.canvas("%s-i%d" % (prefix, k))
        if item.frames:
            ic = item.canvas("%s-i%d" % (prefix, k), 0)
        c.add(ic.nested(x - size / 2, y - size / 2, size, size))
    return c


def presets(cats, button_size, tile):
    files = {}
    for p in range(len(PRESETS)):
        # A preset is a template holding one full-canvas picture; the scene editor adds its press handler.
        files["Images/Scene/B/Image_%d.svg" % p] = preset_canvas(p, cats, "q").document(W, H)
        files["Prefab/Theme/Image_%d.json" % p] = {
            "name": "Image_%d" % p,
            "size": [W, H],
            "image": {"picture": "Scene/B/Image_%d" % p, "raycast": True},
        }
        s = button_size
        c = Canvas(s, s, "t")
        inner = preset_canvas(p, cats, "b")
        clip = c.clip('<rect x="12" y="12" width="%d" height="%d" rx="28"/>' % (s - 24, s - 24))
        c.add('<g clip-path="%s"><svg x="12" y="12" width="%d" height="%d" viewBox="0 %d %d %d" preserveAspectRatio="xMidYMid slice">%s</svg></g>'
              % (clip, s - 24, s - 24, H - 1500, W, 1500, inner.inner()))
        c.rect(12, 12, s - 24, s - 24, r=28, fill="none", sw=5, stroke=INK)
        c.path("M44,22 Q120,12 196,22", fill="none", sw=6, stroke=WHITE, opacity=0.6)
        doc = c.document(s, s)
        # The grid reads its buttons by number and counts the presets in the picture set of the same letter.
        files["ClothesButtons/Scene/B/%03d.svg" % p] = doc
        files["ClothesButtons/Scene/B/B/%03d.svg" % p] = doc
    sheet = Canvas(4 * 290 + 40, 2 * ((len(PRESETS) + 3) // 4) * 290 + 120, "s")
    sheet.rect(0, 0, sheet.w, sheet.h, fill="#fbf7ff", sw=0)
    sheet.add('<text x="20" y="56" font-family="Noto Sans" font-weight="bold" font-size="36" fill="%s">Scene B: presets</text>' % INK)
    for p in range(len(PRESETS)):
        x = 20 + (p % 4) * 290
        y = 90 + (p // 4) * 580
        sheet.add(preset_canvas(p, cats, "s%d" % p).nested(x + 10, y, 270, 480))
        sheet.add('<text x="%d" y="%d" font-family="Noto Sans" font-size="20" text-anchor="middle" fill="%s">Image_%d: %s</text>'
                  % (x + 145, y + 515, INK, p, PRESETS[p][0]))
    files["_contact/scene-B.svg"] = sheet.document(int(sheet.w), int(sheet.h))
    return files


def selection_line():
    """A dashed white-and-plum frame; its 48-pixel corners stay whole when it is stretched."""
    c = Canvas(200, 200, "l")
    c.rect(6, 6, 188, 188, r=36, fill="none", sw=10, stroke=WHITE)
    c.rect(6, 6, 188, 188, r=36, fill="none", sw=5, stroke=INK, extra='stroke-dasharray="18 12"')
    return c.document(200, 200)
