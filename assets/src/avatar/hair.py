"""Front hair (F), back hair (G) and hair extensions (H).

Each style is a few outline shapes built from parameters (lock count, sweep,
length, curl) and drawn on four layers: the base fill (white with soft grey
shading, tinted by the hair colour), the tint layer (an ombre towards the
tips, tinted by the hair tint), the line layer (white outline and strands,
tinted by the hair line colour) and, for some styles, an accessory in its own
colours.
"""

import math

from svgkit import (LINE_WHITE as INK, PLUM, circle_d as circle, ellipse_d as ellipse, f1 as f, heart, line,
                    frame_path as path, poly_d as poly, ribbon, smooth, star)
from model import Item, code

CX, CY = 0, -150


def qpts(p0, c, p1, n=8, first=True):
    out = []
    for i in range(0 if first else 1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1]))
    return out


def arc_pts(rx, ry, t0, t1, n=28, cy=CY, bump=None):
    """Points on an ellipse around the head centre; t in degrees, 0 = right, 90 = top."""
    out = []
    for i in range(n + 1):
        t = math.radians(t0 + (t1 - t0) * i / n)
        r = 1.0 if bump is None else bump(t)
        out.append((CX + rx * r * math.cos(t), cy - ry * r * math.sin(t)))
    return out


def bumpy(k, amp):
    return lambda t: 1 + amp * abs(math.sin(k * t / 2))


class Hair:
    """The shapes of one hair part, ready to be split into its layers."""

    def __init__(self, pid):
        self.pid = pid
        self.shapes = []      # dense outlines (point lists)
        self.strands = []     # (ctrl points, width) inner lines
        self.acc = []         # accessory SVG snippets, in their own colours
        self.fade = (-240, -150)
        self.swoosh = None    # an extra lock drawn as a smooth path

    def layers(self, item, top=-330, bottom=None):
        pid = self.pid
        ds = [poly(s) for s in self.shapes] + ([self.swoosh] if self.swoosh else [])
        y0, y1 = self.fade
        defs = (f'<radialGradient id="{pid}-sh" cx="0.42" cy="0.22" r="0.9"><stop offset="0.35" stop-color="#ffffff"/>'
                f'<stop offset="1" stop-color="#dcd4e3"/></radialGradient>'
                f'<clipPath id="{pid}-c">' + "".join(f'<path d="{d}"/>' for d in ds) + "</clipPath>")
        base = "".join(path(d, f"url(#{pid}-sh)") for d in ds)
        base += f'<g clip-path="url(#{pid}-c)">' + self.shine() + "</g>"
        tdefs = (f'<linearGradient id="{pid}-t" gradientUnits="userSpaceOnUse" x1="0" y1="{f(y0)}" x2="0" y2="{f(y1)}">'
                 f'<stop offset="0" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#fff" stop-opacity="0.95"/>'
                 f'</linearGradient><clipPath id="{pid}-c">' + "".join(f'<path d="{d}"/>' for d in ds) + "</clipPath>")
        tint = f'<g clip-path="url(#{pid}-c)"><rect x="-300" y="-420" width="600" height="840" fill="url(#{pid}-t)"/></g>'
        lines = f'<g clip-path="url(#{pid}-c)">' + "".join(
            path(ribbon(c, w, 0.6, w * 1.2, n=14), INK) for c, w in self.strands) + "</g>"
        lines += "".join(line(d, INK, 5) for d in ds)
        c4 = item.code[:4]
        item.pic("base", item.code, base, defs)
        item.pic("T", c4 + "T", tint, tdefs)
        item.pic("line", c4 + "L", lines, f'<clipPath id="{pid}-c">' + "".join(f'<path d="{d}"/>' for d in ds)
                 + "</clipPath>")
        if self.acc:
            item.pic("acc", c4 + "A", "".join(self.acc))

    def shine(self):
        return ""


# ---------------------------------------------------------------- front hair

