"""The SVG helper kit every picture generator shares: the avatar parts, the scene pictures and
the interface pictures.

Numbers are written so that every run gives the same bytes, in one of two precisions: `f` (two
decimals at most), used by the scene and interface pictures, which are drawn in pixels of their
own canvas, and `f1` (one decimal), used by the avatar parts, which are drawn in the avatar frame
(see avatar/README.md) where a tenth of a unit is finer than a baked pixel.

What is here:
- colours: the plum ink of every outline, white, blending (`mix`, `light`, `dark`, `deep`);
- shapes as SVG elements (`rect`, `circle`, `ellipse`, `path`, `group`, `text`, ...) and a picture
  builder `Pic` with its gradients, blurs and clip paths, for the interface pictures;
- `Canvas`, the scene pictures' builder with the toy-box styling, and scene shapes (`face`,
  `round_star_path`, `candy_heart_path`, `cloud_path`, `burst_points`);
- path data in the avatar frame (`smooth`, `ribbon`, `circle_d`, `ellipse_d`, `rrect`, `heart`,
  `star`, ...), the avatar's line strokes and shadings, `FramePic` (one part picture) and
  `LayeredScene` (shapes spread over the tinted layers of a part without hidden lines).
Palettes are each group's own (avatar/palettes.py, scene/palette.py, ui/palette.py).
"""

import math
import os
import random

INK = "#3b2a4a"         # the warm dark plum of every outline
PLUM = INK              # the avatar parts' name for it: outlines of untinted art
WHITE = "#ffffff"
LINE_WHITE = "#ffffff"  # line colour of the avatar's tinted line layers: the palette gives the real colour
DEEP = "#2a1838"        # what the interface pictures darken towards
BLUSH = "#ff8fb1"       # rosy cheeks
LW = 5                  # avatar outline width in frame units


# -- numbers -----------------------------------------------------------------------------------

def f(x):
    """Formats a number compactly and identically on every run: at most two decimals."""
    if isinstance(x, int):
        return str(x)
    s = "%.2f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def f1(x):
    """Formats a number with one decimal at most (the avatar frame)."""
    v = round(float(x), 1)
    if v == 0:
        v = 0.0
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pts(points):
    """A points list for polygons and polylines."""
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


# -- colours -----------------------------------------------------------------------------------

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hex_colour(channels):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in channels)


def mix(a, b, t):
    """Blends colour a toward colour b by t in 0..1."""
    ra, rb = rgb(a), rgb(b)
    return hex_colour([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=0.35):
    return mix(c, WHITE, t)


def dark(c, t=0.2):
    """Darker toward the plum ink, as the scene pictures shade."""
    return mix(c, INK, t)


def deep(c, t):
    """Darker toward a deep violet, as the interface pictures shade."""
    return mix(c, DEEP, t)


def seeded(name):
    """A random generator seeded from a name, so every picture draws the same way on every run."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def write(out, rel, content):
    path_ = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(content)


# -- geometry ----------------------------------------------------------------------------------

def star_points(cx, cy, outer, inner, n=5, rot=-90.0):
    """The 2n corners of a star, outer first, starting at angle rot."""
    out = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def burst_points(cx, cy, r1, r2, n, jitter, rng):
    out = []
    for i in range(2 * n):
        r = (r1 if i % 2 == 0 else r2) * (1 + (rng.random() - 0.5) * jitter)
        a = math.radians(-90 + i * 180 / n + (rng.random() - 0.5) * 8)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# -- interface pictures: elements as text, and a picture builder -------------------------------

class Pic:
    """One SVG picture: its pixel size, its definitions and its drawing, in order."""

    def __init__(self, w, h, view=None):
        self.w, self.h = w, h
        self.view = view or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem="d"):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def add(self, *elements):
        self.body.extend(elements)
        return self

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A gradient over the shape's box; stops are (offset, colour[, opacity])."""
        gid = self.uid("g")
        parts = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">' % (gid, f(x1), f(y1), f(x2), f(y2))]
        parts += [_stop(s) for s in stops]
        parts.append("</linearGradient>")
        self.defs.append("".join(parts))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("g")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        parts = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">' % (
            gid, f(cx), f(cy), f(r), f(fx), f(fy))]
        parts += [_stop(s) for s in stops]
        parts.append("</radialGradient>")
        self.defs.append("".join(parts))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return "url(#%s)" % fid

    def clip(self, element):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, element))
        return "url(#%s)" % cid

    def svg(self):
        vb = " ".join(f(v) for v in self.view)
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">'
                % (self.w, self.h, vb))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + defs + "".join(self.body) + "</svg>\n"


