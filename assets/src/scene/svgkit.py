"""Small drawing kit shared by every scene picture.

Everything is drawn in the one toy-box style: warm plum outlines, round joins,
candy colours, a soft highlight on the upper left and a soft shade on the lower
right. A Canvas collects the elements of one picture and the gradients and clip
paths it needs; every id is prefixed so that several pictures can be inlined into
one contact sheet without clashing.
"""

import math

INK = "#3b2a4a"
WHITE = "#ffffff"
BLUSH = "#ff8fb1"

# The candy palette every family draws from.
SKY = "#7cc8f4"
MINT = "#8fe3c0"
PINK = "#ff9ccf"
YELLOW = "#ffd84d"
LILAC = "#c3a6f2"
CORAL = "#ff8a7a"
ORANGE = "#ffb05c"
GREEN = "#7fd46b"
RED = "#ff6b6b"
BROWN = "#c98e5a"
CREAM = "#fff3d6"
GREY = "#cfd3e0"
CANDY = [SKY, MINT, PINK, YELLOW, LILAC, CORAL, ORANGE, GREEN]


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _mix(c1, c2, t):
    a, b = _hex(c1), _hex(c2)
    return "#%02x%02x%02x" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def light(c, t=0.35):
    return _mix(c, WHITE, t)


def dark(c, t=0.2):
    return _mix(c, INK, t)


def f(x):
    """Formats a number compactly and identically on every run."""
    if isinstance(x, int):
        return str(x)
    s = "%.2f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


class Canvas:
    """One picture: a view box in drawing units and the elements drawn into it."""

    def __init__(self, w, h, prefix="p"):
        self.w, self.h = w, h
        self.prefix = prefix
        self.defs = []
        self.body = []
        self._n = 0

    # -- ids and paint servers -------------------------------------------------
    def uid(self, kind):
        self._n += 1
        return "%s-%s%d" % (self.prefix, kind, self._n)

    def shade(self, color, angle=90):
        """A soft top-to-bottom gradient from a lighter to a slightly deeper tone."""
        gid = self.uid("g")
        x2 = f(0.5 + 0.5 * math.cos(math.radians(angle)))
        y2 = f(0.5 + 0.5 * math.sin(math.radians(angle)))
        x1 = f(1 - float(x2))
        y1 = f(1 - float(y2))
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (gid, x1, y1, x2, y2, light(color, 0.3), dark(color, 0.08)))
        return "url(#%s)" % gid

    def radial(self, inner, outer):
        gid = self.uid("r")
        self.defs.append(
            '<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient>' % (gid, inner, outer))
        return "url(#%s)" % gid

    def vgrad(self, stops):
        """A vertical gradient through the given colours, top to bottom."""
        gid = self.uid("v")
        n = len(stops) - 1
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (f(i / n), c) for i, c in enumerate(stops))
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (gid, s))
        return "url(#%s)" % gid

    def clip(self, inner):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    # -- elements --------------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    @staticmethod
    def style(fill=WHITE, sw=2.6, stroke=INK, opacity=None, extra=""):
        s = 'fill="%s"' % fill
        if sw:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw))
        if opacity is not None:
            s += ' opacity="%s"' % f(opacity)
        if extra:
            s += " " + extra
        return s

    def circle(self, cx, cy, r, **kw):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), self.style(**kw)))

    def ellipse(self, cx, cy, rx, ry, rot=0, **kw):
        t = ' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)) if rot else ""
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s %s/>' % (f(cx), f(cy), f(rx), f(ry), t, self.style(**kw)))

    def rect(self, x, y, w, h, r=0, **kw):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(r), self.style(**kw)))

    def path(self, d, **kw):
        self.add('<path d="%s" %s/>' % (d, self.style(**kw)))

    def poly(self, points, **kw):
        self.add('<polygon points="%s" %s/>' % (pts(points), self.style(**kw)))

    def line(self, points, sw=2.6, stroke=INK, opacity=None):
        self.add('<polyline points="%s" %s/>' % (pts(points), self.style(fill="none", sw=sw, stroke=stroke, opacity=opacity)))

    def group(self, inner_fn, transform):
        self.add('<g transform="%s">' % transform)
        inner_fn()
        self.add('</g>')

    def open(self, transform="", extra=""):
        self.add('<g%s%s>' % (' transform="%s"' % transform if transform else "", " " + extra if extra else ""))

    def close(self):
        self.add('</g>')

    def gloss(self, cx, cy, rx, ry, rot=-30, opacity=0.55):
        """The small white shine every round thing gets on its upper left."""
        self.ellipse(cx, cy, rx, ry, rot=rot, fill=WHITE, sw=0, opacity=opacity)

    def text(self, x, y, s, size, fill, sw=None, stroke=INK, weight="bold", family="Noto Sans", anchor="middle", extra=""):
        """Chunky outlined lettering: a fat ink stroke under a fattened fill."""
        sw = size * 0.16 if sw is None else sw
        esc = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        base = 'x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s"' % (
            f(x), f(y), family, weight, f(size), anchor)
        self.add('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s>%s</text>' % (
            base, stroke, stroke, f(sw + size * 0.08), " " + extra if extra else "", esc))
        self.add('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s>%s</text>' % (
            base, fill, fill if not fill.startswith("url") else light(INK, 0.9), f(size * 0.05), " " + extra if extra else "", esc))

    # -- output ------------------------------------------------------------------
    def inner(self):
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return d + "".join(self.body)

    def document(self, px_w, px_h):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">%s</svg>\n'
                % (px_w, px_h, f(self.w), f(self.h), self.inner()))

    def nested(self, x, y, w, h):
        """This picture placed into a box of a bigger picture, keeping its aspect."""
        return ('<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 %s %s" preserveAspectRatio="xMidYMid meet" overflow="hidden">%s</svg>'
                % (f(x), f(y), f(w), f(h), f(self.w), f(self.h), self.inner()))