def bangs(n, tip_y=-198, notch_y=-238, sweep=0.0, span=128, round_tips=False, vary=0.0, start_x=None):
    """The forehead edge from the right temple to the left, as n locks."""
    xs = [span - 2 * span * i / n for i in range(n + 1)]
    if start_x is not None:
        xs[0] = start_x
    pts = []
    for i in range(n):
        xa, xb = xs[i], xs[i + 1]
        mid = (xa + xb) / 2
        w = xa - xb
        ty = tip_y + vary * (1 - abs(mid) / span) * -1 + (8 if abs(mid) > span * 0.7 else 0)
        tip = (mid - sweep * w * 0.5, ty)
        ya = notch_y + 0.0012 * xa * xa * 20 / 20
        yb = notch_y + 0.0012 * xb * xb * 20 / 20
        if round_tips:
            pts += qpts((xa, ya), (xa + 2, ty + 6), tip, 6, first=(i == 0))
            pts += qpts(tip, (xb - 2, ty + 6), (xb, yb), 6, first=False)
        else:
            pts += qpts((xa, ya), (xa - w * 0.1 + sweep * w * 0.2, (ya + ty) / 2 + 6), tip, 6, first=(i == 0))
            pts += qpts(tip, (xb + w * 0.15 - sweep * w * 0.25, (yb + ty) / 2 + 4), (xb, yb), 6, first=False)
    return pts


def front_shape(p):
    """Outer crown over the head, side locks and the bang edge, as one outline."""
    rx, ry = p.get("rx", 166), p.get("ry", 172)
    side = p.get("side", -110)          # how far the side locks come down
    sl = p.get("side_w", 24)            # side lock width at the temple
    bump = bumpy(p["curl"], p.get("curl_amp", 0.05)) if p.get("curl") else None
    top = arc_pts(rx, ry, -8, 188, 40, bump=bump)
    right_out = (rx - 6, side)
    left_out = (-rx + 6 + p.get("left_shift", 0), p.get("side_left", side))
    pts = [left_out] + qpts(left_out, (-rx - 4, (side + CY) / 2), top[-1], 6, first=False)[:-1]
    pts += list(reversed(top))
    pts += qpts(top[0], (rx + 4, (side + CY) / 2), right_out, 6, first=False)
    # Right side lock: pointed tip, then up its inner edge to the temple.
    tip_r = (rx - sl * 0.6, side + p.get("side_tip", 16))
    temple_r = (rx - sl - 12, p.get("temple_y", -200))
    pts += qpts(right_out, (rx - 2, side + 10), tip_r, 4, first=False)
    pts += qpts(tip_r, (rx - sl - 6, (side + temple_r[1]) / 2), temple_r, 8, first=False)
    edge = p["edge"](temple_r[0])
    pts += edge
    sl_left = p.get("side_left", side)
    temple_l = (edge[-1][0], edge[-1][1])
    tip_l = (-rx + sl * 0.6 + p.get("left_shift", 0), sl_left + p.get("side_tip", 16))
    pts += qpts(temple_l, (-rx + sl + 6, (sl_left + temple_l[1]) / 2), tip_l, 8, first=False)
    pts += qpts(tip_l, (-rx + 2, sl_left + 10), left_out, 4, first=False)
    return pts


def _strands_for(edge_tips, top=-300):
    out = []
    for x, y in edge_tips:
        out.append(([(x * 0.35, top), (x * 0.8, (top + y) / 2 - 10), (x, y - 12)], 3.2))
    return out


def _front(pid, p):
    h = Hair(pid)
    shape = front_shape(p)
    h.shapes.append(shape)
    tips = p.get("strand_x", [-90, -40, 10, 60, 105])
    h.strands = _strands_for([(x, p.get("strand_y", -205)) for x in tips])
    h.strands.append(([(118, -230), (140, -170), (142, p.get("side", -110) + 4)], 3))
    h.strands.append(([(-118, -230), (-140, -170), (-142, p.get("side_left", p.get("side", -110)) + 4)], 3))
    h.fade = (p.get("fade0", -250), p.get("side", -110) + 10)
    if p.get("swoosh"):
        h.swoosh = ribbon(p["swoosh"], 40, 26, 60, n=24)
    h.acc = p.get("acc", [])
    return h


