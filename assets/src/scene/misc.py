"""Miscellaneous items: toys, food, furniture and bits of nature.

Each drawer paints one item into a 100 x 100 box. Animated items take the frame
number and the frame count as well.
"""

import math

from svgkit import (INK, WHITE, BLUSH, light, dark, f, face, candy_heart_path as heart_path, round_star_path,
                    cloud_path)
from palette import SKY, MINT, PINK, YELLOW, LILAC, CORAL, ORANGE, GREEN, RED, BROWN, CREAM, GREY


def beach_ball(c):
    cols = [RED, YELLOW, SKY, WHITE, MINT, PINK]
    clip = c.clip('<circle cx="50" cy="52" r="38"/>')
    c.add('<g clip-path="%s">' % clip)
    for i, col in enumerate(cols):
        a0 = math.radians(i * 60 - 90)
        a1 = math.radians(i * 60 - 30)
        c.path("M50,52 L%s,%s A60,60 0 0 1 %s,%s Z" % (f(50 + 60 * math.cos(a0)), f(52 + 60 * math.sin(a0)),
                                                        f(50 + 60 * math.cos(a1)), f(52 + 60 * math.sin(a1))),
               fill=col, sw=1.6)
    c.add('</g>')
    c.circle(50, 52, 38, fill="none", sw=3)
    c.circle(50, 52, 7, fill=WHITE, sw=2)
    c.gloss(36, 36, 10, 5)


def balloon(c, col=PINK, sway=0.0, lift=0.0):
    y = -lift
    c.path("M50,%s C%s,%s %s,%s %s,%s" % (f(72 + y), f(44 + sway * 6), f(82 + y), f(58 - sway * 6), f(88), f(50), f(97)),
           fill="none", sw=1.8)
    c.path("M50,%s C26,%s 24,%s 50,%s C76,%s 74,%s 50,%s Z" % (f(6 + y), f(6 + y), f(46 + y), f(70 + y), f(46 + y), f(6 + y), f(6 + y)),
           fill=c.shade(col), sw=2.8)
    c.poly([(46, 73 + y), (54, 73 + y), (50, 68 + y)], fill=dark(col, 0.1), sw=2)
    c.gloss(40, 24 + y, 5, 9, rot=20, opacity=0.6)


def gift(c):
    c.rect(16, 44, 68, 46, r=6, fill=c.shade(SKY), sw=3)
    c.rect(10, 32, 80, 16, r=6, fill=c.shade(light(SKY, 0.2)), sw=3)
    c.rect(44, 32, 12, 58, fill=PINK, sw=2.4)
    c.path("M50,32 C36,12 18,20 30,30 C34,33 44,33 50,32 Z", fill=PINK, sw=2.6)
    c.path("M50,32 C64,12 82,20 70,30 C66,33 56,33 50,32 Z", fill=PINK, sw=2.6)
    c.gloss(24, 56, 4, 8, rot=0, opacity=0.45)


def cupcake(c):
    c.path("M24,56 L32,90 L68,90 L76,56 Z", fill=c.shade(SKY), sw=3)
    for x in (36, 46, 56, 66):
        c.line([(x - 2, 60), (x - 4 + (x - 50) * 0.1, 86)], sw=1.6, stroke=dark(SKY, 0.3))
    c.path(cloud_path(50, 46, 62, 34, 4), fill=c.shade(PINK), sw=3)
    c.path("M50,30 C48,18 58,16 60,22", fill="none", sw=2.4)
    c.circle(50, 26, 7, fill=RED, sw=2.6)
    c.gloss(47, 23, 2.5, 1.6, opacity=0.8)
    for x, y, col in ((36, 44, YELLOW), (58, 40, MINT), (66, 50, WHITE), (44, 52, LILAC)):
        c.rect(x - 3, y - 1.2, 6, 2.4, r=1.2, fill=col, sw=0)


def ice_cream(c):
    c.path("M32,52 L50,95 L68,52 Z", fill=c.shade(ORANGE), sw=3)
    for i in range(3):
        c.line([(36 + i * 8, 54), (52 + i * 6, 80)], sw=1.4, stroke=dark(ORANGE, 0.3))
        c.line([(64 - i * 8, 54), (48 - i * 6, 80)], sw=1.4, stroke=dark(ORANGE, 0.3))
    c.circle(40, 46, 15, fill=c.shade(MINT), sw=3)
    c.circle(60, 46, 15, fill=c.shade(PINK), sw=3)
    c.circle(50, 30, 15, fill=c.shade(CREAM), sw=3)
    c.circle(50, 14, 5, fill=RED, sw=2.4)
    face(c, 50, 30, 2.2, "smile")
    c.gloss(44, 22, 4, 2.4)


