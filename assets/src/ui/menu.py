"""Menu, intro and loading art: sky backgrounds, clouds, stars, titles, banners, app icons, the maker's logo."""
import json
import math

from svgkit import (crescent, INK, WHITE, Pic, bubble, circle, cloud, deep as dark, ellipse, f, group, heart_path,
                    light, outlined_text, path, rect, rounded_poly, seeded, star_path, text, write)
from palette import CANDY
import glyphs

SIZES = {}

TITLE_COLOURS = [CANDY["pink"], CANDY["yellow"], CANDY["blue"], CANDY["green"], CANDY["purple"], CANDY["orange"]]

# The app's name in the 14 interface languages, as two lines of the logo.
TITLES = [
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # English
    ("バブル", "ブルーム", "Noto Sans CJK JP", 1.0),     # Japanese
    ("버블", "블룸", "Noto Sans CJK KR", 1.0),          # Korean
    ("泡泡", "花开", "Noto Sans CJK SC", 1.0),          # Simplified Chinese
    ("泡泡", "花開", "Noto Sans CJK TC", 1.0),          # Traditional Chinese
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # French
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # German
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # Spanish
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # Portuguese
    ("Бабл", "Блум", "Noto Sans", 0.66),             # Russian
    ("บับเบิ้ล", "บลูม", "Noto Sans Thai", 0.5),         # Thai
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # Vietnamese
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # Italian
    ("Bubble", "Bloom", "Noto Sans", 0.62),          # Indonesian
]

APPS = [
    ("Pocket Pet Salon", "pet", CANDY["mint"], CANDY["blue"]),
    ("Cake Party Chef", "cake", CANDY["pink"], CANDY["coral"]),
    ("Tiny Town Builder", "house", CANDY["yellow"], CANDY["orange"]),
    ("Dream Closet", "dress", CANDY["lilac"], CANDY["purple"]),
    ("Star Doodle", "doodle", CANDY["sky"], CANDY["purple"]),
]


def _save(out, rel, pic):
    write(out, rel + ".svg", pic.svg())
    SIZES[rel] = (pic.w, pic.h)


# ---- pieces -----------------------------------------------------------------------------------

def sparkle(cx, cy, s, fill=WHITE, opacity=1.0):
    d = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx), f(cy - s), f(cx + s * 0.18), f(cy - s * 0.18), f(cx + s), f(cy),
        f(cx + s * 0.18), f(cy + s * 0.18), f(cx), f(cy + s),
        f(cx - s * 0.18), f(cy + s * 0.18), f(cx - s), f(cy),
        f(cx - s * 0.18), f(cy - s * 0.18), f(cx), f(cy - s)))
    return path(d, fill=fill, opacity=f(opacity) if opacity != 1 else None)


def flower(cx, cy, s, petal, centre=CANDY["yellow"], ow=None):
    ow = s * 0.12 if ow is None else ow
    petals = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        petals.append(circle(cx + math.cos(a) * s * 0.62, cy + math.sin(a) * s * 0.62, s * 0.5))
    return "".join([
        group(petals, fill=INK, stroke=INK, stroke_width=f(ow * 2)),
        group(petals, fill=petal),
        circle(cx, cy, s * 0.42, fill=centre, stroke=INK, stroke_width=f(ow)),
        circle(cx - s * 0.12, cy - s * 0.12, s * 0.12, fill=WHITE, opacity="0.7"),
    ])


def hills(w, h, layers):
    out = []
    for base_y, amp, colour, phase in layers:
        pts = ["M0 %s" % f(h)]
        steps = 24
        for i in range(steps + 1):
            x = w * i / steps
            y = base_y - amp * math.sin(i / steps * math.pi * 2.2 + phase) - amp * 0.4 * math.sin(i / steps * math.pi * 5 + phase * 2)
            pts.append("L%s %s" % (f(x), f(y)))
        pts.append("L%s %s Z" % (f(w), f(h)))
        d = " ".join(pts)
        out.append(path(d, fill=colour, stroke=INK, stroke_width="6", stroke_linejoin="round", stroke_opacity="0.55"))
    return "".join(out)


def cute_face(cx, cy, s, blush=CANDY["pink"]):
    return "".join([
        ellipse(cx - s * 0.38, cy, s * 0.09, s * 0.12, fill=INK),
        ellipse(cx + s * 0.38, cy, s * 0.09, s * 0.12, fill=INK),
        circle(cx - s * 0.35, cy - s * 0.04, s * 0.035, fill=WHITE),
        circle(cx + s * 0.41, cy - s * 0.04, s * 0.035, fill=WHITE),
        path("M%s %s Q%s %s %s %s" % (f(cx - s * 0.14), f(cy + s * 0.16), f(cx), f(cy + s * 0.3), f(cx + s * 0.14), f(cy + s * 0.16)),
             fill="none", stroke=INK, stroke_width=f(s * 0.06), stroke_linecap="round"),
        ellipse(cx - s * 0.6, cy + s * 0.2, s * 0.13, s * 0.08, fill=blush, opacity="0.7"),
        ellipse(cx + s * 0.6, cy + s * 0.2, s * 0.13, s * 0.08, fill=blush, opacity="0.7"),
    ])


