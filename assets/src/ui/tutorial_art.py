"""The avatar editor's tutorial pages, `Tutorial/A1` ... `Tutorial/A7`.

Each page shows the editor on a little phone, or a close-up of it, with the feature
marked by a pointing hand, fat arrows and glows.  The pages carry no words: they are
shown in every language and the caption under the page says what it means.

The editor is drawn once, in the phone's own 1080 x 1920 units (`editor()`), and
every page shows it through a phone or a zoomed window (`View`).  The tabs and the
round buttons on it are the real button pictures of the numbered set, so a child
finds on the screen exactly what the page shows.
"""
import math
import re

from svgkit import (INK, WHITE, Pic, circle, deep as dark, ellipse, f, group, heart_path, light, path, poly,
                    rect, star_path)
from palette import CANDY, CREAM
import glyphs
import numbered
import shell

W, H = 880, 620
SCREEN_W, SCREEN_H = 1080, 1920

# Where things sit on the editor screen, in screen units.
TAB_Y, TAB_H, TAB_SIZE, TAB_PITCH = 1010, 190, 150, 166
GRID_Y = TAB_Y + TAB_H
CELL, COLS = 160, 6
GAP = (SCREEN_W - COLS * CELL) / (COLS + 1.0)
ROW = CELL + 22
SIDE_X, SIDE_SIZE = 28, 140
SIDE_Y = {"mirror": 250, "layer": 420, "remove": 590}
PALETTE_XY = (SCREEN_W - 28 - 140, 250)
BACK_XY, MENU_XY, CORNER_SIZE = (26, 36), (SCREEN_W - 26 - 150, 36), 150
AVATAR_XY, AVATAR_SCALE = (540, 430), 1.45

HAT_TAB = 12
SKIN = "#fcdcc6"
HAND_SKIN = "#ffd9bd"

LOOK = {"skin": SKIN, "hair": "#8a5a3a", "eye": "#3a7ad8", "outfit": "#8fd3ff", "shoes": "#ff9cc8",
        "hat": CANDY["purple"], "ponytail": True, "clip": True, "treat": False, "hatted": False,
        "earrings": False, "earrings_over": False, "lock": 110}


def look(**changes):
    """The default avatar with some of its looks changed."""
    out = dict(LOOK)
    out.update(changes)
    return out


# ---------------------------------------------------------------- placing drawings

class View:
    """Maps screen units into the page: a phone screen or a zoomed window onto it."""

    def __init__(self, x0, y0, s):
        self.x0, self.y0, self.s = x0, y0, s

    def pt(self, x, y):
        return (self.x0 + x * self.s, self.y0 + y * self.s)

    def transform(self):
        return "translate(%s %s) scale(%s)" % (f(self.x0), f(self.y0), f(self.s))


_ID = re.compile(r'id="([a-z]\d+)"')
_URL = re.compile(r'url\(#([a-z]\d+)\)')


def embed(p, pic, x, y, size):
    """Draws another picture (a real button) inside p, its width scaled to size.

    The picture's gradient ids are renamed so that two buttons never share one."""
    prefix = p.uid("e") + "_"

    def rename(s):
        s = _ID.sub(lambda m: 'id="%s%s"' % (prefix, m.group(1)), s)
        return _URL.sub(lambda m: "url(#%s%s)" % (prefix, m.group(1)), s)

    p.defs.extend(rename(d) for d in pic.defs)
    vx, vy, vw, _ = pic.view
    s = size / float(vw)
    return group([rename(b) for b in pic.body],
                 transform="translate(%s %s) scale(%s) translate(%s %s)" % (f(x), f(y), f(s), f(-vx), f(-vy)))


def card(p, c=CANDY["pink"]):
    """The page itself: a soft candy card, pink for the avatar editor and blue for the scene editor."""
    p.add(rect(6, 12, 868, 602, 56, fill=INK, opacity="0.15"),
          rect(6, 6, 868, 602, 56, fill=p.linear([(0, light(c, 0.8)), (1, light(c, 0.55))]), stroke=INK,
               stroke_width="6"))
    for x, y, r in [(70, 80, 10), (820, 90, 14), (60, 560, 12), (834, 540, 9), (450, 40, 7), (420, 590, 8)]:
        p.add(circle(x, y, r, fill=WHITE, opacity="0.6"))


def phone(p, x, y, sw, content):
    """A phone at (x, y) whose screen is sw wide; content is drawn in screen units."""
    sh = sw * SCREEN_H / float(SCREEN_W)
    bez = sw * 0.055
    bw, bh = sw + 2 * bez, sh + 2 * bez
    r = bez * 3.2
    p.add(rect(x + 4, y + 10, bw, bh, r, fill=INK, opacity="0.2"),
          rect(x, y, bw, bh, r, fill=p.linear([(0, "#5a4470"), (1, INK)]), stroke=INK, stroke_width="4"),
          rect(x + bez * 0.5, y + bez * 0.35, bw - bez, bez * 0.4, bez * 0.2, fill=WHITE, opacity="0.18"))
    view = View(x + bez, y + bez, sw / float(SCREEN_W))
    clip = p.clip(rect(x + bez, y + bez, sw, sh, r * 0.6))
    p.add(group([group(content, transform=view.transform())], clip_path=clip))
    p.add(rect(x + bw / 2 - sw * 0.12, y + bez + sw * 0.02, sw * 0.24, sw * 0.035, sw * 0.0175, fill=INK,
               opacity="0.75"))
    return view


def zoom(p, region, box, content, source=None, r=30):
    """A window showing region (x, y, w, h, screen units) enlarged into box (x, y, w).

    With source (a phone's View), a soft beam joins the region on the phone to the
    window, so the eye follows where the close-up comes from."""
    rx, ry, rw, rh = region
    bx, by, bw = box
    s = bw / float(rw)
    bh = rh * s
    if source is not None:
        (ax, ay), (cx, cy) = source.pt(rx, ry), source.pt(rx + rw, ry + rh)
        left = bx > cx
        near_x = cx if left else ax
        far_x = bx if left else bx + bw
        p.add(path(poly([(near_x, ay), (far_x, by + r), (far_x, by + bh - r), (near_x, cy)]), fill=WHITE,
                   opacity="0.5"))
        p.add(rect(ax, ay, cx - ax, cy - ay, 6, fill="none", stroke=INK, stroke_width="7"),
              rect(ax, ay, cx - ax, cy - ay, 6, fill="none", stroke=CANDY["yellow"], stroke_width="4"))
    view = View(bx - rx * s, by - ry * s, s)
    clip = p.clip(rect(bx, by, bw, bh, r))
    p.add(rect(bx + 4, by + 10, bw, bh, r, fill=INK, opacity="0.2"),
          group([group(content, transform=view.transform())], clip_path=clip),
          rect(bx, by, bw, bh, r, fill="none", stroke=INK, stroke_width="6"))
    return view