def _stop(s):
    off, colour = s[0], s[1]
    op = s[2] if len(s) > 2 else 1
    extra = ' stop-opacity="%s"' % f(op) if op != 1 else ""
    return '<stop offset="%s" stop-color="%s"%s/>' % (f(off), colour, extra)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(r), attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def group(children, **kw):
    return "<g %s>%s</g>" % (attrs(**kw), "".join(children))


def poly(points, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def rounded_poly(points, radius):
    """A closed path through points with every corner rounded by a quadratic curve."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        a = _toward(p1, p0, radius)
        b = _toward(p1, p2, radius)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


def _toward(p, q, dist):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1
    t = min(dist, length / 2) / length
    return (p[0] + dx * t, p[1] + dy * t)


def star_path(cx, cy, outer, inner=None, n=5, round_=None, rot=-90.0):
    inner = outer * 0.5 if inner is None else inner
    pts = star_points(cx, cy, outer, inner, n, rot)
    return rounded_poly(pts, outer * 0.12 if round_ is None else round_)


def heart_path(cx, cy, s):
    """A plump heart about 2s wide, centred on (cx, cy)."""
    def p(x, y):
        return "%s %s" % (f(cx + x * s), f(cy + y * s))
    return ("M" + p(0, 0.95) + " C" + p(-0.35, 0.7) + " " + p(-1.0, 0.25) + " " + p(-1.0, -0.3) +
            " C" + p(-1.0, -0.8) + " " + p(-0.45, -1.0) + " " + p(0, -0.55) +
            " C" + p(0.45, -1.0) + " " + p(1.0, -0.8) + " " + p(1.0, -0.3) +
            " C" + p(1.0, 0.25) + " " + p(0.35, 0.7) + " " + p(0, 0.95) + " Z")


def text(x, y, content, size, fill=WHITE, family="Noto Sans", weight="bold", anchor="middle", **kw):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" %s>%s</text>'
            % (f(x), f(y), family, f(size), weight, anchor, attrs(fill=fill, **kw), escape(content)))


def escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def outlined_text(x, y, content, size, fill, family="Noto Sans", outline=INK, width=None, shadow=True, spacing=None):
    """Bold text with a thick rounded outline and a soft shadow, the way toy-box logos look."""
    width = size * 0.22 if width is None else width
    common = dict(family=family, stroke_linejoin="round", stroke_linecap="round")
    if spacing is not None:
        common["letter_spacing"] = f(spacing)
    out = []
    if shadow:
        out.append(text(x, y + size * 0.07, content, size, fill=outline, stroke=outline,
                        stroke_width=f(width), opacity="0.35", **common))
    out.append(text(x, y, content, size, fill=outline, stroke=outline, stroke_width=f(width), **common))
    out.append(text(x, y, content, size, fill=fill, **common))
    return "".join(out)


def bubble(p, cx, cy, r, tint="#bfe9ff", opacity=1.0):
    """A soap bubble: a clear body with a rim of colour and two highlights."""
    fill = p.radial([(0, WHITE, 0.05), (0.7, tint, 0.25), (0.92, tint, 0.7), (1, light(tint, 0.3), 0.9)],
                    cx=0.5, cy=0.5, r=0.5)
    return group([
        circle(cx, cy, r, fill=fill, stroke=deep(tint, 0.25), stroke_width=f(max(1.5, r * 0.04)), stroke_opacity="0.55"),
        path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r * 0.62), f(cy - r * 0.1), f(r * 0.62), f(r * 0.62),
                                         f(cx - r * 0.1), f(cy - r * 0.62)),
             fill="none", stroke=WHITE, stroke_width=f(r * 0.12), stroke_linecap="round", opacity="0.9"),
        circle(cx + r * 0.42, cy + r * 0.38, r * 0.08, fill=WHITE, opacity="0.8"),
    ], opacity=f(opacity) if opacity != 1 else None)


def cloud(cx, cy, s, fill=WHITE, outline=INK, outline_opacity=0.35, shade="#e7ecfb"):
    """A puffy cloud about 3s wide."""
    puffs = [(-0.95, 0.15, 0.55), (-0.45, -0.25, 0.7), (0.2, -0.45, 0.8), (0.85, -0.05, 0.6), (1.15, 0.3, 0.42)]
    base = rect(cx - 1.4 * s, cy - 0.05 * s, 2.9 * s, 0.7 * s, r=0.35 * s)
    shapes = [circle(cx + x * s, cy + y * s, r * s) for x, y, r in puffs] + [base]
    ow = max(3, s * 0.08)
    out = [group(shapes, fill=outline, stroke=outline, stroke_width=f(ow * 2), opacity=f(outline_opacity))]
    out.append(group(shapes, fill=fill))
    out.append(ellipse(cx + 0.1 * s, cy + 0.5 * s, 1.2 * s, 0.14 * s, fill=shade))
    return "".join(out)


# -- scene pictures: the toy-box canvas and its shapes --------------------------------------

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


def candy_heart_path(cx, cy, s):
    """A plump heart centred on (cx, cy), about 2s wide."""
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx), f(cy + s * 0.95),
        f(cx - s * 0.5), f(cy + s * 0.6), f(cx - s * 1.05), f(cy + s * 0.15), f(cx - s * 1.0), f(cy - s * 0.35),
        f(cx - s * 0.95), f(cy - s * 0.95), f(cx - s * 0.2), f(cy - s * 1.0), f(cx), f(cy - s * 0.45),
        f(cx + s * 0.2), f(cy - s * 1.0), f(cx + s * 0.95), f(cy - s * 0.95), f(cx + s * 1.0), f(cy - s * 0.35),
        f(cx + s * 1.05), f(cy + s * 0.15), f(cx + s * 0.5), f(cy + s * 0.6), f(cx), f(cy + s * 0.95)))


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


# -- avatar parts: path data in the avatar frame, one decimal ----------------------------------

def pt(p):
    return f"{f1(p[0])},{f1(p[1])}"


def smooth(points, closed=True, tension=0.5):
    """A Catmull-Rom spline through the points, written as cubic Bezier segments."""
    n = len(points)
    if n < 2:
        return ""
    out = [f"M{pt(points[0])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else points[-1]
        k = tension / 3.0 * 2.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 2, p1[1] + (p2[1] - p0[1]) * k / 2)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 2, p2[1] - (p3[1] - p1[1]) * k / 2)
        out.append(f"C{pt(c1)} {pt(c2)} {pt(p2)}")
    if closed:
        out.append("Z")
    return "".join(out)


def poly_d(points, closed=True):
    d = "M" + " L".join(pt(p) for p in points)
    return d + ("Z" if closed else "")


def mirror_pts(points):
    return [(-x, y) for x, y in points]


def ellipse_pts(cx, cy, rx, ry, n=24, start=-90.0, wobble=None):
    pts = []
    for i in range(n):
        a = math.radians(start + 360.0 * i / n)
        r = 1.0 if wobble is None else wobble(i, a)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return pts


def bezier(p0, p1, p2, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
            u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])


def curve_pts(ctrl, n=16):
    """Samples a smooth open curve through the control points (Catmull-Rom)."""
    if len(ctrl) == 2:
        return [(ctrl[0][0] + (ctrl[1][0] - ctrl[0][0]) * i / (n - 1),
                 ctrl[0][1] + (ctrl[1][1] - ctrl[0][1]) * i / (n - 1)) for i in range(n)]
    pts = []
    segs = len(ctrl) - 1
    per = max(2, n // segs)
    for s in range(segs):
        p0 = ctrl[max(0, s - 1)]
        p1 = ctrl[s]
        p2 = ctrl[s + 1]
        p3 = ctrl[min(len(ctrl) - 1, s + 2)]
        for j in range(per):
            t = j / per
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            pts.append((x, y))
    pts.append(ctrl[-1])
    return pts


def ribbon(ctrl, w0, w1=None, wmid=None, n=20, caps=True):
    """A filled band along a smooth curve: limbs, brows, strands and tails.

    The width goes from w0 at the start to w1 at the end (with an optional bulge
    wmid in the middle); round caps close both ends.
    """
    if w1 is None:
        w1 = w0
    c = curve_pts(ctrl, n)
    m = len(c)
    left, right = [], []
    for i, p in enumerate(c):
        a = c[max(0, i - 1)]
        b = c[min(m - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        t = i / (m - 1)
        w = w0 + (w1 - w0) * t
        if wmid is not None:
            w += (wmid - (w0 + w1) / 2) * math.sin(math.pi * t)
        h = max(w, 0.2) / 2
        left.append((p[0] + nx * h, p[1] + ny * h))
        right.append((p[0] - nx * h, p[1] - ny * h))
    pts = list(left)
    if caps:
        pts += _cap(c[-1], c[-2], max(w1, 0.2) / 2)
    pts += list(reversed(right))
    if caps:
        pts += _cap(c[0], c[1], max(w0, 0.2) / 2)
    return smooth(pts, closed=True, tension=0.35)


def _cap(end, before, r, n=5):
    dx, dy = end[0] - before[0], end[1] - before[1]
    base = math.atan2(dy, dx)
    out = []
    for i in range(1, n):
        a = base + math.pi / 2 - math.pi * i / n
        out.append((end[0] + r * math.cos(a), end[1] + r * math.sin(a)))
    return out


def star_pts(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def star(cx, cy, r, inner=0.45, n=5, rot=-90):
    """A star with softly rounded points."""
    return smooth(star_pts(cx, cy, r, inner, n, rot), tension=0.12)


def heart(cx, cy, s):
    """A heart of width about 2s centred on (cx, cy)."""
    return (f"M{pt((cx, cy + s * 0.9))}"
            f"C{pt((cx - s * 1.3, cy + s * 0.1))} {pt((cx - s * 0.9, cy - s * 1.05))} {pt((cx, cy - s * 0.45))}"
            f"C{pt((cx + s * 0.9, cy - s * 1.05))} {pt((cx + s * 1.3, cy + s * 0.1))} {pt((cx, cy + s * 0.9))}Z")


def circle_d(cx, cy, r):
    return (f"M{pt((cx - r, cy))}A{f1(r)},{f1(r)} 0 1,0 {pt((cx + r, cy))}"
            f"A{f1(r)},{f1(r)} 0 1,0 {pt((cx - r, cy))}Z")


def ellipse_d(cx, cy, rx, ry):
    return (f"M{pt((cx - rx, cy))}A{f1(rx)},{f1(ry)} 0 1,0 {pt((cx + rx, cy))}"
            f"A{f1(rx)},{f1(ry)} 0 1,0 {pt((cx - rx, cy))}Z")


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{pt((x + r, y))}H{f1(x + w - r)}A{f1(r)},{f1(r)} 0 0,1 {pt((x + w, y + r))}"
            f"V{f1(y + h - r)}A{f1(r)},{f1(r)} 0 0,1 {pt((x + w - r, y + h))}"
            f"H{f1(x + r)}A{f1(r)},{f1(r)} 0 0,1 {pt((x, y + h - r))}"
            f"V{f1(y + r)}A{f1(r)},{f1(r)} 0 0,1 {pt((x + r, y))}Z")


def frame_path(d, fill="none", stroke=None, width=None, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f1(width or LW)}" stroke-linecap="round" stroke-linejoin="round"'
    return s + extra + "/>"


def line(d, color=LINE_WHITE, width=LW, opacity=None):
    op = f' stroke-opacity="{f1(opacity)}"' if opacity is not None else ""
    return frame_path(d, "none", color, width, op)


def shade_defs(pid, light="#ffffff", dark="#e3dde9", kind="radial"):
    """The soft shading used on tinted fills: white where the light falls, pale grey at the rim."""
    if kind == "radial":
        return (f'<radialGradient id="{pid}" cx="0.38" cy="0.3" r="0.85">'
                f'<stop offset="0.45" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></radialGradient>')
    return (f'<linearGradient id="{pid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/></linearGradient>')


def fade_defs(pid, y0=0.45, y1=1.0, opacity=0.95):
    """A white band that fades in towards the bottom: the ombre of hair tints and iris glows."""
    return (f'<linearGradient id="{pid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="{f1(y0)}" stop-color="#ffffff" stop-opacity="0"/>'
            f'<stop offset="{f1(y1)}" stop-color="#ffffff" stop-opacity="{f1(opacity)}"/></linearGradient>')


class FramePic:
    """One picture: its name, the frame box it covers and its SVG body in frame coordinates."""

    def __init__(self, name, box, body="", defs=""):
        self.name = name
        self.box = box
        self.body = body
        self.defs = defs

    def svg(self):
        x, y, w, h = self.box
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="{f1(x)} {f1(y)} {w} {h}">'
                + (f"<defs>{self.defs}</defs>" if self.defs else "")
                + self.body + "</svg>\n")

    def inner(self):
        return (f"<defs>{self.defs}</defs>" if self.defs else "") + self.body


class LayeredScene:
    """Shapes in depth order spread over several tinted layers, drawn without hidden lines.

    A part such as a pose is drawn on up to six layers that the app stacks in a
    fixed order (skin, base, S, T, line, accessory), while the shapes of the
    drawing interleave in depth: a hand can lie in front of the shirt, the teddy
    between the arms and the body.  Each shape is therefore cut by every shape in
    front of it (with a mask), so that any stacking of the layers shows the same
    picture, and its outline goes to the line layer cut the same way.
    """

    def __init__(self, pid, box):
        self.pid = pid
        self.box = box
        self.items = []   # (z, layer, d, fill, outline, details)

    def add(self, z, layer, d, fill=None, outline=True, details=(), raw=None):
        """Adds a closed shape d on layer at depth z; details are extra line strokes inside it."""
        self.items.append((z, len(self.items), layer, d, fill, outline, list(details), raw))

    def layers(self, names):
        items = sorted(self.items, key=lambda it: (it[0], it[1]))
        x, y, w, h = self.box
        defs = [shade_defs(self.pid + "-sh")]
        bodies = {n: [] for n in names}
        for i, (z, _, layer, d, fill, outline, details, raw) in enumerate(items):
            front = [it[3] for it in items[i + 1:]]
            mid = None
            if front:
                mid = f"{self.pid}-m{i}"
                defs.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="{f1(x)}" y="{f1(y)}" width="{w}" height="{h}">'
                            f'<rect x="{f1(x)}" y="{f1(y)}" width="{w}" height="{h}" fill="#fff"/>'
                            + "".join(f'<path d="{fd}" fill="#000"/>' for fd in front) + "</mask>")
            wrap0 = f'<g mask="url(#{mid})">' if mid else "<g>"
            paint = fill or f"url(#{self.pid}-sh)"
            if raw is not None:
                bodies[layer].append(wrap0 + raw + "</g>")
            else:
                bodies[layer].append(wrap0 + frame_path(d, paint) + "</g>")
            strokes = []
            if outline:
                col = LINE_WHITE if outline is True else outline
                target = "line" if outline is True else layer
                strokes.append(line(d, col))
                for det in details:
                    dd, wd = det if isinstance(det, tuple) else (det, 3.5)
                    strokes.append(line(dd, col, wd))
            if strokes:
                bodies[target].append(wrap0 + "".join(strokes) + "</g>")
        return "".join(defs), {n: "".join(b) for n, b in bodies.items()}


def crescent(cx, cy, r, dx, dy):
    """The path of the circle at (cx, cy) less the same circle moved by (dx, dy): a crescent whose
    two arcs meet cleanly, where a disc painted over a disc would show a second colour."""
    d = math.hypot(dx, dy)
    mx, my = cx + dx / 2, cy + dy / 2
    h = math.sqrt(r * r - (d / 2) ** 2)
    px, py = -dy / d, dx / d
    p1 = (mx + h * px, my + h * py)
    p2 = (mx - h * px, my - h * py)
    return "M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 0 0 %s,%s Z" % (
        f(p1[0]), f(p1[1]), f(r), f(r), f(p2[0]), f(p2[1]), f(r), f(r), f(p1[0]), f(p1[1]))