def lark(cx, cy, s):
    """The maker's mascot: a round little lark with a crest, about 2s wide."""
    body = CANDY["yellow"]
    ow = s * 0.06
    parts = [
        # crest and tail behind the body
        path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s" % (
            f(cx - s * 0.15), f(cy - s * 0.85), f(cx - s * 0.25), f(cy - s * 1.35), f(cx + s * 0.05), f(cy - s * 1.25),
            f(cx + s * 0.1), f(cy - s * 1.5), f(cx + s * 0.35), f(cy - s * 1.2),
            f(cx + s * 0.3), f(cy - s * 0.95), f(cx + s * 0.2), f(cy - s * 0.85)),
            fill=CANDY["orange"], stroke=INK, stroke_width=f(ow), stroke_linejoin="round"),
        path("M%s %s L%s %s L%s %s L%s %s Z" % (f(cx - s * 0.8), f(cy + s * 0.1), f(cx - s * 1.35), f(cy - s * 0.15),
                                                f(cx - s * 1.25), f(cy + s * 0.25), f(cx - s * 0.75), f(cy + s * 0.45)),
             fill=CANDY["orange"], stroke=INK, stroke_width=f(ow), stroke_linejoin="round"),
        circle(cx, cy, s, fill=body, stroke=INK, stroke_width=f(ow)),
        ellipse(cx + s * 0.12, cy + s * 0.38, s * 0.6, s * 0.48, fill=light(body, 0.6)),
        ellipse(cx - s * 0.3, cy - s * 0.5, s * 0.35, s * 0.16, fill=WHITE, opacity="0.55"),
        # wing
        path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx - s * 0.55), f(cy + s * 0.05), f(cx - s * 0.2), f(cy + s * 0.75),
                                                     f(cx + s * 0.25), f(cy + s * 0.3), f(cx - s * 0.1), f(cy - s * 0.1),
                                                     f(cx - s * 0.55), f(cy + s * 0.05)),
             fill=CANDY["orange"], stroke=INK, stroke_width=f(ow), stroke_linejoin="round"),
        # beak
        path(rounded_poly([(cx + s * 0.85, cy - s * 0.22), (cx + s * 1.3, cy - s * 0.05), (cx + s * 0.85, cy + s * 0.12)], s * 0.05),
             fill=CANDY["coral"], stroke=INK, stroke_width=f(ow), stroke_linejoin="round"),
        ellipse(cx + s * 0.5, cy - s * 0.25, s * 0.1, s * 0.14, fill=INK),
        circle(cx + s * 0.53, cy - s * 0.3, s * 0.04, fill=WHITE),
        ellipse(cx + s * 0.55, cy + s * 0.08, s * 0.14, s * 0.08, fill=CANDY["pink"], opacity="0.8"),
    ]
    return "".join(parts)


def logo(cx, cy, s):
    """The Larkvane mark: the lark in a bubble beside its name; s = 1 is 700 x 300."""
    return group([
        circle(135, 150, 118, fill=light(CANDY["sky"], 0.55), stroke=INK, stroke_width="6"),
        path("M60 112 A84 84 0 0 1 106 62", fill="none", stroke=WHITE, stroke_width="12", stroke_linecap="round"),
        lark(130, 172, 64),
        outlined_text(478, 175, "Larkvane", 86, CANDY["coral"], width=20),
        text(478, 232, "GAMES FOR LITTLE DREAMERS", 22, fill=INK, letter_spacing="2", opacity="0.75"),
        sparkle(612, 70, 22, fill=CANDY["yellow"]),
        sparkle(652, 108, 12, fill=CANDY["pink"]),
    ], transform="translate(%s %s) scale(%s) translate(-350 -150)" % (f(cx), f(cy), f(s)))


def sky(p, w, h, top, bottom, name, bubbles=14, clouds=4, sun=True):
    rnd = seeded(name)
    out = [rect(0, 0, w, h, 0, fill=p.linear([(0, top), (1, bottom)]))]
    if sun:
        out.append(circle(w * 0.82, h * 0.1, 260, fill=p.radial([(0, "#fff7c9", 0.95), (0.5, "#fff2a8", 0.5), (1, "#fff2a8", 0)])))
    # The clouds are faded as one layer: faded one by one, each would show the outline of the
    # cloud behind it through its body.
    puffs = [cloud(rnd.uniform(0.1, 0.9) * w, h * (0.08 + 0.16 * i) + rnd.uniform(-30, 30), rnd.uniform(70, 110))
             for i in range(clouds)]
    if puffs:
        out.append(group(puffs, opacity="0.9"))
    for i in range(bubbles):
        out.append(bubble(p, rnd.uniform(0.05, 0.95) * w, rnd.uniform(0.05, 0.7) * h, rnd.uniform(24, 70),
                          tint=rnd.choice([CANDY["sky"], CANDY["pink"], CANDY["lilac"], CANDY["mint"]])))
    return "".join(out)