def callout(p, cx, cy, r, content, target):
    """A round close-up of a small button with a tail to where it sits on the phone.

    A button on a little phone is smaller than the finger that points at it; the
    finger presses the close-up instead, and the tail says which button it is."""
    tx, ty = target
    a = math.atan2(ty - cy, tx - cx)
    d = math.hypot(tx - cx, ty - cy)
    tip = (cx + math.cos(a) * (d - 8), cy + math.sin(a) * (d - 8))
    tail = poly([(cx + r * math.cos(a - 0.38), cy + r * math.sin(a - 0.38)), tip,
                 (cx + r * math.cos(a + 0.38), cy + r * math.sin(a + 0.38))])
    clip = p.clip(circle(cx, cy, r))
    return group([
        group([path(tail), circle(cx, cy, r)], fill=INK, stroke=INK, stroke_width="12", stroke_linejoin="round",
              transform="translate(0 6)", opacity="0.2"),
        group([path(tail), circle(cx, cy, r)], fill=INK, stroke=INK, stroke_width="12", stroke_linejoin="round"),
        group([path(tail), circle(cx, cy, r)], fill=WHITE),
        group([circle(cx, cy, r, fill=p.radial([(0, WHITE), (1, "#e9f3ff")]))] + content, clip_path=clip),
    ])


# ---------------------------------------------------------------- marks: hands, arrows, glows

def _quad(p0, c, p1, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1])


def _sub_quad(p0, c, p1, t0, t1):
    """The control points of the part t0..t1 of a quadratic curve: its ends, and the control
    point where the tangents at those ends meet."""
    a, b = _quad(p0, c, p1, t0), _quad(p0, c, p1, t1)
    d0 = (2 * ((1 - t0) * (c[0] - p0[0]) + t0 * (p1[0] - c[0])), 2 * ((1 - t0) * (c[1] - p0[1]) + t0 * (p1[1] - c[1])))
    h = t1 - t0
    return a, (a[0] + d0[0] * h / 2, a[1] + d0[1] * h / 2), b


def _t_at_length(p0, c, p1, dist, from_end):
    """The curve parameter dist pixels in from one end (measured on 64 samples)."""
    pts = [_quad(p0, c, p1, i / 64.0) for i in range(65)]
    if from_end:
        pts.reverse()
    run = 0.0
    for i in range(1, 65):
        run += math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1])
        if run >= dist:
            t = i / 64.0
            return 1 - t if from_end else t
    return 0.5


def _head(tip, back, size):
    dx, dy = tip[0] - back[0], tip[1] - back[1]
    n = math.hypot(dx, dy) or 1
    dx, dy = dx / n, dy / n
    base = (tip[0] - dx * size * 0.95, tip[1] - dy * size * 0.95)
    return [tip, (base[0] - dy * size, base[1] + dx * size), (base[0] + dy * size, base[1] - dx * size)]


def arrow(p0, c, p1, colour=CANDY["yellow"], w=22, both=False):
    """A fat candy arrow along a quadratic curve from p0 to p1 (c bends it), plum outlined."""
    size = w * 1.15
    t0 = _t_at_length(p0, c, p1, size * 0.7, False) if both else 0.0
    t1 = _t_at_length(p0, c, p1, size * 0.7, True)
    a, cc, b = _sub_quad(p0, c, p1, t0, t1)
    body = "M%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(cc[0]), f(cc[1]), f(b[0]), f(b[1]))
    heads = [_head(p1, _quad(p0, c, p1, 0.97), size)]
    if both:
        heads.append(_head(p0, _quad(p0, c, p1, 0.03), size))
    outer = [path(body, fill="none", stroke=INK, stroke_width=f(w + 10), stroke_linecap="round")]
    outer += [path(poly(h), fill=INK, stroke=INK, stroke_width="10", stroke_linejoin="round") for h in heads]
    inner = [path(body, fill="none", stroke=colour, stroke_width=f(w), stroke_linecap="round")]
    inner += [path(poly(h), fill=colour, stroke=colour, stroke_width="2", stroke_linejoin="round") for h in heads]
    shine = path(body, fill="none", stroke=WHITE, stroke_width=f(w * 0.28), stroke_linecap="round", opacity="0.55",
                 transform="translate(%s %s)" % (f(-w * 0.12), f(-w * 0.18)))
    return group([group(outer, transform="translate(0 5)", opacity="0.22"), group(outer), group(inner), shine])


def tap(x, y, r=34):
    """Ripples where a finger touches the screen."""
    # rings only: the button under the finger must stay readable
    return group([
        circle(x, y, r, fill="none", stroke=WHITE, stroke_width="5", opacity="0.9"),
        circle(x, y, r * 1.5, fill="none", stroke=WHITE, stroke_width="4", opacity="0.6"),
        circle(x, y, r * 2.0, fill="none", stroke=WHITE, stroke_width="3", opacity="0.35"),
    ])


def hand(x, y, angle=-20, s=1.0, cuff=CANDY["blue"]):
    """A pointing hand whose fingertip touches (x, y); angle tilts it (0 is straight up)."""
    shapes = [
        rect(-13, -2, 26, 84, 13),                                  # the pointing finger
        rect(-34, 52, 74, 80, 26),                                  # the fist
        path("M-30 84 C-52 70 -50 52 -34 54 C-24 56 -14 70 -8 84 Z"),           # the thumb
    ]
    knuckles = [rect(4, 58 + 22 * k, 40, 24, 12) for k in range(3)]
    out_w = 9
    outline = group(shapes + knuckles, fill=INK, stroke=INK, stroke_width=f(out_w * 2), stroke_linejoin="round")
    body = group(shapes, fill=HAND_SKIN)
    fingers = group(knuckles, fill=light(HAND_SKIN, 0.2), stroke=INK, stroke_width="4")
    shade = path("M-34 110 Q2 128 40 110 V114 Q40 132 14 132 H-8 Q-34 132 -34 110 Z", fill=dark(HAND_SKIN, 0.12))
    nail = rect(-7, 4, 14, 16, 7, fill=WHITE, opacity="0.7")
    shine = rect(-8, 22, 6, 40, 3, fill=WHITE, opacity="0.45")
    sleeve = group([rect(-38, 126, 82, 30, 12, fill=INK, stroke=INK, stroke_width="14", stroke_linejoin="round"),
                    rect(-38, 126, 82, 30, 12, fill=cuff),
                    rect(-30, 131, 60, 7, 3.5, fill=WHITE, opacity="0.5")])
    drawn = [group([outline], transform="translate(5 7)", opacity="0.25"), outline, body, shade, fingers,
             nail, shine, sleeve]
    return group(drawn, transform="translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), f(angle), f(s)))


def press(x, y, angle, s, cuff, r=20):
    """A finger pressing at (x, y), ripples round its tip."""
    return tap(x, y, r) + hand(x, y, angle, s, cuff)


def sparkle(x, y, s, fill=WHITE):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x), f(y - s), f(x), f(y), f(x + s), f(y), f(x), f(y), f(x), f(y + s), f(x), f(y), f(x - s), f(y),
        f(x), f(y), f(x), f(y - s))
    return group([path(d, fill=INK, stroke=INK, stroke_width=f(max(3, s * 0.25)), stroke_linejoin="round"),
                  path(d, fill=fill)])


