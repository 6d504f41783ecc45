"""Small SVG drawing kit shared by the avatar part families.

Everything is drawn in the avatar frame (see README.md): x to the right,
y downwards as SVG has it, the origin at the avatar root.  Numbers are written
with one decimal at most so that the output is byte-stable.
"""

import math

PLUM = "#3b2a4a"      # outline colour of untinted art
INK = "#ffffff"       # line colour of tinted line layers: the palette gives the real colour
LW = 5                # outline width in frame units


def f(x):
    """Formats a number compactly and deterministically."""
    v = round(float(x), 1)
    if v == 0:
        v = 0.0
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pt(p):
    return f"{f(p[0])},{f(p[1])}"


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


def poly(points, closed=True):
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


def circle(cx, cy, r):
    return (f"M{pt((cx - r, cy))}A{f(r)},{f(r)} 0 1,0 {pt((cx + r, cy))}"
            f"A{f(r)},{f(r)} 0 1,0 {pt((cx - r, cy))}Z")


def ellipse(cx, cy, rx, ry):
    return (f"M{pt((cx - rx, cy))}A{f(rx)},{f(ry)} 0 1,0 {pt((cx + rx, cy))}"
            f"A{f(rx)},{f(ry)} 0 1,0 {pt((cx - rx, cy))}Z")


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{pt((x + r, y))}H{f(x + w - r)}A{f(r)},{f(r)} 0 0,1 {pt((x + w, y + r))}"
            f"V{f(y + h - r)}A{f(r)},{f(r)} 0 0,1 {pt((x + w - r, y + h))}"
            f"H{f(x + r)}A{f(r)},{f(r)} 0 0,1 {pt((x, y + h - r))}"
            f"V{f(y + r)}A{f(r)},{f(r)} 0 0,1 {pt((x + r, y))}Z")


def path(d, fill="none", stroke=None, width=None, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(width or LW)}" stroke-linecap="round" stroke-linejoin="round"'
    return s + extra + "/>"


def line(d, color=INK, width=LW, opacity=None):
    op = f' stroke-opacity="{f(opacity)}"' if opacity is not None else ""
    return path(d, "none", color, width, op)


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
            f'<stop offset="{f(y0)}" stop-color="#ffffff" stop-opacity="0"/>'
            f'<stop offset="{f(y1)}" stop-color="#ffffff" stop-opacity="{f(opacity)}"/></linearGradient>')


class Pic:
    """One picture: its name, the frame box it covers and its SVG body in frame coordinates."""

    def __init__(self, name, box, body="", defs=""):
        self.name = name
        self.box = box
        self.body = body
        self.defs = defs

    def svg(self):
        x, y, w, h = self.box
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="{f(x)} {f(y)} {w} {h}">'
                + (f"<defs>{self.defs}</defs>" if self.defs else "")
                + self.body + "</svg>\n")

    def inner(self):
        return (f"<defs>{self.defs}</defs>" if self.defs else "") + self.body


class Scene:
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
                defs.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="{f(x)}" y="{f(y)}" width="{w}" height="{h}">'
                            f'<rect x="{f(x)}" y="{f(y)}" width="{w}" height="{h}" fill="#fff"/>'
                            + "".join(f'<path d="{fd}" fill="#000"/>' for fd in front) + "</mask>")
            wrap0 = f'<g mask="url(#{mid})">' if mid else "<g>"
            paint = fill or f"url(#{self.pid}-sh)"
            if raw is not None:
                bodies[layer].append(wrap0 + raw + "</g>")
            else:
                bodies[layer].append(wrap0 + path(d, paint) + "</g>")
            strokes = []
            if outline:
                col = INK if outline is True else outline
                target = "line" if outline is True else layer
                strokes.append(line(d, col))
                for det in details:
                    dd, wd = det if isinstance(det, tuple) else (det, 3.5)
                    strokes.append(line(dd, col, wd))
            if strokes:
                bodies[target].append(wrap0 + "".join(strokes) + "</g>")
        return "".join(defs), {n: "".join(b) for n, b in bodies.items()}
