"""Small SVG toolkit shared by the interface pictures: colours, a picture builder and shapes."""
import math
import os
import random

INK = "#3b2a4a"          # the warm dark plum used for every outline
WHITE = "#ffffff"
CREAM = "#fff8ec"

CANDY = {
    "blue": "#55bff5",
    "green": "#5fd48a",
    "pink": "#ff86c2",
    "orange": "#ffa04d",
    "purple": "#ad8cf0",
    "yellow": "#ffd23f",
    "coral": "#ff7f6e",
    "mint": "#6fe0c4",
    "sky": "#8fd6ff",
    "lilac": "#cdb6f7",
}


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    """Blends colour a toward colour b by t in 0..1."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def dark(c, t):
    return mix(c, "#2a1838", t)


def light(c, t):
    return mix(c, WHITE, t)


def f(x):
    """Formats a coordinate compactly and identically on every run."""
    s = "%.2f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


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


def star_points(cx, cy, outer, inner, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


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
        circle(cx, cy, r, fill=fill, stroke=dark(tint, 0.25), stroke_width=f(max(1.5, r * 0.04)), stroke_opacity="0.55"),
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