def _clip_star(x, y, r, col):
    return path(star(x, y, r), col, PLUM, 3.5) + path(circle(x - r * 0.25, y - r * 0.3, r * 0.16), "#ffffff")


def _bow(x, y, s, col, rot=0):
    wing = f"M0,0C{-s * 0.9},{-s * 0.8} {-s * 1.25},{s * 0.1} {-s * 1.1},{s * 0.55}C{-s * 0.8},{s * 0.75} {-s * 0.3},{s * 0.25} 0,0Z"
    g = (path(wing, col, PLUM, 3.5) + f'<g transform="scale(-1,1)">{path(wing, col, PLUM, 3.5)}</g>'
         + path(ellipse(0, 0.05 * s, s * 0.26, s * 0.3), col, PLUM, 3.5)
         + path(ellipse(-s * 0.6, -s * 0.05, s * 0.18, s * 0.1), "#ffffff", extra=' opacity="0.6"'))
    return f'<g transform="translate({f(x)},{f(y)}) rotate({rot})">{g}</g>'


def _flower(x, y, r, col, mid="#ffe27a"):
    pet = "".join(path(circle(x + r * 0.62 * math.cos(math.radians(a)), y + r * 0.62 * math.sin(math.radians(a)),
                              r * 0.45), col, PLUM, 3) for a in range(-90, 270, 72))
    return pet + path(circle(x, y, r * 0.36), mid, PLUM, 3)


def front():
    E = bangs
    styles = [
        ("classic bangs", dict(edge=lambda tx: E(5, start_x=tx, span=tx))),
        ("side swept", dict(edge=lambda tx: E(4, sweep=0.9, tip_y=-195, notch_y=-250, start_x=tx, span=tx),
                            side=-150, side_left=-96, strand_x=[-80, -20, 40, 95])),
        ("blunt princess", dict(edge=lambda tx: E(7, tip_y=-196, notch_y=-206, round_tips=True, start_x=tx, span=tx),
                                side=-40, side_w=30, side_tip=6)),
        ("curly with star clip", dict(edge=lambda tx: E(6, tip_y=-200, notch_y=-228, round_tips=True, start_x=tx, span=tx),
                                      curl=14, curl_amp=0.05, side=-120,
                                      acc=[_clip_star(112, -250, 22, "#ffd84a")])),
        ("spiky", dict(edge=lambda tx: E(4, tip_y=-192, notch_y=-250, start_x=tx, span=tx), curl=9, curl_amp=0.09,
                       side=-140, side_tip=10, strand_x=[-85, -30, 30, 85])),
        ("middle part", dict(edge=lambda tx: [(tx, -205)] + qpts((tx, -205), (60, -215), (8, -275), 10, False)
                             + qpts((-8, -275), (-60, -215), (-tx, -205), 10), side=-70, strand_x=[-70, 70],
                             strand_y=-215)),
        ("pixie", dict(edge=lambda tx: E(6, tip_y=-218, notch_y=-246, sweep=0.4, start_x=tx, span=tx),
                       side=-150, side_w=20, side_tip=8, ry=166)),
        ("big swoop with flower", dict(edge=lambda tx: E(2, sweep=1.2, tip_y=-188, notch_y=-262, start_x=tx, span=tx),
                                       side=-120, strand_x=[-60, 50], acc=[_flower(-108, -256, 26, "#ff9cc8")])),
        ("bowl cut", dict(edge=lambda tx: E(1, tip_y=-205, notch_y=-205, round_tips=True, start_x=tx, span=tx),
                          side=-120, side_w=30, side_tip=4, strand_x=[-100, -50, 0, 50, 100], strand_y=-212)),
        ("tousled", dict(edge=lambda tx: E(5, tip_y=-200, notch_y=-244, sweep=-0.5, vary=14, start_x=tx, span=tx),
                         curl=11, curl_amp=0.07, side=-135)),
        ("wavy long", dict(edge=lambda tx: E(5, tip_y=-202, notch_y=-236, round_tips=True, start_x=tx, span=tx),
                           side=10, side_w=32, side_tip=14, curl=6, curl_amp=0.03)),
        ("baby bangs with bow", dict(edge=lambda tx: E(7, tip_y=-236, notch_y=-256, start_x=tx, span=tx),
                                     side=-120, strand_y=-238, acc=[_bow(-100, -272, 36, "#ff7aa8", -18)])),
        ("cloud curls", dict(edge=lambda tx: E(5, tip_y=-206, notch_y=-230, round_tips=True, start_x=tx, span=tx),
                             rx=180, ry=188, curl=18, curl_amp=0.08, side=-120, side_w=34)),
        ("quiff", dict(edge=lambda tx: E(3, tip_y=-232, notch_y=-262, sweep=0.6, start_x=tx, span=tx),
                       side=-150, side_w=20, swoosh=[(-110, -282), (-30, -334), (70, -332), (124, -290)],
                       strand_y=-236)),
        ("zigzag fringe", dict(edge=lambda tx: E(9, tip_y=-204, notch_y=-226, start_x=tx, span=tx), side=-100)),
        ("long with heart clips", dict(edge=lambda tx: E(5, tip_y=-200, notch_y=-240, sweep=0.3, start_x=tx, span=tx),
                                       side=40, side_w=30, side_tip=18,
                                       acc=[path(heart(118, -232, 16), "#ff5a8a", PLUM, 3.5),
                                            path(heart(-126, -214, 12), "#ff5a8a", PLUM, 3.5)])),
    ]
    items = []
    for i, (label, p) in enumerate(styles):
        it = Item("F", code("F", i), label)
        _front(it.code, p).layers(it)
        items.append(it)
    return items