def donut(c):
    c.circle(50, 52, 38, fill=c.shade("#f0b46c"), sw=3)
    c.path(cloud_path(50, 50, 70, 66, 7), fill=c.shade(PINK), sw=2.6)
    c.circle(50, 52, 12, fill=WHITE, sw=3)
    for i, col in enumerate([YELLOW, SKY, MINT, WHITE, LILAC, YELLOW, SKY, MINT]):
        a = math.radians(i * 45 + 20)
        r = 26 if i % 2 else 20
        x, y = 50 + r * math.cos(a), 51 + r * math.sin(a)
        c.rect(x - 3, y - 1.1, 6, 2.2, r=1.1, fill=col, sw=0, extra='transform="rotate(%d %s %s)"' % (i * 40, f(x), f(y)))
    c.gloss(32, 32, 7, 3.5)


def apple(c):
    c.path("M50,28 C30,16 12,34 18,58 C24,82 40,92 50,86 C60,92 76,82 82,58 C88,34 70,16 50,28 Z",
           fill=c.shade(RED), sw=3)
    c.path("M50,28 C50,20 52,14 56,10", fill="none", sw=3)
    c.path("M54,20 C60,8 76,10 76,14 C70,22 60,24 54,20 Z", fill=GREEN, sw=2.4)
    c.gloss(32, 40, 5, 9, rot=20)
    face(c, 50, 56, 2.6, "smile")


def strawberry(c):
    c.path("M50,90 C24,76 14,50 22,36 C30,26 70,26 78,36 C86,50 76,76 50,90 Z", fill=c.shade(RED), sw=3)
    for x, y in ((34, 46), (50, 42), (66, 46), (40, 60), (60, 60), (50, 74), (30, 58), (70, 58)):
        c.ellipse(x, y, 1.6, 2.4, fill=YELLOW, sw=0)
    c.path("M30,32 L38,20 L46,28 L50,14 L54,28 L62,20 L70,32 C60,38 40,38 30,32 Z", fill=GREEN, sw=2.6)
    c.gloss(32, 44, 4, 7, rot=25)


def watermelon(c):
    c.path("M8,40 A42,42 0 0 0 92,40 Z", fill=GREEN, sw=3)
    c.path("M15,40 A35,35 0 0 0 85,40 Z", fill=WHITE, sw=0)
    c.path("M19,40 A31,31 0 0 0 81,40 Z", fill=c.shade(RED), sw=2)
    for x, y in ((36, 52), (50, 58), (64, 52), (43, 66), (57, 66)):
        c.ellipse(x, y, 1.8, 3, fill=INK, sw=0)
    c.line([(8, 40), (92, 40)], sw=3)
    face(c, 50, 47, 2.2, "happy", cheeks=False)


def pizza(c):
    c.path("M50,94 L14,22 Q50,6 86,22 Z", fill=c.shade(YELLOW), sw=3)
    c.path("M14,22 Q50,6 86,22 L82,30 Q50,16 18,30 Z", fill="#e9a55a", sw=3)
    for x, y in ((42, 40), (60, 44), (50, 64), (36, 26 + 6)):
        c.circle(x, y, 6, fill=RED, sw=2.2)
        c.circle(x - 2, y - 2, 1.5, fill=WHITE, sw=0, opacity=0.6)
    c.ellipse(62, 30, 4, 2.4, fill=GREEN, sw=1.6)
    c.ellipse(46, 52, 3, 2, fill=GREEN, sw=1.6)


def lollipop(c):
    c.rect(47, 52, 6, 44, r=3, fill=WHITE, sw=2.6)
    c.circle(50, 34, 28, fill=c.shade(PINK), sw=3)
    d = "M50,34"
    for i in range(1, 60):
        a = i * 0.32
        r = i * 0.42
        d += " L%s,%s" % (f(50 + r * math.cos(a)), f(34 + r * math.sin(a)))
    c.path(d, fill="none", sw=3.2, stroke=WHITE)
    c.circle(50, 34, 28, fill="none", sw=3)
    c.gloss(38, 22, 6, 3.5)