def glow(p, cx, cy, r):
    """A warm glow and a bright ring around the thing to press."""
    # the glow is a halo outside the ring, so the button itself shows true
    g = p.radial([(0, CANDY["yellow"], 0), (0.62, CANDY["yellow"], 0), (0.72, CANDY["yellow"], 0.85),
                  (1, CANDY["yellow"], 0)])
    return group([circle(cx, cy, r * 1.45, fill=g),
                  circle(cx, cy, r, fill="none", stroke=INK, stroke_width="11"),
                  circle(cx, cy, r, fill="none", stroke=CANDY["yellow"], stroke_width="6"),
                  sparkle(cx + r * 0.95, cy - r * 0.95, max(8, r * 0.28)),
                  sparkle(cx - r * 1.1, cy - r * 0.55, max(6, r * 0.18))])


def poof(cx, cy, s):
    """A puff of smoke and sparkles where a part was taken off."""
    puffs = [(-0.9, 0.1, 0.5), (-0.35, -0.35, 0.62), (0.35, -0.3, 0.58), (0.9, 0.15, 0.48), (0, 0.3, 0.6)]
    shapes = [circle(cx + x * s, cy + y * s, r * s) for x, y, r in puffs]
    return group([group(shapes, fill=INK, stroke=INK, stroke_width=f(s * 0.16)),
                  group(shapes, fill=WHITE),
                  ellipse(cx, cy + s * 0.55, s * 0.9, s * 0.12, fill="#e6def0"),
                  circle(cx - s * 0.4, cy - s * 0.45, s * 0.14, fill=WHITE),
                  sparkle(cx - s * 1.35, cy - s * 0.55, s * 0.28, CANDY["yellow"]),
                  sparkle(cx + s * 1.4, cy - s * 0.45, s * 0.22, CANDY["yellow"]),
                  sparkle(cx + s * 0.2, cy - s * 1.05, s * 0.26, CANDY["yellow"])])


# ---------------------------------------------------------------- the avatar

def _hair_parts(lk):
    """The bangs: a crown, a fringe of soft points and two side locks over the ears."""
    lock = lk["lock"]
    d = ("M-104 %s C-118 -80 -64 -126 0 -126 C64 -126 118 -80 104 %s " % (f(lock - 6), f(lock - 6)) +
         "Q98 %s 80 %s L76 -8 " % (f(lock + 14), f(lock)) +
         "Q72 -36 60 -44 Q52 -52 44 -64 Q40 -50 26 -42 Q22 -56 12 -68 Q4 -50 -10 -42 "
         "Q-16 -56 -26 -66 Q-32 -50 -46 -42 Q-52 -54 -58 -62 Q-66 -40 -70 -30 Q-74 -20 -76 -8 " +
         "L-80 %s Q-98 %s -104 %s Z" % (f(lock), f(lock + 14), f(lock - 6)))
    strands = ("M-30 -112 Q-40 -76 -38 -40 M10 -118 Q4 -84 -4 -38 M46 -108 Q54 -74 58 -42 "
               "M-88 -40 Q-92 0 -92 %s M88 -40 Q92 0 92 %s" % (f(lock), f(lock)))
    return d, strands