# ---------------------------------------------------------------- back hair

def back_shape(p):
    rx, ry = p.get("rx", 178), p.get("ry", 186)
    L = p["len"]
    wb = p.get("wb", rx - 10)
    bump = bumpy(p["curl"], p.get("curl_amp", 0.05)) if p.get("curl") else None
    top = arc_pts(rx, ry, 0, 180, 36, bump=bump)
    pts = list(top)      # right to left over the top
    left = (-wb, L)
    pts += qpts(top[-1], (-rx - p.get("belly", 12), (CY + L) / 2), left, 10, first=False)
    pts += p["bottom"](wb, L)
    pts += qpts((wb, L), (rx + p.get("belly", 12), (CY + L) / 2), top[0], 10, first=False)[:-1]
    return pts


def bottom_round(wb, L):
    return qpts((-wb, L), (0, L + 70), (wb, L), 16, first=False)


def bottom_blunt(wb, L):
    return qpts((-wb, L), (0, L + 14), (wb, L), 12, first=False)


def bottom_points(n, depth=30, curve=20):
    def fn(wb, L):
        pts = []
        xs = [-wb + 2 * wb * i / n for i in range(n + 1)]
        for i in range(n):
            a, b = xs[i], xs[i + 1]
            mid = (a + b) / 2
            y = L + curve * (1 - (mid / wb) ** 2)
            pts += qpts((a, y - depth), ((a + mid) / 2, y - depth * 0.2), (mid, y + depth * 0.4), 4, first=False)
            pts += qpts((mid, y + depth * 0.4), ((mid + b) / 2, y - depth * 0.2), (b, y - depth), 4, first=False)
        return pts
    return fn


def bottom_wavy(n, amp=16):
    def fn(wb, L):
        pts = []
        for i in range(1, 40):
            x = -wb + 2 * wb * i / 40
            pts.append((x, L + 24 * (1 - (x / wb) ** 2) + amp * math.sin(i / 40 * n * math.pi)))
        return pts
    return fn