def face(c, cx, cy, s, mood="smile", eye_gap=None, cheeks=True, ink=INK):
    """A friendly face: shiny round eyes, rosy cheeks and a small mouth; s is the eye size."""
    g = s * 3.2 if eye_gap is None else eye_gap
    for side in (-1, 1):
        ex = cx + side * g / 2
        if mood == "happy":
            c.path("M%s,%s q%s,%s %s,0" % (f(ex - s), f(cy + s * 0.3), f(s), f(-s * 1.6), f(2 * s)),
                   fill="none", sw=s * 0.7, stroke=ink)
        elif mood == "sleepy":
            c.path("M%s,%s q%s,%s %s,0" % (f(ex - s), f(cy), f(s), f(s * 1.2), f(2 * s)),
                   fill="none", sw=s * 0.6, stroke=ink)
        else:
            c.ellipse(ex, cy, s * 0.95, s * 1.15, fill=ink, sw=0)
            c.circle(ex - s * 0.3, cy - s * 0.4, s * 0.38, fill=WHITE, sw=0)
            c.circle(ex + s * 0.35, cy + s * 0.4, s * 0.16, fill=WHITE, sw=0)
        if cheeks:
            c.ellipse(ex + side * s * 1.4, cy + s * 1.9, s * 1.1, s * 0.7, fill=BLUSH, sw=0, opacity=0.7)
    my = cy + s * 1.9
    if mood in ("smile", "happy", "sleepy"):
        c.path("M%s,%s q%s,%s %s,0" % (f(cx - s * 0.9), f(my), f(s * 0.9), f(s * 1.1), f(s * 1.8)),
               fill="none", sw=s * 0.5, stroke=ink)
    elif mood == "open":
        c.path("M%s,%s q%s,%s %s,0 z" % (f(cx - s * 1.0), f(my - s * 0.2), f(s * 1.0), f(s * 2.2), f(s * 2.0)),
               fill="#e0526e", sw=s * 0.45, stroke=ink)
    elif mood == "o":
        c.ellipse(cx, my + s * 0.2, s * 0.5, s * 0.6, fill="#e0526e", sw=s * 0.4, stroke=ink)


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def round_star_path(cx, cy, r1, r2, n=5, rot=-90):
    """A star with softly rounded tips, as children draw them."""
    p = star_points(cx, cy, r1, r2, n, rot)
    d = []
    m = len(p)
    for i in range(m):
        x0, y0 = p[i - 1]
        x1, y1 = p[i]
        x2, y2 = p[(i + 1) % m]
        ax, ay = x1 + (x0 - x1) * 0.18, y1 + (y0 - y1) * 0.18
        bx, by = x1 + (x2 - x1) * 0.18, y1 + (y2 - y1) * 0.18
        d.append(("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s" % (f(ax), f(ay), f(x1), f(y1), f(bx), f(by)))
    return " ".join(d) + " Z"


def heart_path(cx, cy, s):
    """A plump heart centred on (cx, cy), about 2s wide."""
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx), f(cy + s * 0.95),
        f(cx - s * 0.5), f(cy + s * 0.6), f(cx - s * 1.05), f(cy + s * 0.15), f(cx - s * 1.0), f(cy - s * 0.35),
        f(cx - s * 0.95), f(cy - s * 0.95), f(cx - s * 0.2), f(cy - s * 1.0), f(cx), f(cy - s * 0.45),
        f(cx + s * 0.2), f(cy - s * 1.0), f(cx + s * 0.95), f(cy - s * 0.95), f(cx + s * 1.0), f(cy - s * 0.35),
        f(cx + s * 1.05), f(cy + s * 0.15), f(cx + s * 0.5), f(cy + s * 0.6), f(cx), f(cy + s * 0.95)))


def burst_points(cx, cy, r1, r2, n, jitter, rng):
    out = []
    for i in range(2 * n):
        r = (r1 if i % 2 == 0 else r2) * (1 + (rng.random() - 0.5) * jitter)
        a = math.radians(-90 + i * 180 / n + (rng.random() - 0.5) * 8)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def cloud_path(cx, cy, w, h, bumps=5):
    """A puffy cloud outline made of arcs along an ellipse."""
    pts_ = []
    n = bumps * 2
    for i in range(n):
        a = math.radians(180 + i * 360 / n)
        pts_.append((cx + w / 2 * math.cos(a), cy + h / 2 * math.sin(a)))
    d = "M%s,%s" % (f(pts_[0][0]), f(pts_[0][1]))
    for i in range(1, n + 1):
        x, y = pts_[i % n]
        r = math.hypot(x - pts_[i - 1][0], y - pts_[i - 1][1]) * 0.62
        d += " A%s,%s 0 0 1 %s,%s" % (f(r), f(r), f(x), f(y))
    return d + " Z"