def avatar(p, cx, cy, s, lk, mirror=False):
    """A little avatar in the house style, its face centred at (cx, cy); s scales it."""
    hair, skin, line = lk["hair"], lk["skin"], INK
    hair_grad = p.linear([(0, light(hair, 0.25)), (1, dark(hair, 0.12))])
    skin_grad = p.radial([(0, light(skin, 0.35)), (0.8, skin), (1, dark(skin, 0.08))], cx=0.45, cy=0.4, r=0.65)
    outfit = lk["outfit"]
    out_grad = p.linear([(0, light(outfit, 0.3)), (1, dark(outfit, 0.1))])
    ow = 6
    parts = []

    def add(el):
        parts.append(el)

    # behind the head: the long back hair and the side ponytail
    add(path("M-112 0 C-122 -96 -62 -132 0 -132 C62 -132 122 -96 112 0 L118 140 Q0 168 -118 140 Z",
             fill=hair_grad, stroke=line, stroke_width=f(ow), stroke_linejoin="round"))
    if lk["ponytail"]:
        add(path("M96 -76 C176 -80 184 40 150 118 C138 70 124 20 100 -30 Z", fill=hair_grad, stroke=line,
                 stroke_width=f(ow), stroke_linejoin="round"))
        add(path("M120 -50 Q150 10 146 80", fill="none", stroke=dark(hair, 0.3), stroke_width="4",
                 stroke_linecap="round"))
    # body: arms, legs and shoes under the outfit
    for side in (-1, 1):
        add(path("M%s 112 L%s 196" % (f(side * 48), f(side * 74)), stroke=line, stroke_width=f(26 + 2 * ow),
                 stroke_linecap="round"))
        add(path("M%s 112 L%s 196" % (f(side * 48), f(side * 74)), stroke=skin, stroke_width="26",
                 stroke_linecap="round"))
        add(rect(side * 24 - 13, 222, 26, 82, 10, fill=skin, stroke=line, stroke_width=f(ow)))
        add(ellipse(side * 28, 306, 26, 14, fill=lk["shoes"], stroke=line, stroke_width=f(ow)))
        add(ellipse(side * 28 - 6, 301, 10, 4, fill=WHITE, opacity="0.6"))
    add(rect(-15, 76, 30, 34, 8, fill=dark(skin, 0.1), stroke=line, stroke_width=f(ow)))
    add(path("M-44 100 Q0 88 44 100 Q62 104 64 126 L80 232 Q0 250 -80 232 L-64 126 Q-62 104 -44 100 Z",
             fill=out_grad, stroke=line, stroke_width=f(ow), stroke_linejoin="round"))
    for side in (-1, 1):        # short puffed sleeves
        add(path("M%s 102 Q%s 100 %s 140 Q%s 150 %s 138 Z" % (f(side * 40), f(side * 70), f(side * 76),
                                                            f(side * 62), f(side * 48)),
                 fill=out_grad, stroke=line, stroke_width=f(ow), stroke_linejoin="round"))
    add(path("M-24 100 Q0 124 24 100", fill=WHITE, stroke=line, stroke_width="5", stroke_linejoin="round"))
    add(path(star_path(0, 172, 20, 9, round_=3), fill=CANDY["yellow"], stroke=line, stroke_width="4"))
    add(path("M-60 226 Q0 240 60 226", fill="none", stroke=WHITE, stroke_width="5", opacity="0.6",
             stroke_linecap="round"))
    for side in (-1, 1):        # hands
        add(circle(side * 76, 200, 15, fill=skin, stroke=line, stroke_width=f(ow)))
    if lk["treat"]:             # a lollipop in one hand, so a mirrored avatar is easy to tell
        add(path("M-76 196 L-122 132", stroke=line, stroke_width="14", stroke_linecap="round"))
        add(path("M-76 196 L-122 132", stroke=WHITE, stroke_width="6", stroke_linecap="round"))
        add(circle(-132, 112, 32, fill=CANDY["pink"], stroke=line, stroke_width=f(ow)))
        add(path("M-134 112 A5 5 0 0 1 -124 112 A10 10 0 0 1 -144 112 A15 15 0 0 1 -114 112", fill="none",
                 stroke=WHITE, stroke_width="6", stroke_linecap="round"))
        add(circle(-76, 200, 15, fill=skin, stroke=line, stroke_width=f(ow)))
    # the head
    for side in (-1, 1):
        add(ellipse(side * 88, 14, 17, 21, fill=skin, stroke=line, stroke_width=f(ow)))
    add(ellipse(0, 0, 92, 86, fill=skin_grad, stroke=line, stroke_width=f(ow)))
    for side in (-1, 1):
        x = side * 36
        add(ellipse(side * 60, 40, 15, 8, fill=CANDY["pink"], opacity="0.45"))
        add(ellipse(x, 12, 21, 25, fill=WHITE, stroke=line, stroke_width="4"))
        add(ellipse(x, 15, 17, 21, fill=p.linear([(0, dark(lk["eye"], 0.25)), (1, light(lk["eye"], 0.3))])))
        add(ellipse(x, 15, 8, 10, fill=dark(lk["eye"], 0.6)))
        add(circle(x - 6, 4, 6.5, fill=WHITE))      # both eyes catch the light on the same side
        add(circle(x + 6, 24, 3, fill=WHITE, opacity="0.9"))
        # the upper lash hugs the top of the eye and flicks up at the outer corner
        outer = x + side * 23
        add(path("M%s 8 Q%s -32 %s 8 L%s 0" % (f(x - side * 23), f(x), f(outer), f(outer + side * 7)),
                 fill="none", stroke=line, stroke_width="6", stroke_linecap="round", stroke_linejoin="round"))
        add(path("M%s -24 Q%s -38 %s -24" % (f(x - 15), f(x), f(x + 15)), fill="none", stroke=dark(hair, 0.35),
                 stroke_width="6", stroke_linecap="round"))
    add(path("M-14 44 Q0 46 14 44 Q12 62 0 62 Q-12 62 -14 44 Z", fill="#b8405e", stroke=line, stroke_width="4",
             stroke_linejoin="round"))
    add(path("M-7 56 Q0 50 7 56 Q4 61 0 61 Q-4 61 -7 56 Z", fill="#ff8fa8"))

    def earrings():
        out = []
        for side in (-1, 1):
            x = side * 92
            out.append(path("M%s 30 V60" % f(x), stroke=line, stroke_width="4", stroke_linecap="round"))
            out.append(circle(x, 30, 6, fill=CANDY["yellow"], stroke=line, stroke_width="3"))
            out.append(path(heart_path(x, 78, 21), fill=CANDY["pink"], stroke=line, stroke_width="4.5",
                            stroke_linejoin="round"))
            out.append(ellipse(x - 7, 70, 5.5, 3.5, fill=WHITE, opacity="0.8"))
        return "".join(out)

    if lk["earrings"] and not lk["earrings_over"]:
        add(earrings())
    d, strands = _hair_parts(lk)
    add(path(d, fill=hair_grad, stroke=line, stroke_width=f(ow), stroke_linejoin="round"))
    add(path(strands, fill="none", stroke=dark(hair, 0.3), stroke_width="4", stroke_linecap="round"))
    add(path("M-70 -92 Q-36 -114 0 -114 Q36 -114 70 -92", fill="none", stroke=WHITE, stroke_width="9",
             stroke_linecap="round", opacity="0.4"))
    if lk["earrings"] and lk["earrings_over"]:
        add(earrings())
    if lk["ponytail"]:
        add(circle(104, -66, 13, fill=CANDY["pink"], stroke=line, stroke_width="5"))
    if lk["clip"]:
        add(path(star_path(-64, -78, 20, 9, round_=3), fill=CANDY["yellow"], stroke=line, stroke_width="4.5"))
    if lk["hatted"]:
        hat = lk["hat"]
        add(path("M-80 -86 C-84 -176 84 -176 80 -86 Z", fill=p.linear([(0, light(hat, 0.35)), (1, hat)]),
                 stroke=line, stroke_width=f(ow), stroke_linejoin="round"))
        add(ellipse(0, -84, 132, 24, fill=p.linear([(0, light(hat, 0.2)), (1, dark(hat, 0.12))]), stroke=line,
                    stroke_width=f(ow)))
        add(path("M-79 -102 Q0 -116 79 -102 L80 -88 Q0 -102 -80 -88 Z", fill=CANDY["pink"], stroke=line,
                 stroke_width="4", stroke_linejoin="round"))
        for k in range(5):
            a = math.radians(k * 72 - 90)
            add(circle(50 + 11 * math.cos(a), -104 + 11 * math.sin(a), 9, fill=WHITE, stroke=line, stroke_width="3"))
        add(circle(50, -104, 7, fill=CANDY["yellow"], stroke=line, stroke_width="3"))
        add(path("M-52 -148 Q-30 -160 -6 -160", fill="none", stroke=WHITE, stroke_width="8", stroke_linecap="round",
                 opacity="0.5"))
    flip = " scale(-1 1)" if mirror else ""
    return group([ellipse(0, 318, 120, 16, fill=INK, opacity="0.12")] + parts,
                 transform="translate(%s %s) scale(%s)%s" % (f(cx), f(cy), f(s), flip))