def bottom_flip(wb, L):
    return (qpts((-wb, L), (-wb - 40, L + 10), (-wb - 30, L - 30), 6, first=False)
            + qpts((-wb - 30, L - 30), (-wb + 30, L + 30), (0, L + 10), 10, first=False)
            + qpts((0, L + 10), (wb - 30, L + 30), (wb + 30, L - 30), 10, first=False)
            + qpts((wb + 30, L - 30), (wb + 40, L + 10), (wb, L), 6, first=False))


def _back(pid, p):
    h = Hair(pid)
    h.shapes.append(back_shape(p))
    L = p["len"]
    for x in (-1, 1):
        for k in (0.55, 0.85):
            h.strands.append(([(x * 60, -310), (x * (p.get("rx", 178) * k + 4), (CY + L) / 2), (x * p.get("wb", 160) * k, L + 10)], 3))
    h.fade = (max(-100, L - 220), L + 20)
    h.acc = p.get("acc", [])
    return h


def back():
    styles = [
        ("bob", dict(len=-30, bottom=bottom_round, wb=150)),
        ("shoulder length", dict(len=60, bottom=bottom_blunt, wb=168)),
        ("long straight", dict(len=200, bottom=bottom_points(6, 20, 10), wb=178)),
        ("long waves", dict(len=180, bottom=bottom_wavy(7, 14), wb=196, curl=10, curl_amp=0.04, belly=30)),
        ("fluffy curls", dict(len=40, bottom=bottom_wavy(9, 12), wb=196, rx=192, ry=196, curl=22, curl_amp=0.06,
                              belly=24)),
        ("short crop", dict(len=-100, bottom=bottom_round, wb=140, rx=170, ry=180)),
        ("princess length", dict(len=210, bottom=bottom_blunt, wb=186, belly=6)),
        ("flicked ends", dict(len=30, bottom=bottom_flip, wb=160)),
        ("layered", dict(len=150, bottom=bottom_points(5, 36, 30), wb=190, belly=26)),
        ("big and bouncy", dict(len=10, bottom=bottom_wavy(6, 18), wb=210, rx=205, ry=200, belly=30)),
        ("bow at the back", dict(len=60, bottom=bottom_round, wb=160,
                                 acc=[_bow(0, -338, 44, "#8fd3ff")])),
        ("long with big ribbon", dict(len=180, bottom=bottom_points(4, 24, 16), wb=180,
                                      acc=[_bow(150, -230, 46, "#ff5a8a", 20)])),
    ]
    items = []
    for i, (label, p) in enumerate(styles):
        it = Item("G", code("G", i), label)
        h = _back(it.code, p)
        h.layers(it)
        items.append(it)
    return items


# ---------------------------------------------------------------- hair extensions

def tail(root, mid, end, w0=58, w1=10, wmid=84):
    """A hanging tail or lock as a dense outline."""
    d = ribbon([root, mid, end], w0, w1, wmid, n=24)
    return d