# ---- menu ---------------------------------------------------------------------------------------

def background():
    w, h = 1080, 1920
    p = Pic(w, h)
    # No clouds in the sky itself: the title and the drifting decoration bring their own, and
    # clouds under them would show at their edges.
    p.add(sky(p, w, h, "#7ccfff", "#ffd9ef", "main-bg", bubbles=16, clouds=0))
    p.add(hills(w, h, [(1500, 60, "#b9efc9", 0.4), (1640, 50, "#8fe0a6", 2.0), (1780, 40, "#6fd08c", 4.1)]))
    rnd = seeded("main-flowers")
    for i in range(14):
        x = rnd.uniform(40, w - 40)
        y = rnd.uniform(1700, 1880)
        p.add(flower(x, y, rnd.uniform(14, 24), rnd.choice([CANDY["pink"], WHITE, CANDY["yellow"], CANDY["lilac"]]),
                     centre=CANDY["orange"]))
    return p


def stock():
    w, h = 1000, 520
    p = Pic(w, h)
    parts = [cloud(330, 300, 120), cloud(640, 250, 150), cloud(840, 360, 80)]
    for (x, y, r, t) in [(140, 150, 56, CANDY["pink"]), (250, 70, 30, CANDY["lilac"]), (480, 110, 40, CANDY["sky"]),
                         (900, 150, 50, CANDY["mint"]), (770, 80, 26, CANDY["pink"]), (120, 400, 36, CANDY["sky"]),
                         (560, 430, 30, CANDY["lilac"])]:
        parts.append(bubble(p, x, y, r, tint=t))
    parts += [sparkle(400, 60, 22, fill=CANDY["yellow"]), sparkle(960, 260, 18, fill=WHITE), sparkle(60, 260, 16, fill=CANDY["yellow"])]
    # Opaque: faded clouds showed each other's outlines and the sky's bubbles through them.
    p.add(group(parts))
    return p


def star(size, colour, face):
    p = Pic(size, size, view=(0, 0, 110, 110))
    body = p.radial([(0, light(colour, 0.6)), (0.7, colour), (1, dark(colour, 0.1))], cx=0.4, cy=0.35, r=0.7)
    d = star_path(55, 58, 50, 26, round_=8)
    p.add(path(d, fill=INK, transform="translate(0 3)", opacity="0.25"),
          path(d, fill=body, stroke=INK, stroke_width="6", stroke_linejoin="round"),
          ellipse(42, 40, 9, 5, fill=WHITE, opacity="0.75", transform="rotate(-30 42 40)"))
    if face:
        p.add(cute_face(55, 62, 24))
    return p


def title(i):
    line1, line2, family, factor = TITLES[i]
    w, h = 960, 420
    p = Pic(w, h)
    # A cloud behind the letters, opaque: a see-through one showed the outlines of the clouds
    # behind it through its body.
    puff = [circle(480, 220, 190), circle(260, 250, 150), circle(700, 250, 150), rect(140, 200, 680, 170, 85)]
    p.add(group(puff, fill=INK, stroke=INK, stroke_width="10", opacity="0.3"),
          group(puff, fill="#fbf8ff"))
    longest = max(len(line1), len(line2))
    size = min(170, 780 / (longest * factor))
    thai = family == "Noto Sans Thai"
    y1 = 185 if not thai else 190
    y2 = y1 + size * 1.02
    for line, y, offset in ((line1, y1, 0), (line2, y2, 3)):
        x = 480
        p.add(outlined_text(x, y, line, size, WHITE, family=family, width=size * 0.26))
        # per-letter candy colours over the white, sharing the outline's layout
        spans = "".join('<tspan fill="%s">%s</tspan>' % (TITLE_COLOURS[(k + offset) % len(TITLE_COLOURS)], ch)
                        for k, ch in enumerate(line))
        if thai:
            # Thai marks combine with their letters, so one colour per line keeps them joined.
            spans = '<tspan fill="%s">%s</tspan>' % (TITLE_COLOURS[offset], line)
        p.add('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="bold" text-anchor="middle">%s</text>'
              % (f(x), f(y), family, f(size), spans))
        p.add('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="bold" text-anchor="middle" '
              'fill="%s" opacity="0.35" clip-path="%s">%s</text>'
              % (f(x), f(y), family, f(size), WHITE, p.clip(rect(0, y - size * 0.72, w, size * 0.22)), _esc(line)))
    p.add(flower(90, 110, 44, CANDY["pink"]), flower(880, 330, 36, CANDY["lilac"]),
          bubble(p, 880, 90, 40, tint=CANDY["sky"]), bubble(p, 70, 330, 28, tint=CANDY["mint"]),
          sparkle(810, 60, 20, fill=CANDY["yellow"]), sparkle(150, 380, 16, fill=CANDY["yellow"]))
    return p