def cake(c):
    c.rect(14, 58, 72, 32, r=8, fill=c.shade(PINK), sw=3)
    c.rect(22, 36, 56, 26, r=8, fill=c.shade(CREAM), sw=3)
    c.path("M14,66 Q22,74 30,66 Q38,74 46,66 Q54,74 62,66 Q70,74 78,66 Q84,72 86,66", fill="none", sw=2.6, stroke=WHITE)
    c.path("M22,44 Q29,52 36,44 Q43,52 50,44 Q57,52 64,44 Q71,52 78,44", fill="none", sw=2.6, stroke=PINK)
    for x, col in ((36, SKY), (50, YELLOW), (64, MINT)):
        c.rect(x - 3, 18, 6, 18, r=2, fill=col, sw=2.2)
        c.path("M%s,16 C%s,10 %s,8 %s,4 C%s,8 %s,12 %s,16 Z" % (f(x), f(x - 4), f(x - 1), f(x), f(x + 2), f(x + 4), f(x)),
               fill=ORANGE, sw=1.8)
    c.circle(30, 76, 3, fill=RED, sw=1.6)
    c.circle(70, 76, 3, fill=RED, sw=1.6)


def toy_car(c):
    c.path("M10,66 L12,48 Q14,44 22,44 L30,44 L38,28 Q40,24 46,24 L66,24 Q72,24 74,28 L80,44 Q90,46 90,54 L90,66 Z",
           fill=c.shade(RED), sw=3)
    c.path("M42,30 L36,44 L56,44 L56,30 Z", fill=light(SKY, 0.4), sw=2.4)
    c.path("M60,30 L60,44 L76,44 L70,30 Z", fill=light(SKY, 0.4), sw=2.4)
    for x in (28, 72):
        c.circle(x, 68, 12, fill="#5a4a6a", sw=3)
        c.circle(x, 68, 5, fill=GREY, sw=2)
    c.circle(86, 54, 3, fill=YELLOW, sw=1.6)
    c.gloss(20, 50, 5, 2)


def rocket(c):
    c.path("M50,6 C70,20 72,50 66,74 L34,74 C28,50 30,20 50,6 Z", fill=c.shade(WHITE), sw=3)
    c.path("M50,6 C60,12 66,20 68,28 L32,28 C34,20 40,12 50,6 Z", fill=RED, sw=2.6)
    c.circle(50, 44, 10, fill=SKY, sw=3)
    c.gloss(46, 40, 3, 2)
    c.path("M34,56 L18,76 L22,86 L36,74 Z", fill=RED, sw=2.6)
    c.path("M66,56 L82,76 L78,86 L64,74 Z", fill=RED, sw=2.6)
    c.path("M38,74 L62,74 L56,84 L44,84 Z", fill=GREY, sw=2.6)
    c.path("M44,84 Q50,100 56,84 Z", fill=ORANGE, sw=2.2)


def blocks(c):
    for x, y, col, ch in ((12, 56, SKY, "A"), (52, 56, YELLOW, "B"), (32, 18, PINK, "C")):
        c.rect(x, y, 36, 36, r=5, fill=c.shade(col), sw=3)
        c.rect(x + 5, y + 5, 26, 26, r=3, fill=light(col, 0.3), sw=1.6)
        c.text(x + 18, y + 28, ch, 22, WHITE, sw=3)


def teddy(c):
    tan = "#d9a672"
    for x in (24, 76):
        c.circle(x, 22, 11, fill=tan, sw=3)
        c.circle(x, 22, 5, fill=light(tan, 0.4), sw=0)
    c.ellipse(50, 76, 26, 20, fill=c.shade(tan), sw=3)
    c.ellipse(50, 78, 13, 11, fill=light(tan, 0.45), sw=0)
    for x in (24, 76):
        c.ellipse(x, 70, 9, 12, fill=tan, sw=3)
    for x in (34, 66):
        c.ellipse(x, 92, 11, 7, fill=tan, sw=3)
    c.circle(50, 40, 26, fill=c.shade(tan), sw=3)
    c.ellipse(50, 50, 11, 8, fill=light(tan, 0.45), sw=2)
    c.ellipse(50, 46, 4, 3, fill=INK, sw=0)
    face(c, 50, 36, 2.6, "smile", eye_gap=20)
    c.path("M40,62 L50,68 L60,62 L60,72 L50,66 L40,72 Z", fill=RED, sw=2)