def _ext_shapes(kind):
    """Returns (shapes as path strings, strands, accessory snippets)."""
    S, st, acc = [], [], []
    if kind == "twintails":
        for s in (-1, 1):
            S.append(tail((s * 150, -262), (s * 222, -150), (s * 205, 70), 56, 10, 90))
            st.append(([(s * 160, -250), (s * 214, -140), (s * 200, 50)], 3))
            acc.append(path(circle(s * 150, -262, 17), "#ff7aa8", PLUM, 3.5) + path(circle(s * 146, -267, 5), "#ffffff"))
    elif kind == "pigtails":
        for s in (-1, 1):
            S.append(tail((s * 140, -130), (s * 172, -40), (s * 160, 80), 44, 14, 62))
            st.append(([(s * 144, -110), (s * 170, -30), (s * 160, 60)], 3))
    elif kind == "buns":
        for s in (-1, 1):
            S.append(circle(s * 108, -296, 48))
            st.append(([(s * 80, -300), (s * 108, -330), (s * 138, -306)], 3))
    elif kind == "topbun":
        S.append(circle(0, -338, 52))
        st.append(([(-30, -344), (0, -372), (32, -348)], 3))
        acc.append(path(ellipse(0, -290, 58, 14), "#ffd84a", PLUM, 3.5))
    elif kind == "ahoge":
        S.append(ribbon([(-6, -300), (20, -360), (-10, -385), (-34, -372)], 20, 4, 16, n=24))
    elif kind == "sidetail":
        S.append(tail((150, -250), (222, -160), (196, 40), 60, 10, 86))
        st.append(([(160, -240), (214, -150), (194, 20)], 3))
        acc.append(path(star(152, -250, 24), "#8fd3ff", PLUM, 3.5))
    elif kind == "braids":
        for s in (-1, 1):
            y = -150
            for k in range(6):
                S.append(ellipse(s * (146 + k * 2), y + k * 36, 26 - k, 22))
            acc.append(path(circle(s * 158, y + 6 * 36 - 8, 11), "#9bebc8", PLUM, 3.5))
    elif kind == "drills":
        for s in (-1, 1):
            for k in range(5):
                S.append(ellipse(s * (168 + 4 * k), -150 + k * 40, 34 - 3 * k, 24))
    elif kind == "puffs":
        for s in (-1, 1):
            pts = [(s * 150 + 58 * (1 + 0.08 * math.sin(9 * a)) * math.cos(a),
                    -300 + 54 * (1 + 0.08 * math.sin(9 * a)) * math.sin(a)) for a in
                   [2 * math.pi * i / 36 for i in range(36)]]
            S.append(smooth(pts, tension=0.5))
            acc.append(path(ellipse(s * 120, -262, 22, 10), "#c9a8ff", PLUM, 3.5))
    elif kind == "locks":
        for s in (-1, 1):
            S.append(tail((s * 140, -200), (s * 160, -60), (s * 140, 90), 40, 8, 44))
            st.append(([(s * 142, -180), (s * 158, -60), (s * 142, 70)], 2.5))
    return S, st, acc


def extensions():
    styles = [("twin tails", "twintails"), ("low pigtails", "pigtails"), ("space buns", "buns"),
              ("top bun", "topbun"), ("antenna curl", "ahoge"), ("side ponytail", "sidetail"),
              ("braids", "braids"), ("ringlets", "drills"), ("puffs", "puffs"), ("long side locks", "locks")]
    items = []
    for i, (label, kind) in enumerate(styles):
        it = Item("H", code("H", i), label)
        S, st, acc = _ext_shapes(kind)
        pid = it.code
        defs = (f'<radialGradient id="{pid}-sh" cx="0.42" cy="0.25" r="0.85"><stop offset="0.35" stop-color="#ffffff"/>'
                f'<stop offset="1" stop-color="#dcd4e3"/></radialGradient>')
        clip = f'<clipPath id="{pid}-c">' + "".join(f'<path d="{d}"/>' for d in S) + "</clipPath>"
        grad = (f'<linearGradient id="{pid}-t" gradientUnits="userSpaceOnUse" x1="0" y1="-150" x2="0" y2="90">'
                f'<stop offset="0" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#fff" stop-opacity="0.95"/>'
                f'</linearGradient>')
        if kind in ("buns", "topbun", "ahoge", "puffs"):
            grad = grad.replace('y1="-150" x2="0" y2="90"', 'y1="-300" x2="0" y2="-390"')
        it.pic("base", it.code, "".join(path(d, f"url(#{pid}-sh)") for d in S), defs)
        it.pic("T", it.code[:4] + "T",
               f'<g clip-path="url(#{pid}-c)"><rect x="-280" y="-400" width="560" height="640" fill="url(#{pid}-t)"/></g>',
               clip + grad)
        body = f'<g clip-path="url(#{pid}-c)">' + "".join(
            path(ribbon(c, w, 0.6, w * 1.2, n=14), INK) for c, w in st) + "</g>"
        body += "".join(line(d, INK, 5) for d in S)
        it.pic("line", it.code[:4] + "L", body, clip)
        if acc:
            it.pic("acc", it.code[:4] + "A", "".join(acc))
        items.append(it)
    return items
