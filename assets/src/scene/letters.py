"""Decorative letters: chunky, bubbly glyphs in candy colours with a fat plum
outline and a shine, for spelling names and words in a scene.
"""

import math

from svgkit import INK, WHITE, light, dark, f, candy_heart_path as heart_path, round_star_path
from palette import CANDY, RED, PINK, YELLOW, ORANGE

GLYPHS = [chr(ord("A") + i) for i in range(26)] + [str(d) for d in range(10)] + ["!", "?", "&", "+"]
WIDE = set("MW&")
NARROW = set("I1!J")
DESCENDING = set("JQ")


def glyph(ch, col):
    def draw(c):
        esc = {"&": "&amp;"}.get(ch, ch)
        # Every glyph has the same size so that a word looks even; the ones that reach below the
        # line sit a little higher so that nothing is cut off.
        size, y = "86", "72" if ch in DESCENDING else "81"
        base = 'x="50" y="%s" font-family="Noto Sans" font-weight="bold" font-size="%s" text-anchor="middle"' % (y, size)
        # A soft drop shadow, the ink outline, a fattened fill and a shine clipped to the glyph.
        c.add('<text %s transform="translate(2.5 3)" fill="%s" stroke="%s" stroke-width="17" stroke-linejoin="round" opacity="0.25">%s</text>'
              % (base, INK, INK, esc))
        c.add('<text %s fill="%s" stroke="%s" stroke-width="17" stroke-linejoin="round">%s</text>' % (base, INK, INK, esc))
        fill = c.vgrad([light(col, 0.45), col, dark(col, 0.08)])
        c.add('<text %s fill="%s" stroke="%s" stroke-width="8" stroke-linejoin="round">%s</text>' % (base, fill, fill, esc))
        clip = c.clip('<text %s>%s</text>' % (base, esc))
        c.add('<g clip-path="%s"><ellipse cx="38" cy="30" rx="30" ry="14" transform="rotate(-20 38 30)" fill="%s" opacity="0.5"/></g>'
              % (clip, WHITE))
    return draw


def heart_glyph(c):
    c.path(heart_path(50, 52, 42), fill=c.vgrad([light(RED, 0.4), RED]), sw=6)
    c.gloss(32, 34, 9, 5, rot=-35, opacity=0.6)


def star_glyph(c):
    c.path(round_star_path(50, 54, 46, 21), fill=c.vgrad([light(YELLOW, 0.4), YELLOW, ORANGE]), sw=6)
    c.gloss(40, 34, 5, 3, opacity=0.7)


def beating_heart(c, t, n):
    k = 1 + 0.1 * max(0.0, math.sin(2 * math.pi * t / n)) ** 2
    c.open("translate(50 52) scale(%s) translate(-50 -52)" % f(k))
    heart_glyph(c)
    c.close()


def spinning_star(c, t, n):
    c.open("translate(50 54) rotate(%s) translate(-50 -54)" % f(72.0 * t / n))
    c.path(round_star_path(50, 54, 44, 20), fill=c.vgrad([light(YELLOW, 0.4), YELLOW, ORANGE]), sw=6)
    c.close()
    c.gloss(40, 36, 5, 3, opacity=0.7)
    for i in range(3):
        a = math.radians(t * 360 / n + i * 120)
        c.circle(50 + 40 * math.cos(a), 54 + 40 * math.sin(a), 3.4, fill=WHITE, sw=1.6)


ITEMS = [(g, glyph(g, CANDY[i % len(CANDY)])) for i, g in enumerate(GLYPHS)] + [("heart", heart_glyph), ("star", star_glyph)]

ANIMATED = [("beating heart", beating_heart, 8, 12), ("spinning star", spinning_star, 10, 12)]


def _hit(name):
    if name in WIDE:
        return (4, 14, 96, 94)
    if name in NARROW:
        return (28, 14, 72, 94)
    if len(name) == 1:
        return (14, 14, 86, 94)
    return None


SIZES = {}
HITS = {name: _hit(name) for name, _ in ITEMS if _hit(name)}
DEFAULT_SIZE = 200