def _esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;")


# ---- promoted apps ----------------------------------------------------------------------------------

def emblem(kind, cx, cy, s):
    """A picture for a promoted app, about 1.6 s across."""
    ow = s * 0.07
    if kind == "pet":
        ear = CANDY["orange"]
        return "".join([
            ellipse(cx - s * 0.62, cy - s * 0.2, s * 0.28, s * 0.5, fill=ear, stroke=INK, stroke_width=f(ow), transform="rotate(20 %s %s)" % (f(cx - s * 0.62), f(cy - s * 0.2))),
            ellipse(cx + s * 0.62, cy - s * 0.2, s * 0.28, s * 0.5, fill=ear, stroke=INK, stroke_width=f(ow), transform="rotate(-20 %s %s)" % (f(cx + s * 0.62), f(cy - s * 0.2))),
            circle(cx, cy, s * 0.66, fill="#fff1dc", stroke=INK, stroke_width=f(ow)),
            ellipse(cx, cy + s * 0.26, s * 0.32, s * 0.22, fill=WHITE, stroke=INK, stroke_width=f(ow * 0.6)),
            ellipse(cx, cy + s * 0.14, s * 0.12, s * 0.08, fill=INK),
            cute_face(cx, cy - s * 0.05, s * 0.55),
            path(heart_path(cx + s * 0.45, cy - s * 0.62, s * 0.2), fill=CANDY["pink"], stroke=INK, stroke_width=f(ow * 0.7)),
        ])
    if kind == "cake":
        return "".join([
            rect(cx - s * 0.7, cy - s * 0.05, s * 1.4, s * 0.7, s * 0.14, fill="#ffe6f1", stroke=INK, stroke_width=f(ow)),
            path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s V%s H%s Z" % (
                f(cx - s * 0.7), f(cy + s * 0.1), f(cx - s * 0.52), f(cy + s * 0.32), f(cx - s * 0.35), f(cy + s * 0.1),
                f(cx - s * 0.17), f(cy + s * 0.32), f(cx), f(cy + s * 0.1), f(cx + s * 0.17), f(cy + s * 0.32), f(cx + s * 0.35), f(cy + s * 0.1),
                f(cx + s * 0.52), f(cy + s * 0.32), f(cx + s * 0.7), f(cy + s * 0.1), f(cy - s * 0.05), f(cx - s * 0.7)),
                fill=CANDY["pink"], stroke=INK, stroke_width=f(ow * 0.8), stroke_linejoin="round"),
            rect(cx - s * 0.5, cy - s * 0.45, s * 1.0, s * 0.45, s * 0.12, fill="#fff6e0", stroke=INK, stroke_width=f(ow)),
            rect(cx - s * 0.06, cy - s * 0.8, s * 0.12, s * 0.36, s * 0.05, fill=CANDY["sky"], stroke=INK, stroke_width=f(ow * 0.8)),
            path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx), f(cy - s * 1.05), f(cx + s * 0.14), f(cy - s * 0.9), f(cx), f(cy - s * 0.8),
                                                         f(cx - s * 0.14), f(cy - s * 0.9), f(cx), f(cy - s * 1.05)),
                 fill=CANDY["yellow"], stroke=INK, stroke_width=f(ow * 0.6)),
            circle(cx - s * 0.3, cy - s * 0.55, s * 0.1, fill="#ff5d7a", stroke=INK, stroke_width=f(ow * 0.6)),
            circle(cx + s * 0.32, cy - s * 0.55, s * 0.1, fill="#ff5d7a", stroke=INK, stroke_width=f(ow * 0.6)),
            cute_face(cx, cy + s * 0.4, s * 0.4),
        ])
    if kind == "house":
        return "".join([
            rect(cx - s * 0.6, cy - s * 0.2, s * 1.2, s * 0.85, s * 0.1, fill="#fff6e6", stroke=INK, stroke_width=f(ow)),
            path(rounded_poly([(cx - s * 0.8, cy - s * 0.1), (cx, cy - s * 0.85), (cx + s * 0.8, cy - s * 0.1)], s * 0.1),
                 fill=CANDY["coral"], stroke=INK, stroke_width=f(ow), stroke_linejoin="round"),
            rect(cx - s * 0.16, cy + s * 0.2, s * 0.32, s * 0.45, s * 0.14, fill=CANDY["sky"], stroke=INK, stroke_width=f(ow * 0.8)),
            rect(cx - s * 0.5, cy - s * 0.05, s * 0.24, s * 0.22, s * 0.05, fill=CANDY["yellow"], stroke=INK, stroke_width=f(ow * 0.7)),
            rect(cx + s * 0.26, cy - s * 0.05, s * 0.24, s * 0.22, s * 0.05, fill=CANDY["yellow"], stroke=INK, stroke_width=f(ow * 0.7)),
            circle(cx, cy - s * 0.38, s * 0.11, fill=WHITE, stroke=INK, stroke_width=f(ow * 0.6)),
        ])
    if kind == "dress":
        return "".join([
            path("M%s %s Q%s %s %s %s" % (f(cx - s * 0.5), f(cy - s * 0.55), f(cx), f(cy - s * 0.8), f(cx + s * 0.5), f(cy - s * 0.55)),
                 fill="none", stroke=INK, stroke_width=f(ow * 1.2), stroke_linecap="round"),
            path("M%s %s Q%s %s %s %s" % (f(cx), f(cy - s * 0.72), f(cx - s * 0.02), f(cy - s * 1.0), f(cx + s * 0.16), f(cy - s * 0.98)),
                 fill="none", stroke=INK, stroke_width=f(ow * 1.2), stroke_linecap="round"),
            path("M%s %s L%s %s L%s %s Q%s %s %s %s L%s %s L%s %s Z" % (
                f(cx - s * 0.22), f(cy - s * 0.55), f(cx - s * 0.3), f(cy - s * 0.05), f(cx - s * 0.75), f(cy + s * 0.75),
                f(cx), f(cy + s * 0.9), f(cx + s * 0.75), f(cy + s * 0.75), f(cx + s * 0.3), f(cy - s * 0.05), f(cx + s * 0.22), f(cy - s * 0.55)),
                fill=CANDY["pink"], stroke=INK, stroke_width=f(ow), stroke_linejoin="round"),
            path("M%s %s H%s" % (f(cx - s * 0.3), f(cy - s * 0.05), f(cx + s * 0.3)), stroke=INK, stroke_width=f(ow * 0.8)),
            path(heart_path(cx, cy + s * 0.35, s * 0.16), fill=WHITE, opacity="0.9"),
            sparkle(cx + s * 0.7, cy - s * 0.3, s * 0.18, fill=CANDY["yellow"]),
        ])
    # doodle: a star and a pencil
    return "".join([
        path(star_path(cx - s * 0.15, cy - s * 0.05, s * 0.7, s * 0.34, round_=s * 0.08), fill=CANDY["yellow"], stroke=INK,
             stroke_width=f(ow), stroke_linejoin="round"),
        cute_face(cx - s * 0.15, cy + s * 0.02, s * 0.3),
        group([rect(-s * 0.1, -s * 0.55, s * 0.2, s * 0.9, s * 0.04, fill=CANDY["coral"], stroke=INK, stroke_width=f(ow * 0.8)),
               path("M%s %s L0 %s L%s %s Z" % (f(-s * 0.1), f(s * 0.35), f(s * 0.55), f(s * 0.1), f(s * 0.35)), fill="#ffe2b8", stroke=INK,
                    stroke_width=f(ow * 0.8), stroke_linejoin="round"),
               rect(-s * 0.1, -s * 0.62, s * 0.2, s * 0.14, s * 0.05, fill=CANDY["pink"], stroke=INK, stroke_width=f(ow * 0.8))],
              transform="translate(%s %s) rotate(35)" % (f(cx + s * 0.55), f(cy + s * 0.2))),
    ])