def duck(c):
    c.path("M18,60 C16,84 40,92 60,90 C84,88 90,70 84,56 C76,62 60,60 50,54 Z", fill=c.shade(YELLOW), sw=3)
    c.circle(44, 36, 22, fill=c.shade(YELLOW), sw=3)
    c.path("M62,38 Q78,36 82,42 Q74,50 62,46 Z", fill=ORANGE, sw=2.6)
    c.ellipse(40, 34, 2.6, 3.2, fill=INK, sw=0)
    c.circle(39, 33, 1, fill=WHITE, sw=0)
    c.ellipse(36, 42, 4, 2.5, fill=BLUSH, sw=0, opacity=0.7)
    c.path("M38,66 Q52,60 62,70 Q50,80 38,66 Z", fill=light(YELLOW, 0.3), sw=2.4)
    c.gloss(36, 24, 5, 3)


def chair(c):
    c.rect(26, 10, 48, 44, r=10, fill=c.shade(CORAL), sw=3)
    c.rect(32, 16, 36, 30, r=7, fill=light(CORAL, 0.35), sw=1.8)
    for x in (26, 68):
        c.rect(x, 60, 6, 34, r=3, fill=BROWN, sw=2.6)
    c.rect(18, 52, 64, 12, r=6, fill=c.shade(CORAL), sw=3)


def table(c):
    for x in (20, 74):
        c.rect(x, 40, 7, 52, r=3, fill=BROWN, sw=2.6)
    c.rect(8, 30, 84, 14, r=6, fill=c.shade("#e6b27a"), sw=3)
    c.path("M8,44 L20,54 L80,54 L92,44", fill="none", sw=0)
    c.rect(38, 18, 24, 14, r=4, fill=WHITE, sw=2.4)
    c.path("M62,22 Q70,24 62,28", fill="none", sw=2.2)
    c.path("M44,14 Q46,8 44,4 M52,14 Q54,8 52,4", fill="none", sw=1.6, stroke=GREY)


def lamp(c):
    c.path("M30,10 L70,10 L82,44 L18,44 Z", fill=c.shade(YELLOW), sw=3)
    c.path("M24,34 L76,34", fill="none", sw=2, stroke=ORANGE)
    c.rect(46, 44, 8, 38, r=3, fill=LILAC, sw=2.6)
    c.ellipse(50, 88, 22, 7, fill=c.shade(LILAC), sw=3)
    c.gloss(36, 20, 4, 8, rot=-15)


def sofa(c):
    c.rect(14, 26, 72, 40, r=12, fill=c.shade(SKY), sw=3)
    c.rect(4, 42, 20, 38, r=9, fill=c.shade(SKY), sw=3)
    c.rect(76, 42, 20, 38, r=9, fill=c.shade(SKY), sw=3)
    c.rect(20, 54, 60, 26, r=8, fill=c.shade(light(SKY, 0.15)), sw=3)
    c.line([(50, 56), (50, 78)], sw=2)
    for x in (12, 88):
        c.rect(x - 3, 80, 6, 10, r=2, fill=BROWN, sw=2.4)
    c.rect(30, 34, 18, 16, r=5, fill=PINK, sw=2.4)


def bookshelf(c):
    c.rect(14, 6, 72, 88, r=6, fill=c.shade(BROWN), sw=3)
    for y in (8, 36, 64):
        c.rect(20, y + 2, 60, 24, r=2, fill=dark(BROWN, 0.35), sw=0)
    cols = [RED, SKY, YELLOW, MINT, PINK, LILAC, ORANGE, GREEN]
    i = 0
    for y in (10, 38, 66):
        x = 22
        for k in range(5):
            w = 7 + (i * 3) % 5
            h = 18 + (i * 5) % 6
            c.rect(x, y + 24 - h, w, h, r=1.5, fill=cols[i % len(cols)], sw=1.8)
            x += w + 1.6
            i += 1
        c.line([(20, y + 24), (80, y + 24)], sw=2.6)


def flower_pot(c):
    c.path("M50,58 C48,44 50,34 50,30", fill="none", sw=3, stroke=dark(GREEN, 0.2))
    c.ellipse(38, 48, 10, 5, rot=-30, fill=GREEN, sw=2.4)
    c.ellipse(62, 44, 10, 5, rot=30, fill=GREEN, sw=2.4)
    for i in range(6):
        a = math.radians(i * 60)
        c.circle(50 + 11 * math.cos(a), 24 + 11 * math.sin(a), 9, fill=PINK, sw=2.6)
    c.circle(50, 24, 8, fill=YELLOW, sw=2.6)
    face(c, 50, 23, 1.3, "smile", cheeks=False)
    c.path("M28,60 L72,60 L66,94 L34,94 Z", fill=c.shade(CORAL), sw=3)
    c.rect(24, 56, 52, 10, r=4, fill=c.shade(CORAL), sw=3)