# ---------------------------------------------------------------- the editor screen

def _side_pictures():
    blue, purple, coral = CANDY["blue"], CANDY["purple"], CANDY["coral"]
    return {("mirror", False): numbered.round_button("Mirror", False, blue),
            ("mirror", True): numbered.round_button("Mirror", True, blue),
            ("layer", False): numbered.round_button("Layer", False, purple),
            ("layer", True): numbered.round_button("Layer", True, purple),
            ("remove", False): numbered.round_button("Trash", False, coral),
            ("remove", True): numbered.round_button("Trash", True, coral)}


def corner_button(p, glyph, colour, x, y, size=CORNER_SIZE):
    return group([embed(p, shell.circle_button(colour), x, y, size),
                  glyphs.placed_colours(glyphs.GLYPHS[glyph], x + size * 0.24, y + size * 0.2, size * 0.52)])


def palette_button(p, x=PALETTE_XY[0], y=PALETTE_XY[1], size=SIDE_SIZE):
    return embed(p, numbered.round_button("Palette", True, CANDY["orange"]), x, y, size)


def tab_strip(p, selected, first):
    """The row of category tabs; first is the (fractional) index of the leftmost tab shown."""
    out = [rect(0, TAB_Y, SCREEN_W, TAB_H, 0, fill=light(CANDY["pink"], 0.55)),
           rect(0, TAB_Y, SCREEN_W, 8, 0, fill=INK, opacity="0.25")]
    y = TAB_Y + (TAB_H - TAB_SIZE) / 2.0
    for c in range(14):
        x = 20 + (c - first) * TAB_PITCH
        if x < -TAB_SIZE or x > SCREEN_W:
            continue
        colour = numbered.TAB_COLOURS[c % len(numbered.TAB_COLOURS)]
        out.append(embed(p, numbered.tab(numbered.AVATAR_TABS[c], c == selected, colour), x, y, TAB_SIZE))
    return out


def tab_x(selected, first):
    """The centre of a tab on the screen, for pointing at it."""
    return (20 + (selected - first) * TAB_PITCH + TAB_SIZE / 2.0, TAB_Y + TAB_H / 2.0)


def item_grid(p, category, scroll, picked=0):
    """The grid of parts of one category, scrolled down by scroll rows."""
    out = [rect(0, GRID_Y, SCREEN_W, SCREEN_H - GRID_Y, 0, fill=CREAM)]
    colours = [CANDY[k] for k in ("pink", "blue", "green", "orange", "purple", "yellow", "coral", "mint", "sky")]
    clip = p.clip(rect(0, GRID_Y, SCREEN_W, SCREEN_H - GRID_Y, 0))
    cells = []
    for row in range(7):
        y = GRID_Y + 24 + (row - scroll) * ROW
        if y > SCREEN_H or y + CELL < GRID_Y:
            continue
        for col in range(COLS):
            k = row * COLS + col
            x = GAP + col * (CELL + GAP)
            chosen = k == picked
            cells.append(rect(x, y + 6, CELL, CELL, 30, fill="#e4dcee"))
            cells.append(rect(x, y, CELL, CELL, 30, fill=light(CANDY["yellow"], 0.5) if chosen else WHITE,
                              stroke=INK if chosen else "#b9aecb", stroke_width="6" if chosen else "4"))
            c = colours[(k * 5 + category) % len(colours)]
            cells.append(glyphs.placed_colours(glyphs.GLYPHS[numbered.AVATAR_TABS[category]], x + 28, y + 26, 104,
                                               fill=c, accent=WHITE))
    out.append(group(cells, clip_path=clip))
    return out


def scrollbar(top):
    """The grid's scroll bar; top is how far down the thumb sits, 0 (top) to 1 (bottom)."""
    y0, y1 = GRID_Y + 20, SCREEN_H - 20
    length = (y1 - y0) * 0.32
    y = y0 + (y1 - y0 - length) * top
    return group([rect(SCREEN_W - 14, y0, 10, y1 - y0, 5, fill="#e4dcee"),
                  rect(SCREEN_W - 16, y, 14, length, 7, fill=CANDY["pink"], stroke=INK, stroke_width="3")])


def editor(p, lk, tab=0, first=0.0, scroll=0.0, mirror=False, remove=True, layer=True, grid=True):
    """The whole avatar editor screen in screen units."""
    side = _side_pictures()
    out = [rect(0, 0, SCREEN_W, SCREEN_H, 0, fill=p.linear([(0, "#e3f4ff"), (0.5, "#f4efff"), (1, "#fff3fa")])),
           ellipse(540, 930, 330, 60, fill=WHITE, opacity="0.7")]
    for x, y, r in [(250, 200, 22), (860, 520, 16), (230, 800, 14), (820, 860, 24)]:
        out.append(circle(x, y, r, fill=WHITE, opacity="0.8"))
    out.append(avatar(p, AVATAR_XY[0], AVATAR_XY[1], AVATAR_SCALE, lk, mirror))
    out.append(corner_button(p, "Back", CANDY["blue"], *BACK_XY))
    out.append(corner_button(p, "Menu", CANDY["pink"], *MENU_XY))
    out.append(embed(p, side[("mirror", mirror)], SIDE_X, SIDE_Y["mirror"], SIDE_SIZE))
    out.append(embed(p, side[("layer", layer)], SIDE_X, SIDE_Y["layer"], SIDE_SIZE))
    out.append(embed(p, side[("remove", remove)], SIDE_X, SIDE_Y["remove"], SIDE_SIZE))
    out.append(palette_button(p))
    out += tab_strip(p, tab, first)
    if grid:
        out += item_grid(p, tab, scroll)
        out.append(scrollbar(min(1.0, scroll / 3.0)))
    return out


def side_centre(name):
    return (SIDE_X + SIDE_SIZE / 2.0, SIDE_Y[name] + SIDE_SIZE * 0.48)