def app_icon(i):
    _, kind, c1, c2 = APPS[i]
    p = Pic(240, 240)
    grad = p.linear([(0, light(c1, 0.35)), (1, c2)])
    p.add(rect(10, 16, 220, 218, 54, fill=INK, opacity="0.2"),
          rect(10, 8, 220, 220, 54, fill=grad, stroke=INK, stroke_width="6"),
          rect(40, 18, 160, 26, 13, fill=WHITE, opacity="0.4"),
          emblem(kind, 120, 124, 78))
    return p


def banner(i):
    name, kind, c1, c2 = APPS[i]
    w, h = 940, 230
    p = Pic(w, h)
    grad = p.linear([(0, light(c1, 0.2)), (1, light(c2, 0.1))], x2=1, y2=0.3)
    p.add(rect(8, 18, 924, 204, 60, fill=INK, opacity="0.2"),
          rect(8, 8, 924, 204, 60, fill=grad, stroke=INK, stroke_width="6"))
    rnd = seeded("banner" + name)
    for _ in range(8):
        p.add(circle(rnd.uniform(240, 900), rnd.uniform(30, 190), rnd.uniform(8, 26), fill=WHITE, opacity="0.3"))
    p.add(rect(36, 24, 172, 172, 44, fill=WHITE, stroke=INK, stroke_width="5"),
          emblem(kind, 122, 112, 58))
    size = 60 if len(name) <= 13 else 54
    p.add(outlined_text(520, 118, name, size, WHITE, width=14),
          text(520, 170, "NEW!  Tap to play", 30, fill=INK, opacity="0.8"))
    p.add(circle(860, 110, 46, fill=CANDY["yellow"], stroke=INK, stroke_width="5"),
          glyphs.placed(glyphs.GLYPHS["Play"], 828, 78, 64))
    return p