def tree(c):
    c.path("M44,96 L46,60 L54,60 L56,96 Z", fill=BROWN, sw=3)
    c.path(cloud_path(50, 40, 76, 62, 6), fill=c.shade(GREEN), sw=3)
    for x, y in ((34, 36), (62, 30), (56, 52), (40, 54)):
        c.circle(x, y, 4, fill=RED, sw=1.8)
        c.circle(x - 1.2, y - 1.2, 1, fill=WHITE, sw=0)
    c.gloss(30, 24, 8, 4)


def mushroom(c):
    c.path("M38,56 Q34,90 40,92 L60,92 Q66,90 62,56 Z", fill=c.shade(CREAM), sw=3)
    c.path("M8,58 C8,20 92,20 92,58 Q50,66 8,58 Z", fill=c.shade(RED), sw=3)
    for x, y, r in ((30, 40, 6), (52, 30, 7), (72, 44, 5), (46, 50, 4)):
        c.circle(x, y, r, fill=WHITE, sw=1.8)
    face(c, 50, 72, 2.2, "smile", cheeks=True)


def sun(c):
    for i in range(12):
        a = math.radians(i * 30)
        c.path("M%s,%s L%s,%s L%s,%s Z" % (
            f(50 + 30 * math.cos(a - 0.16)), f(50 + 30 * math.sin(a - 0.16)),
            f(50 + 46 * math.cos(a)), f(50 + 46 * math.sin(a)),
            f(50 + 30 * math.cos(a + 0.16)), f(50 + 30 * math.sin(a + 0.16))), fill=ORANGE, sw=2.4)
    c.circle(50, 50, 30, fill=c.shade(YELLOW), sw=3)
    face(c, 50, 48, 3, "happy")
    c.gloss(38, 36, 6, 3)


def cloud(c):
    c.path(cloud_path(50, 54, 84, 48, 5), fill=c.shade(WHITE), sw=3)
    face(c, 50, 54, 2.6, "sleepy")


def rainbow(c):
    cols = [RED, ORANGE, YELLOW, GREEN, SKY, LILAC]
    for i, col in enumerate(cols):
        r = 44 - i * 6
        c.path("M%s,72 A%s,%s 0 0 1 %s,72" % (f(50 - r), f(r), f(r), f(50 + r)), fill="none", sw=6.4, stroke=INK)
        c.path("M%s,72 A%s,%s 0 0 1 %s,72" % (f(50 - r), f(r), f(r), f(50 + r)), fill="none", sw=4.4, stroke=col)
    c.path(cloud_path(14, 74, 26, 18, 4), fill=WHITE, sw=2.6)
    c.path(cloud_path(86, 74, 26, 18, 4), fill=WHITE, sw=2.6)


def star(c):
    c.path(round_star_path(50, 53, 44, 20), fill=c.shade(YELLOW), sw=3)
    face(c, 50, 54, 2.6, "smile")
    c.gloss(40, 36, 4, 2.4)


def kite(c):
    c.path("M50,60 C42,72 58,80 50,92 C46,96 52,98 54,97", fill="none", sw=1.8)
    for y, col in ((72, PINK), (84, SKY)):
        c.path("M50,%s l-6,-3 l0,6 z M50,%s l6,-3 l0,6 z" % (f(y), f(y)), fill=col, sw=1.6)
    c.poly([(50, 4), (80, 32), (50, 62), (20, 32)], fill=c.shade(LILAC), sw=3)
    c.poly([(50, 4), (80, 32), (50, 32)], fill=PINK, sw=2)
    c.poly([(20, 32), (50, 62), (50, 32)], fill=YELLOW, sw=2)
    c.line([(50, 4), (50, 62)], sw=2)
    c.line([(20, 32), (80, 32)], sw=2)
    face(c, 50, 32, 1.8, "smile", cheeks=False)


def umbrella(c):
    c.path("M50,50 L50,84 Q50,94 40,94 Q32,94 32,86", fill="none", sw=3.4)
    c.path("M8,52 C8,10 92,10 92,52 Q85,46 78,52 Q71,46 64,52 Q57,46 50,52 Q43,46 36,52 Q29,46 22,52 Q15,46 8,52 Z",
           fill=c.shade(SKY), sw=3)
    c.path("M50,16 C40,24 36,40 36,52 M50,16 C60,24 64,40 64,52", fill="none", sw=2, stroke=dark(SKY, 0.35))
    c.circle(50, 14, 3, fill=YELLOW, sw=2)
    c.gloss(26, 30, 6, 3, rot=-40)


