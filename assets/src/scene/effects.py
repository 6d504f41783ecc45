"""Cartoon effects: comic bursts with a word, hearts, sparkles and the little
marks that show how someone feels.
"""

import math
import random

from svgkit import (INK, WHITE, light, dark, f, candy_heart_path as heart_path, round_star_path, burst_points,
                    cloud_path, pts)
from palette import SKY, MINT, PINK, YELLOW, LILAC, CORAL, ORANGE, GREEN, RED, CREAM, GREY


def burst(word, inner, outer, seed, spikes=12, size=24, tilt=-8):
    def draw(c):
        rng = random.Random(seed)
        c.poly(burst_points(50, 50, 48, 32, spikes, 0.22, rng), fill=c.shade(outer), sw=3)
        rng = random.Random(seed + 1)
        c.poly(burst_points(50, 50, 38, 26, spikes, 0.18, rng), fill=c.shade(inner), sw=2.4)
        c.open("rotate(%d 50 50)" % tilt)
        c.text(50, 50 + size * 0.36, word, size, WHITE, sw=size * 0.22)
        c.close()
    return draw


def heart(c):
    c.path(heart_path(50, 52, 40), fill=c.shade(RED), sw=3.2)
    c.gloss(32, 34, 8, 5, rot=-35)
    c.circle(70, 30, 3, fill=WHITE, sw=0, opacity=0.8)


def hearts(c):
    for x, y, s, col, rot in ((30, 62, 20, PINK, -14), (68, 40, 24, RED, 10), (70, 80, 12, CORAL, 18)):
        c.open("rotate(%d %s %s)" % (rot, f(x), f(y)))
        c.path(heart_path(x, y, s), fill=c.shade(col), sw=2.8)
        c.gloss(x - s * 0.45, y - s * 0.45, s * 0.2, s * 0.12, rot=-35)
        c.close()


def sparkle(c, x, y, r, col):
    c.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y - r), f(x + r * 0.18), f(y - r * 0.18), f(x + r), f(y),
        f(x + r * 0.18), f(y + r * 0.18), f(x), f(y + r),
        f(x - r * 0.18), f(y + r * 0.18), f(x - r), f(y),
        f(x - r * 0.18), f(y - r * 0.18), f(x), f(y - r)), fill=col, sw=2.4)


def sparkles(c):
    sparkle(c, 42, 46, 30, YELLOW)
    sparkle(c, 76, 24, 14, SKY)
    sparkle(c, 74, 74, 16, PINK)
    sparkle(c, 18, 80, 10, MINT)
    c.circle(40, 38, 3, fill=WHITE, sw=0, opacity=0.8)


def notes(c):
    c.path("M28,70 L28,28 L70,18 L70,60", fill="none", sw=5, stroke=INK)
    c.path("M28,28 L70,18 L70,28 L28,38 Z", fill=INK, sw=2)
    c.ellipse(22, 72, 10, 7.5, rot=-20, fill=c.shade(LILAC), sw=3)
    c.ellipse(64, 62, 10, 7.5, rot=-20, fill=c.shade(SKY), sw=3)
    c.path("M86,50 L86,82", fill="none", sw=4)
    c.path("M86,50 Q96,56 94,66", fill="none", sw=3.4)
    c.ellipse(81, 84, 7, 5.5, rot=-20, fill=c.shade(PINK), sw=2.6)


def exclaim(c):
    c.path("M38,10 Q50,4 62,10 L56,62 Q50,66 44,62 Z", fill=c.shade(RED), sw=3)
    c.circle(50, 82, 9, fill=c.shade(RED), sw=3)
    c.gloss(45, 20, 3, 7, rot=-8)


def question(c):
    c.path("M26,34 C26,6 76,4 76,32 C76,48 58,50 56,64 L44,64 C42,46 62,42 62,32 C62,22 40,20 40,34 Z",
           fill=c.shade(SKY), sw=3)
    c.circle(50, 82, 9, fill=c.shade(SKY), sw=3)
    c.gloss(36, 20, 6, 3, rot=-30)


def sweat(c):
    for x, y, s in ((46, 50, 1.0), (76, 30, 0.55)):
        c.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(x), f(y - 36 * s), f(x + 6 * s), f(y - 20 * s), f(x + 26 * s), f(y + 4 * s), f(x), f(y + 30 * s),
            f(x - 26 * s), f(y + 4 * s), f(x - 6 * s), f(y - 20 * s), f(x), f(y - 36 * s)), fill=c.shade(light(SKY, 0.2)), sw=3)
        c.gloss(x - 8 * s, y + 2 * s, 3 * s, 6 * s, rot=10, opacity=0.7)


def anger(c):
    for rot in (0, 90, 180, 270):
        c.open("rotate(%d 50 50)" % rot)
        c.path("M40,14 Q44,38 16,40 L16,28 Q30,28 28,14 Z", fill=c.shade(RED), sw=3)
        c.close()


def zzz(c):
    for x, y, s, col in ((26, 80, 26, LILAC), (54, 52, 20, SKY), (76, 28, 15, PINK)):
        c.text(x, y, "Z", s * 1.4, col, sw=s * 0.3)