# ---- intro --------------------------------------------------------------------------------------------

INTRO_FRAMES = 30


def _ease_out_back(t):
    c1 = 1.70158
    c3 = c1 + 1
    return 1 + c3 * (t - 1) ** 3 + c1 * (t - 1) ** 2


def intro_frame(k):
    w = h = 1080
    p = Pic(w, h)
    # No backdrop of its own: the frames are transparent around the logo, so the intro screen's
    # colour shows all round it.
    rnd = seeded("intro")
    starts = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(330, 500), rnd.uniform(34, 72),
               rnd.choice([CANDY["sky"], CANDY["pink"], CANDY["lilac"], CANDY["mint"]])) for _ in range(12)]
    gather_end, pop = 12, 14
    if k < pop:
        t = min(1.0, k / gather_end)
        e = t * t * (3 - 2 * t)
        for a, dist, r, tint in starts:
            d = dist * (1 - e) + 60 * e
            aa = a + e * 1.2
            p.add(bubble(p, 540 + math.cos(aa) * d, 500 + math.sin(aa) * d, r * (1 - 0.4 * e), tint=tint))
        if k >= gather_end - 2:
            grow = (k - (gather_end - 2)) / (pop - (gather_end - 2))
            p.add(bubble(p, 540, 500, 80 + 180 * grow, tint=CANDY["sky"]))
    else:
        t = min(1.0, (k - pop) / 8.0)
        scale = 0.25 + 0.75 * _ease_out_back(t)
        if k - pop < 5:
            burst = (k - pop) / 5.0
            for i in range(10):
                a = i * math.pi / 5
                r = 200 + 260 * burst
                p.add(sparkle(540 + math.cos(a) * r, 500 + math.sin(a) * r, 34 * (1 - burst) + 8,
                              fill=[CANDY["yellow"], CANDY["pink"], WHITE][i % 3], opacity=1 - burst * 0.7))
                p.add(circle(540 + math.cos(a + 0.3) * r * 0.8, 500 + math.sin(a + 0.3) * r * 0.8, 14 * (1 - burst) + 3,
                             fill=CANDY["sky"], opacity=f(1 - burst)))
        p.add(group([circle(0, 0, 250, fill=light(CANDY["sky"], 0.6), stroke=INK, stroke_width="8"),
                     path("M-170 -60 A180 180 0 0 1 -60 -175", fill="none", stroke=WHITE, stroke_width="20", stroke_linecap="round"),
                     lark(0, 30, 140)],
                    transform="translate(540 480) scale(%s)" % f(scale)))
        word_t = max(0.0, min(1.0, (k - pop - 3) / 6.0))
        if word_t > 0:
            p.add(group([outlined_text(540, 880, "Larkvane", 150, CANDY["coral"], width=30)],
                        opacity=f(word_t), transform="translate(0 %s)" % f(40 * (1 - _ease_out_back(word_t)))))
        if k >= pop + 8:
            twinkle = (k - pop - 8) % 4
            for (x, y, s) in [(300, 260, 30), (800, 300, 24), (820, 700, 20), (260, 680, 18)]:
                p.add(sparkle(x, y, s * (0.7 + 0.1 * twinkle), fill=CANDY["yellow"]))
    return p


# ---- the desktop icon --------------------------------------------------------------------------------

DESKTOP_ICON_SIZES = (32, 48, 64, 128, 192, 256, 512)


def desktop_icon(size):
    """The app's icon: a flower blooming in a soap bubble on a sky tile, drawn on a 512 box."""
    p = Pic(size, size, view=(0, 0, 512, 512))
    p.add(rect(16, 16, 480, 480, 110, fill=p.linear([(0, "#7ccfff"), (1, "#ffc7e6")]), stroke=INK, stroke_width="14"))
    p.add(ellipse(190, 120, 90, 34, fill=WHITE, opacity="0.45"))
    p.add(bubble(p, 256, 262, 176, tint=CANDY["sky"]))
    p.add(flower(256, 272, 92, CANDY["pink"], ow=10))
    p.add(sparkle(396, 118, 34, fill=CANDY["yellow"]), sparkle(120, 400, 24, fill=WHITE))
    return p


# ---- loading ----------------------------------------------------------------------------------------