# ---------------------------------------------------------------- the scene maker and the windows

def scene_screen(p, lk):
    """The scene maker with the avatar standing in a sunny meadow."""
    out = [rect(0, 0, SCREEN_W, SCREEN_H, 0, fill=p.linear([(0, "#8fd6ff"), (1, "#e6f7ff")])),
           circle(850, 260, 120, fill=CANDY["yellow"], stroke=INK, stroke_width="10"),
           circle(810, 225, 30, fill=WHITE, opacity="0.5")]
    for k in range(8):
        a = math.radians(k * 45)
        out.append(path("M%s %s L%s %s" % (f(850 + 150 * math.cos(a)), f(260 + 150 * math.sin(a)),
                                           f(850 + 190 * math.cos(a)), f(260 + 190 * math.sin(a))),
                        stroke=CANDY["yellow"], stroke_width="22", stroke_linecap="round"))
    for cx, cy, s in [(240, 300, 70), (560, 520, 50)]:
        puffs = [(-1.0, 0.1, 0.6), (-0.3, -0.35, 0.8), (0.5, -0.2, 0.7), (1.1, 0.15, 0.5)]
        shapes = [circle(cx + x * s, cy + y * s, r * s) for x, y, r in puffs]
        out.append(group(shapes, fill=INK, stroke=INK, stroke_width="18", opacity="0.35"))
        out.append(group(shapes, fill=WHITE))
    out.append(path("M0 1060 Q300 900 620 1040 Q860 960 1080 1020 V1920 H0 Z", fill="#7fdc8f", stroke=INK,
                    stroke_width="10"))
    out.append(path("M0 1240 Q420 1120 1080 1260 V1920 H0 Z", fill="#5fd48a", stroke=INK, stroke_width="10"))
    # a tree and flowers, the kind of things the scene maker adds
    out.append(rect(150, 960, 60, 260, 20, fill="#a0724e", stroke=INK, stroke_width="10"))
    for x, y, r in [(180, 880, 130), (100, 960, 90), (265, 960, 90)]:
        out.append(circle(x, y, r, fill="#5cc878", stroke=INK, stroke_width="10"))
    out.append(path("M60 930 Q100 860 180 850 Q260 860 300 930 Q180 880 60 930 Z", fill="#5cc878"))
    for x, y in [(120, 860), (230, 900), (170, 990)]:
        out.append(circle(x, y, 18, fill=CANDY["coral"], stroke=INK, stroke_width="6"))
    for x, y, c in [(760, 1420, CANDY["pink"]), (880, 1500, CANDY["yellow"]), (640, 1520, CANDY["purple"])]:
        out.append(path("M%s %s V%s" % (f(x), f(y), f(y + 90)), stroke="#2f7a5a", stroke_width="10"))
        for k in range(5):
            a = math.radians(k * 72)
            out.append(circle(x + 26 * math.cos(a), y + 26 * math.sin(a), 20, fill=c, stroke=INK, stroke_width="6"))
        out.append(circle(x, y, 16, fill=CANDY["yellow"], stroke=INK, stroke_width="6"))
    out.append(avatar(p, 500, 1010, 1.25, lk))
    # the scene maker's own tab bar along the bottom
    out.append(rect(0, 1700, SCREEN_W, 220, 0, fill=light(CANDY["blue"], 0.55), stroke=INK, stroke_width="8"))
    for k in range(6):
        colour = numbered.TAB_COLOURS[(k + 3) % len(numbered.TAB_COLOURS)]
        out.append(embed(p, numbered.tab(numbered.SCENE_TABS[k], k == 2, colour), 24 + k * 172, 1736, 150))
    return out


def dialog(p, x, y, w, h):
    """The question shown on the way out: keep the avatar (check) or throw it away (trash)."""
    out = [embed(p, shell.window_frame(light(CANDY["pink"], 0.2)), x, y, w)]
    bw = w * 0.34
    by = y + h * 0.55
    for k, (glyph, colour) in enumerate([("Check", CANDY["green"]), ("Trash", CANDY["coral"])]):
        bx = x + w * (0.12 if k == 0 else 0.54)
        out.append(embed(p, shell.circle_button(colour), bx, by, bw))
        out.append(glyphs.placed_colours(glyphs.GLYPHS[glyph], bx + bw * 0.22, by + bw * 0.17, bw * 0.56))
    # a question mark above the two answers: the only mark this question needs in any language
    out.append(circle(x + w * 0.5, y + h * 0.3, w * 0.17, fill=light(CANDY["sky"], 0.5), stroke=INK,
                      stroke_width="4"))
    out.append(glyphs.placed_colours(glyphs.GLYPHS["Tutorial"], x + w * 0.39, y + h * 0.19, w * 0.22,
                                     fill=CANDY["yellow"]))
    return out


COLOUR_TABS = ["Face", "Eye", "Eye", "Bangs", "LongHair", "Shirt", "Dress", "Shoe", "Hat"]
SWATCHES = ["#5a3a2a", "#8a5a3a", "#f0d080", "#3e3646", "#c8a8f0", "#ffa8c8", "#80b8f0", "#90e0c0",
            "#d8602a", "#ffe060", "#ff8070", "#fafafa"]
_SHOE = [("f", "M14 44 Q14 30 28 30 H44 Q50 30 52 40 L56 52 Q86 56 88 70 Q90 80 78 80 H22 Q14 80 14 70 Z"),
         ("d", 5, "M14 66 H88")]