# -- animated items -------------------------------------------------------------

def pinwheel(c, t, n):
    c.rect(47, 50, 6, 46, r=3, fill=BROWN, sw=2.6)
    ang = 360 * t / n
    c.open("rotate(%s 50 40)" % f(ang))
    for i, col in enumerate((PINK, SKY, YELLOW, MINT)):
        c.open("rotate(%d 50 40)" % (i * 90))
        c.path("M50,40 L50,6 Q70,10 72,28 Z", fill=col, sw=2.6)
        c.close()
    c.close()
    c.circle(50, 40, 4.5, fill=RED, sw=2.2)


def balloon_float(c, t, n):
    s = math.sin(2 * math.pi * t / n)
    c.open("rotate(%s 50 96)" % f(s * 5))
    balloon(c, CORAL, sway=s, lift=4 + 3 * s)
    c.close()


def gift_pop(c, t, n):
    ph = t / n
    hop = abs(math.sin(math.pi * ph * 2)) * 10
    c.rect(16, 44, 68, 46, r=6, fill=c.shade(MINT), sw=3)
    c.rect(44, 44, 12, 46, fill=YELLOW, sw=2.4)
    c.open("translate(0 %s) rotate(%s 50 40)" % (f(-hop), f(-hop * 0.8)))
    c.rect(10, 32, 80, 16, r=6, fill=c.shade(light(MINT, 0.2)), sw=3)
    c.rect(44, 32, 12, 16, fill=YELLOW, sw=2.4)
    c.path("M50,32 C36,12 18,20 30,30 C34,33 44,33 50,32 Z", fill=YELLOW, sw=2.6)
    c.path("M50,32 C64,12 82,20 70,30 C66,33 56,33 50,32 Z", fill=YELLOW, sw=2.6)
    c.close()
    if hop > 3:
        for i, col in enumerate((PINK, SKY, LILAC)):
            x = 30 + i * 20
            c.path(round_star_path(x, 34 - hop * 1.6 - (i % 2) * 6, 5, 2.2), fill=col, sw=1.6)


ITEMS = [
    ("beach ball", beach_ball), ("balloon", balloon), ("gift", gift), ("cupcake", cupcake),
    ("ice cream", ice_cream), ("donut", donut), ("apple", apple), ("strawberry", strawberry),
    ("watermelon", watermelon), ("pizza", pizza), ("lollipop", lollipop), ("cake", cake),
    ("toy car", toy_car), ("rocket", rocket), ("blocks", blocks), ("teddy", teddy),
    ("rubber duck", duck), ("chair", chair), ("table", table), ("lamp", lamp),
    ("sofa", sofa), ("bookshelf", bookshelf), ("flower pot", flower_pot), ("tree", tree),
    ("mushroom", mushroom), ("sun", sun), ("cloud", cloud), ("rainbow", rainbow),
    ("star", star), ("kite", kite), ("umbrella", umbrella),
]

ANIMATED = [
    ("pinwheel", pinwheel, 12, 12), ("floating balloon", balloon_float, 12, 12), ("surprise gift", gift_pop, 10, 12),
]

# Scene size of each item, in scene units; the bigger pieces of furniture are drawn larger.
SIZES = {"sofa": 420, "bookshelf": 400, "table": 360, "tree": 420, "rainbow": 400, "chair": 320,
         "lamp": 320, "umbrella": 320, "sun": 320, "cloud": 340, "kite": 300}
DEFAULT_SIZE = 280

# Hit areas of the slim or flat items, in drawing units, so that a touch beside them misses.
HITS = {
    "balloon": (24, 4, 76, 96), "floating balloon": (24, 2, 76, 96), "lollipop": (20, 4, 80, 96),
    "rocket": (16, 4, 84, 98), "lamp": (16, 8, 84, 96), "kite": (18, 2, 82, 98), "watermelon": (6, 36, 94, 84),
    "toy car": (6, 22, 94, 82), "sofa": (2, 24, 98, 92), "chair": (16, 8, 84, 96), "table": (6, 4, 94, 94),
    "pizza": (12, 8, 88, 96), "ice cream": (24, 6, 76, 96), "pinwheel": (14, 4, 86, 96), "rainbow": (4, 26, 96, 86),
    "cloud": (6, 28, 94, 80), "bookshelf": (12, 4, 88, 96),
}