def loading_background(mood):
    w, h = 1080, 1920
    p = Pic(w, h)
    if mood == "Scene":
        p.add(sky(p, w, h, "#86d8ff", "#fff1b8", "load-scene", bubbles=10, clouds=5))
        p.add(hills(w, h, [(1560, 70, "#c4f0b0", 1.0), (1720, 50, "#9be39a", 3.0)]))
        rnd = seeded("load-scene-flowers")
        for _ in range(18):
            p.add(flower(rnd.uniform(30, w - 30), rnd.uniform(1680, 1890), rnd.uniform(14, 26),
                         rnd.choice([CANDY["pink"], CANDY["yellow"], WHITE, CANDY["coral"]]), centre=CANDY["orange"]))
    elif mood == "Avatar":
        p.add(rect(0, 0, w, h, 0, fill=p.linear([(0, "#ffc7e6"), (1, "#dcc8ff")])))
        rnd = seeded("load-avatar")
        for row in range(13):
            for col in range(7):
                x = col * 170 + (85 if row % 2 else 0)
                y = row * 160 + 40
                p.add(circle(x, y, 22, fill=WHITE, opacity="0.35"))
        # The editor's figure stands in the middle of the upper screen; hearts behind it would
        # read as part of the outfit (a bow on the head, a buckle on a shoe), so none falls there.
        hearts = []
        while len(hearts) < 12:
            x, y = rnd.uniform(60, w - 60), rnd.uniform(80, h - 80)
            if not (170 < x < 910 and 230 < y < 1290):
                hearts.append((x, y))
        for x, y in hearts:
            p.add(path(heart_path(x, y, rnd.uniform(18, 40)),
                       fill=rnd.choice([CANDY["pink"], WHITE, CANDY["coral"]]), stroke=INK, stroke_width="4", stroke_opacity="0.4",
                       opacity="0.85"))
        for _ in range(16):
            p.add(sparkle(rnd.uniform(40, w - 40), rnd.uniform(40, h - 40), rnd.uniform(12, 28), fill=WHITE, opacity=0.9))
        # a curtain of ribbons along the top, like a dressing room
        for i in range(9):
            x = i * 135
            p.add(path("M%s 0 Q%s 110 %s 0 Z" % (f(x - 10), f(x + 67), f(x + 145)), fill=light(CANDY["purple"], 0.2 if i % 2 else 0.4),
                       stroke=INK, stroke_width="5", stroke_opacity="0.5"))
    else:
        p.add(rect(0, 0, w, h, 0, fill=p.linear([(0, "#3f2d73"), (0.6, "#8d5fc8"), (1, "#ffb0d0")])))
        rnd = seeded("load-studio")
        for _ in range(60):
            p.add(circle(rnd.uniform(0, w), rnd.uniform(0, 1300), rnd.uniform(2, 6), fill=WHITE, opacity=f(rnd.uniform(0.4, 0.9))))
        for _ in range(10):
            p.add(sparkle(rnd.uniform(40, w - 40), rnd.uniform(40, 1200), rnd.uniform(14, 30), fill=CANDY["yellow"]))
        # The moon is a crescent of its own: a disc painted over it in one sky colour would show
        # against the sky's gradient.
        p.add(path(crescent(860, 260, 110, 56, -34), fill="#fff4c2", stroke=INK, stroke_width="6",
                   stroke_opacity="0.5"))
        # a film strip winding across the lower sky
        strip = "M-40 1420 C260 1300 520 1560 820 1440 S1140 1360 1140 1360"
        p.add(path(strip, fill="none", stroke=INK, stroke_width="150", stroke_opacity="0.9"),
              path(strip, fill="none", stroke="#2c2040", stroke_width="130"),
              path(strip, fill="none", stroke=WHITE, stroke_width="14", stroke_dasharray="26 30", transform="translate(0 -48)", opacity="0.8"),
              path(strip, fill="none", stroke=WHITE, stroke_width="14", stroke_dasharray="26 30", transform="translate(0 48)", opacity="0.8"))
        p.add(hills(w, h, [(1780, 40, "#ffc9de", 0.5)]))
    return p