def colour_window(p, x, y, w, h, tab, swatch):
    """The colour window: nine colour tabs down the left beside a two-column grid of swatches."""
    out = [rect(x + 4, y + 10, w, h, 34, fill=INK, opacity="0.2"),
           rect(x, y, w, h, 34, fill=light(CANDY["sky"], 0.2), stroke=INK, stroke_width="6"),
           rect(x + 18, y + 18, w - 36, h - 36, 24, fill=CREAM, stroke=INK, stroke_width="3", stroke_opacity="0.35")]
    tw = w * 0.3
    th = (h - 52) / 9.0
    for k, g in enumerate(COLOUR_TABS):
        ty = y + 26 + k * th
        chosen = k == tab
        body = CANDY["pink"] if chosen else "#efe8f6"
        out.append(rect(x + 26, ty + 2, tw + (14 if chosen else 0), th - 5, 14,
                        fill=p.linear([(0, light(body, 0.35)), (1, body)]), stroke=INK, stroke_width="4",
                        stroke_opacity="1" if chosen else "0.45"))
        parts = _SHOE if g == "Shoe" else glyphs.GLYPHS[g]
        size = th * 0.8
        accent = CANDY["green"] if k == 2 else CANDY["pink"]
        fill = WHITE if chosen else ["#ffd9bd", "#8fd6ff", CANDY["mint"], "#c88a50", CANDY["pink"], "#8fd3ff",
                                     CANDY["yellow"], CANDY["coral"], CANDY["purple"]][k]
        out.append(glyphs.placed_colours(parts, x + 26 + tw / 2.0 - size / 2, ty + th * 0.08, size, fill=fill,
                                         accent=accent))
        if k == 2:      # the odd-eye tab: one eye of a second colour
            out.append(circle(x + 26 + tw / 2.0 + size * 0.32, ty + th * 0.72, size * 0.16, fill=CANDY["green"],
                              stroke=INK, stroke_width="3"))
    gx = x + 26 + tw + 26
    gw = x + w - 26 - gx
    sw = (gw - 14) / 2.0
    sh = (h - 52) / 6.0
    for k, c in enumerate(SWATCHES):
        sx = gx + (k % 2) * (sw + 14)
        sy = y + 26 + (k // 2) * sh
        chosen = k == swatch
        out.append(rect(sx, sy + 6, sw, sh - 12, (sh - 12) / 2, fill=c, stroke=INK,
                        stroke_width="6" if chosen else "4"))
        out.append(rect(sx + sw * 0.2, sy + 12, sw * 0.45, (sh - 12) * 0.18, 5, fill=WHITE, opacity="0.55"))
        out.append(circle(sx + sw * 0.78, sy + sh / 2.0, sh * 0.12, fill=dark(c, 0.45)))
        if chosen:
            out.append(rect(sx - 6, sy, sw + 12, sh, sh / 2, fill="none", stroke=CANDY["yellow"], stroke_width="5"))
    return out, (gx, y + 26, sw, sh)


# ---------------------------------------------------------------- the seven pages

def page_category_and_item():
    """Tabs slide left and right to pick a category; the parts slide up and down."""
    p = Pic(W, H)
    card(p)
    lk = look(hatted=True)
    ph = phone(p, 40, 91, 232, editor(p, lk, tab=HAT_TAB, first=7.6, scroll=0.55))
    zv = zoom(p, (0, TAB_Y - 10, SCREEN_W, 800), (340, 140, 440),
              editor(p, lk, tab=HAT_TAB, first=7.6, scroll=0.55), source=ph)
    p.add(arrow((360, 96), (560, 70), (760, 96), colour=CANDY["yellow"], w=26, both=True))
    top, bottom = zv.pt(0, GRID_Y + 10)[1], zv.pt(0, TAB_Y + 790)[1]
    p.add(arrow((824, top), (838, (top + bottom) / 2), (824, bottom), colour=CANDY["mint"], w=26, both=True))
    tx, ty = zv.pt(*tab_x(9, 7.6))
    p.add(press(tx + 2, ty + 10, 18, 0.7, CANDY["purple"]))
    gx, gy = zv.pt(GAP * 5 + CELL * 4.5, GRID_Y + 24 + 1.45 * ROW + CELL / 2)
    p.add(press(gx + 2, gy + 4, -14, 0.7, CANDY["blue"]))
    return p


def page_scroll_reset():
    """Tapping the chosen tab again brings the grid back to its first row."""
    p = Pic(W, H)
    card(p)
    lk = look(hatted=True)
    ph = phone(p, 28, 91, 232, editor(p, lk, tab=HAT_TAB, first=7.6, scroll=2.6))
    px, py = ph.pt(*tab_x(HAT_TAB, 7.6))
    p.add(arrow((292, 330), (330, 316), (368, 330), colour=CANDY["yellow"], w=24))
    zv = zoom(p, (0, TAB_Y - 10, SCREEN_W, 960), (380, 128, 400), editor(p, lk, tab=HAT_TAB, first=7.6, scroll=0.0))
    # the first row glows: that is where the grid lands
    r0 = zv.pt(0, GRID_Y + 14)
    r1 = zv.pt(SCREEN_W, GRID_Y + 34 + CELL)
    for colour, width in ((INK, 11), (CANDY["yellow"], 6)):
        p.add(rect(r0[0] + 6, r0[1], r1[0] - r0[0] - 12, r1[1] - r0[1], 18, fill="none", stroke=colour,
                   stroke_width=str(width)))
    row_y = (r0[1] + r1[1]) / 2
    p.add(arrow((808, 486), (876, 330), (790, row_y), colour=CANDY["mint"], w=28))
    p.add(sparkle(r0[0] - 8, r0[1] + 4, 12, CANDY["yellow"]), sparkle(r1[0] - 30, r1[1] + 4, 10, CANDY["yellow"]))
    tx, ty = zv.pt(*tab_x(HAT_TAB, 7.6))
    p.add(glow(p, tx, ty, 36))
    p.add(press(px + 2, py + 4, -24, 0.62, CANDY["purple"], 14))
    return p


def page_to_background():
    """The back button asks to keep or throw away the avatar, then opens the scene maker."""
    p = Pic(W, H)
    card(p)
    lk = look(hatted=True)
    ph = phone(p, 24, 130, 200, editor(p, lk, tab=HAT_TAB, first=7.6, scroll=0.3))
    bx, by = ph.pt(BACK_XY[0] + CORNER_SIZE / 2.0, BACK_XY[1] + CORNER_SIZE * 0.47)
    p.add(glow(p, bx, by, 18))
    cx, cy, size = 150, 72, 76
    p.add(callout(p, cx, cy, 48, [corner_button(p, "Back", CANDY["blue"], cx - size / 2, cy - size * 0.47, size)],
                  (bx, by)))
    p.add(arrow((252, 326), (288, 314), (324, 326), colour=CANDY["yellow"], w=24))
    p.add(*dialog(p, 330, 216, 220, 220))
    p.add(arrow((556, 326), (592, 314), (628, 326), colour=CANDY["yellow"], w=24))
    phone(p, 636, 130, 200, scene_screen(p, lk))
    for x, y, s in [(612, 96, 16), (846, 150, 12), (850, 520, 14), (440, 170, 12)]:
        p.add(sparkle(x, y, s, CANDY["yellow"]))
    p.add(press(cx + 24, cy + 14, -62, 0.62, CANDY["purple"], 12))
    return p


def page_colour():
    """The palette button opens the colour window; a tap on a swatch recolours the avatar."""
    p = Pic(W, H)
    card(p)
    before = look()
    ph = phone(p, 28, 150, 224, editor(p, before, tab=5, first=1.2, scroll=0.0))
    px, py = ph.pt(PALETTE_XY[0] + SIDE_SIZE / 2.0, PALETTE_XY[1] + SIDE_SIZE * 0.48)
    p.add(glow(p, px, py, 18))
    cx, cy, size = 118, 66, 80
    p.add(callout(p, cx, cy, 48, [palette_button(p, cx - size / 2, cy - size * 0.48, size)], (px, py)))
    p.add(arrow((176, 52), (290, 40), (326, 118), colour=CANDY["yellow"], w=20))
    items, (gx, gy, sw, sh) = colour_window(p, 330, 70, 300, 480, tab=3, swatch=5)
    p.add(*items)
    sx, sy = gx + sw * 1.5 + 14, gy + 2 * sh + sh * 0.5
    after = look(hair="#ffa8c8")
    p.add(ellipse(756, 452, 96, 18, fill=WHITE, opacity="0.6"))
    p.add(avatar(p, 756, 252, 0.62, after))
    p.add(arrow((612, sy - 46), (640, sy - 120), (696, sy - 112), colour=CANDY["pink"], w=20))
    for x, y, s in [(672, 110, 18), (840, 150, 14), (852, 360, 12), (666, 420, 10)]:
        p.add(sparkle(x, y, s, CANDY["yellow"]))
    p.add(press(cx - 22, cy + 18, 52, 0.6, CANDY["purple"], 12))
    p.add(press(sx + sw * 0.28, sy + sh * 0.28, -32, 0.74, CANDY["blue"], 18))
    return p


def page_remove():
    """With the hat tab chosen, the remove button takes the hat off."""
    p = Pic(W, H)
    card(p)
    region = (0, 190, SCREEN_W, 1020)
    with_hat = look(hatted=True)
    left = zoom(p, region, (110, 156, 326), editor(p, with_hat, tab=HAT_TAB, first=7.6, remove=True, grid=False))
    right = zoom(p, region, (522, 156, 326), editor(p, look(), tab=HAT_TAB, first=7.6, remove=False, grid=False))
    p.add(arrow((444, 318), (479, 304), (514, 318), colour=CANDY["yellow"], w=26))
    for v in (left, right):
        cx, cy = v.pt(*tab_x(HAT_TAB, 7.6))
        half = TAB_SIZE * 0.58 * v.s
        for colour, width in ((INK, 9), (CANDY["yellow"], 5)):
            p.add(rect(cx - half, cy - half, 2 * half, 2 * half, 14, fill="none", stroke=colour,
                       stroke_width=str(width)))
    hx, hy = right.pt(AVATAR_XY[0], AVATAR_XY[1] - 140 * AVATAR_SCALE)
    p.add(poof(hx, hy, 44))
    rx, ry = left.pt(*side_centre("remove"))
    p.add(glow(p, rx, ry, 28), press(rx - 12, ry + 16, 48, 0.72, CANDY["purple"], 12))
    return p


def page_mirror():
    """The mirror button shows the avatar turned the other way."""
    p = Pic(W, H)
    card(p)
    lk = look(treat=True)
    p.add(rect(60, 48, 760, 404, 44, fill=INK, opacity="0.12"),
          rect(60, 40, 760, 404, 44, fill=p.linear([(0, "#e3f4ff"), (1, "#fff3fa")]), stroke=INK,
               stroke_width="6"))
    # the mirror pane in the middle
    p.add(rect(420, 62, 40, 360, 20, fill=p.linear([(0, "#bfe9ff"), (1, "#e9f7ff")], x2=1, y2=0), stroke=INK,
               stroke_width="5"),
          path("M432 90 V210 M432 236 V262", stroke=WHITE, stroke_width="7", stroke_linecap="round"))
    p.add(avatar(p, 240, 214, 0.62, lk), avatar(p, 640, 214, 0.62, lk, mirror=True))
    p.add(arrow((250, 104), (440, 40), (630, 104), colour=CANDY["sky"], w=24, both=True))
    side = _side_pictures()
    size = 96
    p.add(embed(p, side[("mirror", False)], 240 - size / 2, 462, size))
    bx, by = 640, 462 + size * 0.48
    p.add(glow(p, bx, by, 40), embed(p, side[("mirror", True)], 640 - size / 2, 462, size))
    p.add(press(bx + 38, by + 10, -72, 0.85, CANDY["purple"]))
    return p


def page_layer():
    """The layer button moves the earrings from under the bangs to over them."""
    p = Pic(W, H)
    card(p)
    common = dict(earrings=True, ponytail=False, clip=False, lock=64, hair="#5a3a2a")
    for cx, lk in [(200, look(earrings_over=False, **common)), (680, look(earrings_over=True, **common))]:
        clip = p.clip(circle(cx, 380, 160))
        p.add(circle(cx + 4, 390, 160, fill=INK, opacity="0.2"),
              circle(cx, 380, 160, fill=p.linear([(0, "#e3f4ff"), (1, "#fff3fa")])),
              group([avatar(p, cx, 330, 1.3, lk)], clip_path=clip),
              circle(cx, 380, 160, fill="none", stroke=INK, stroke_width="7"))
    # the earrings of the right-hand picture sparkle: now they sit on top
    for x, y in [(680 - 92 * 1.3 - 34, 330 + 60 * 1.3), (680 + 92 * 1.3 + 34, 330 + 56 * 1.3)]:
        p.add(sparkle(x, y, 13, CANDY["yellow"]))
    p.add(arrow((372, 420), (440, 396), (508, 420), colour=CANDY["yellow"], w=24, both=True))
    bx, by = 440, 116
    p.add(glow(p, bx, by, 52))
    p.add(embed(p, numbered.round_button("Layer", True, CANDY["purple"]), bx - 55, by - 53, 110))
    p.add(press(bx + 40, by + 10, -68, 0.85, CANDY["blue"]))
    return p


PAGES = [page_category_and_item, page_scroll_reset, page_to_background, page_colour, page_remove, page_mirror,
         page_layer]


def page(i):
    """Page i (1 to 7) of the avatar editor's tutorial."""
    return PAGES[i - 1]()


import scene_tutorial_art  # noqa: E402  (it draws with the helpers above)


def scene_page(i):
    """Page i (1 to 10) of the scene editor's tutorial."""
    return scene_tutorial_art.PAGES[i - 1]()