def bulb(c):
    for i in range(7):
        a = math.radians(-180 + i * 30)
        c.line([(50 + 34 * math.cos(a), 40 + 34 * math.sin(a)), (50 + 44 * math.cos(a), 40 + 44 * math.sin(a))],
               sw=3.4, stroke=ORANGE)
    c.path("M38,66 C22,54 24,18 50,16 C76,18 78,54 62,66 Z", fill=c.shade(YELLOW), sw=3)
    c.rect(38, 66, 24, 16, r=4, fill=c.shade(light(LILAC, 0.2)), sw=3)
    c.line([(38, 74), (62, 74)], sw=2)
    c.path("M44,82 Q50,92 56,82", fill=LILAC, sw=2.6)
    c.path("M44,50 L47,38 L53,38 L56,50", fill="none", sw=2, stroke=ORANGE)
    c.gloss(38, 30, 4, 7, rot=20)


def dizzy(c):
    c.path("M50,50 m-34,0 a34,14 0 1 0 68,0 a34,14 0 1 0 -68,0", fill="none", sw=3, stroke=LILAC)
    for i, col in enumerate((YELLOW, PINK, SKY)):
        a = math.radians(i * 120 + 30)
        x, y = 50 + 34 * math.cos(a), 50 + 14 * math.sin(a)
        c.path(round_star_path(x, y, 14, 6.5), fill=c.shade(col), sw=2.6)


def puff(c):
    c.path(cloud_path(56, 54, 70, 50, 6), fill=c.shade(WHITE), sw=3)
    c.path(cloud_path(30, 70, 32, 24, 4), fill=light("#e8e4f2", 0.4), sw=2.6)
    for y in (36, 52, 68):
        c.line([(4, y), (18, y)], sw=3, stroke=GREY_LINE)


GREY_LINE = "#b8b0c8"


def boom_pulse(c, t, n):
    k = 1 + 0.08 * math.sin(2 * math.pi * t / n)
    c.open("translate(50 50) scale(%s) translate(-50 -50)" % f(k))
    burst("POW!", YELLOW, RED, 7, spikes=13, size=25, tilt=int(-8 + 6 * math.sin(2 * math.pi * t / n)))(c)
    c.close()


def twinkle(c, t, n):
    for i, (x, y, r, col) in enumerate(((42, 46, 28, YELLOW), (78, 24, 14, SKY), (74, 76, 16, PINK), (18, 80, 11, MINT))):
        k = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(2 * math.pi * (t / n + i * 0.27)))
        c.open("translate(%s %s) scale(%s) translate(%s %s)" % (f(x), f(y), f(k), f(-x), f(-y)))
        sparkle(c, x, y, r, col)
        c.close()


def float_hearts(c, t, n):
    for i, (x0, s, col) in enumerate(((30, 16, PINK), (62, 20, RED), (46, 11, CORAL))):
        ph = (t / n + i / 3.0) % 1.0
        y = 86 - ph * 70
        x = x0 + math.sin(ph * 2 * math.pi) * 6
        op = min(1.0, (1 - ph) * 3)
        c.open("translate(0 0)", extra='opacity="%s"' % f(op))
        c.path(heart_path(x, y, s), fill=c.shade(col), sw=2.8)
        c.gloss(x - s * 0.45, y - s * 0.45, s * 0.2, s * 0.12, rot=-35)
        c.close()


ITEMS = [
    ("pow", burst("POW!", YELLOW, RED, 1)), ("boom", burst("BOOM!", ORANGE, YELLOW, 2, spikes=14, size=19, tilt=6)),
    ("wow", burst("WOW!", PINK, LILAC, 3, spikes=11, size=22)), ("zap", burst("ZAP!", SKY, YELLOW, 4, spikes=10, size=24, tilt=8)),
    ("yay", burst("YAY!", MINT, PINK, 5, spikes=12, size=24, tilt=-4)), ("bam", burst("BAM!", CORAL, SKY, 6, spikes=9, size=24, tilt=10)),
    ("heart", heart), ("hearts", hearts), ("sparkles", sparkles), ("music notes", notes),
    ("exclamation", exclaim), ("question", question), ("sweat drops", sweat), ("cross", anger),
    ("sleepy zzz", zzz), ("idea", bulb), ("dizzy", dizzy), ("puff", puff),
]

ANIMATED = [("pulsing pow", boom_pulse, 8, 12), ("twinkle", twinkle, 10, 12), ("floating hearts", float_hearts, 12, 12)]

SIZES = {"pow": 360, "boom": 380, "wow": 360, "zap": 340, "yay": 340, "bam": 340, "pulsing pow": 360,
         "sweat drops": 200, "cross": 200, "exclamation": 200, "question": 220, "heart": 240}
DEFAULT_SIZE = 280

# Hit areas of the slim marks, in drawing units.
HITS = {"exclamation": (32, 4, 68, 94), "question": (22, 4, 80, 94), "sweat drops": (18, 8, 90, 86),
        "puff": (2, 22, 96, 84), "dizzy": (2, 28, 98, 72), "hearts": (6, 12, 94, 94)}