def loading_item(kind):
    p = Pic(360, 360)
    p.add(ellipse(180, 320, 120, 18, fill=INK, opacity="0.15"))
    if kind == 1:   # paint palette
        d = ("M180 60 C290 60 330 140 320 200 C312 250 270 240 250 260 C230 282 262 318 200 320 "
             "C110 324 40 270 40 190 C40 110 100 60 180 60 Z")
        p.add(path(d, fill="#ffe3b8", stroke=INK, stroke_width="8", stroke_linejoin="round"),
              ellipse(170, 250, 28, 22, fill="#f0c68c", stroke=INK, stroke_width="5"))
        for (x, y, c) in [(110, 140, CANDY["pink"]), (175, 110, CANDY["yellow"]), (245, 140, CANDY["blue"]),
                          (95, 215, CANDY["green"]), (270, 200, CANDY["purple"])]:
            p.add(circle(x, y, 26, fill=c, stroke=INK, stroke_width="5"), circle(x - 8, y - 8, 7, fill=WHITE, opacity="0.7"))
        p.add(group([rect(-10, -120, 20, 150, 8, fill=CANDY["coral"], stroke=INK, stroke_width="5"),
                     rect(-12, 20, 24, 22, 4, fill="#d0d0e0", stroke=INK, stroke_width="5"),
                     path("M-12 42 Q0 90 12 42 Z", fill=CANDY["blue"], stroke=INK, stroke_width="5", stroke_linejoin="round")],
                    transform="translate(285 250) rotate(-35)"))
    elif kind == 2:  # t-shirt on a hanger
        p.add(path("M180 46 Q180 24 198 26 Q214 30 206 48 Q198 60 180 70", fill="none", stroke=INK, stroke_width="9", stroke_linecap="round"),
              path("M60 120 L180 66 L300 120", fill="none", stroke=INK, stroke_width="12", stroke_linecap="round", stroke_linejoin="round"),
              path("M180 66 L60 120", fill="none", stroke="#c9a57a", stroke_width="5", stroke_linecap="round"))
        shirt = rounded_poly([(120, 110), (150, 100), (210, 100), (240, 110), (310, 160), (280, 205), (250, 185),
                              (250, 300), (110, 300), (110, 185), (80, 205), (50, 160)], 10)
        p.add(path(shirt, fill=CANDY["sky"], stroke=INK, stroke_width="8", stroke_linejoin="round"),
              path("M150 100 Q180 135 210 100", fill="none", stroke=INK, stroke_width="6"),
              path(star_path(180, 205, 40, 19, round_=5), fill=CANDY["yellow"], stroke=INK, stroke_width="5", stroke_linejoin="round"),
              rect(115, 278, 130, 12, 6, fill=dark(CANDY["sky"], 0.15)))
    else:           # film clapper
        p.add(group([rect(0, 0, 250, 44, 10, fill=WHITE, stroke=INK, stroke_width="8")] +
                    [path("M%d 4 L%d 4 L%d 40 L%d 40 Z" % (20 + 50 * i, 44 + 50 * i, 24 + 50 * i, 0 + 50 * i), fill=INK) for i in range(5)],
                    transform="translate(60 110) rotate(-14)"),
              rect(60, 150, 250, 160, 22, fill="#3f3356", stroke=INK, stroke_width="8"),
              rect(60, 150, 250, 40, 10, fill=WHITE, stroke=INK, stroke_width="8"))
        for i in range(5):
            p.add(path("M%d 154 L%d 154 L%d 186 L%d 186 Z" % (80 + 50 * i, 104 + 50 * i, 84 + 50 * i, 60 + 50 * i), fill=INK))
        p.add(circle(60, 130, 12, fill=CANDY["yellow"], stroke=INK, stroke_width="5"),
              path(star_path(185, 250, 42, 20, round_=5), fill=CANDY["yellow"], stroke=INK, stroke_width="5", stroke_linejoin="round"),
              sparkle(290, 90, 20, fill=CANDY["pink"]))
    return p


def write_all(out):
    _save(out, "Images/Main/Background", background())
    _save(out, "Images/Main/Stock", stock())
    _save(out, "Images/Main/STAR_L", star(110, CANDY["yellow"], True))
    _save(out, "Images/Main/STAR_M", star(80, light(CANDY["pink"], 0.1), False))
    _save(out, "Images/Main/STAR_S", star(56, CANDY["sky"], False))
    for i in range(len(TITLES)):
        _save(out, "Images/Main/Title_%d" % i, title(i))
    for i in range(len(APPS)):
        _save(out, "Images/Main/Banner%d" % (i + 1), banner(i))
        _save(out, "Images/Main/AppIcon%d" % (i + 1), app_icon(i))
    lg = Pic(700, 300)
    lg.add(logo(350, 150, 1.0))
    _save(out, "Images/Main/Logo_Larkvane", lg)
    for k in range(INTRO_FRAMES):
        write(out, "ImagesAni/Intro/Logo/%d.svg" % k, intro_frame(k).svg())
    write(out, "ImagesAni/Intro/Logo/anim.json", json.dumps({"fps": 12, "loop": False}) + "\n")
    SIZES["ImagesAni/Intro/Logo"] = (1080, 1080)
    for mood in ("Scene", "Avatar", "Studio"):
        _save(out, "Images/Loading/" + mood, loading_background(mood))
    # The desktop's icon of the app in the icon theme's sizes; installed beside the desktop
    # entry, not read by the app itself. The web page's manifest takes the 192 and 512 ones.
    for size in DESKTOP_ICON_SIZES:
        _save(out, "Desktop/bubblebloom-%d" % size, desktop_icon(size))
    for i in (1, 2, 3):
        _save(out, "Images/Loading/Item%d" % i, loading_item(i))

