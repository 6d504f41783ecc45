"""Poses and outfits: the three pose sets I (everyday), J (dressy) and K (costumes).

A pose is a body with arms in one of a few positions and an outfit made of
garments.  The shapes go through svgkit.LayeredScene (imported as Scene), which
splits them over the six pose layers: skin (tinted by the skin colour), base
(the main garment, tinted by the pose colour), S and T (second garment, shoes and trims, tinted from the
pose S/T palette), line (white outlines, tinted by the pose line colour) and
accessory (prints, held things, in their own colours).
"""

import math

from svgkit import (PLUM, LayeredScene as Scene, circle_d as circle, ellipse_d as ellipse, f1 as f, heart,
                    frame_path as path, poly_d as poly, rrect, ribbon, smooth, star)
from frame import BOXES
from model import Item
import palettes as pal

# Arm positions for the left arm (x < 0): shoulder, elbow, wrist.  The right arm mirrors
# them unless the pose names its own.
ARMS = {
    "down": [(-60, 42), (-82, 108), (-88, 160)],
    "hips": [(-60, 42), (-110, 96), (-66, 138)],
    "up": [(-60, 42), (-118, -14), (-142, -92)],
    "wave": [(-60, 42), (-112, 6), (-124, -62)],
    "cheeks": [(-58, 42), (-118, 36), (-112, -46)],
    "hug": [(-60, 42), (-80, 108), (-24, 116)],
    "point": [(-60, 42), (-112, 62), (-160, 36)],
    "hold": [(-60, 42), (-104, 84), (-118, 26)],
    "behind": [(-58, 42), (-76, 98), (-44, 146)],
    "peace": [(-58, 42), (-120, 44), (-118, -40)],
}

NECK_TOP = [(x, -150 + 140 * math.sqrt(1 - (x / 150) ** 2)) for x in range(20, -21, -5)]

Z_BACK, Z_LEGS, Z_SHOES, Z_NECK, Z_PANTS, Z_TORSO, Z_SKIRT, Z_TRIM, Z_PRINT, Z_HELD, Z_ARMS = range(0, 110, 10)


def mirror(pts):
    return [(-x, y) for x, y in pts]


def torso_pts(kind):
    """Right half of the main garment from the neck round to the hem centre."""
    if kind in ("tee", "long", "tank", "hoodie", "jersey", "suit", "sweater"):
        return [(0, 14), (26, 12), (62, 30), (66, 74), (60, 150), (66, 188), (0, 192)]
    if kind == "dress":
        return [(0, 14), (26, 12), (60, 30), (62, 80), (56, 130), (104, 232), (60, 246), (0, 250)]
    if kind == "gown":
        return [(0, 14), (26, 12), (58, 30), (60, 84), (54, 134), (126, 300), (70, 318), (0, 322)]
    if kind == "coat":
        return [(0, 14), (26, 12), (64, 30), (68, 80), (66, 150), (84, 250), (40, 256), (0, 258)]
    if kind == "robe":
        return [(0, 14), (26, 12), (64, 30), (70, 90), (78, 200), (96, 300), (50, 308), (0, 310)]
    if kind == "suit_full":
        return [(0, 14), (26, 12), (66, 30), (70, 80), (66, 160), (70, 200), (0, 204)]
    raise ValueError(kind)


def full(half):
    return half + mirror(half[-2:0:-1])


SLEEVE = {"tee": "short", "long": "long", "tank": None, "hoodie": "long", "jersey": "short", "suit": "long",
          "sweater": "long", "dress": "puff", "gown": "puff", "coat": "long", "robe": "wide", "suit_full": "long"}


def bottom_shape(kind):
    if kind == "shorts":
        return poly([(-64, 160), (64, 160), (70, 226), (8, 228), (0, 206), (-8, 228), (-70, 226)])
    if kind == "pants":
        return poly([(-64, 160), (64, 160), (62, 312), (8, 314), (0, 214), (-8, 314), (-62, 312)])
    if kind == "skirt":
        return smooth([(-62, 158), (62, 158), (102, 236), (40, 246), (0, 248), (-40, 246), (-102, 236)], tension=0.25)
    if kind == "tutu":
        pts = []
        for i in range(25):
            a = math.pi * i / 24
            r = 1 + 0.06 * (i % 2)
            pts.append((-128 * r * math.cos(a), 190 + 46 * r * math.sin(a)))
        pts += [(120, 172), (60, 150), (-60, 150), (-120, 172)]
        return smooth(pts, tension=0.3)
    raise ValueError(kind)


def shoes(kind):
    out = []
    for s in (-1, 1):
        if kind == "boots":
            out.append(rrect(s * 34 - 24, 262, 48, 72, 18) if s < 0 else rrect(s * 34 - 24, 262, 48, 72, 18))
        else:
            out.append(ellipse(s * 38, 330, 32, 17))
    return out


def legs():
    return [ribbon([(s * 30, 180), (s * 32, 250), (s * 34, 322)], 34, 30) for s in (-1, 1)]


class Pose:
    def __init__(self, label, top, bottom=None, shoe="sneakers", arms=("down", "down"), letter="D",
                 colours=(0, 0, 0), extras=(), view=None):
        self.label = label
        self.top = top
        self.bottom = bottom
        self.shoe = shoe
        self.arms = arms
        self.letter = letter
        self.colours = colours     # (pose colour in T, S colour in U, T colour in U)
        self.extras = extras
        self.view = view


def arm_pts(name, side):
    pts = ARMS[name]
    return pts if side < 0 else mirror(pts)


def build(pose, pid, box):
    sc = Scene(pid, box)
    # Legs and shoes.
    for d in legs():
        sc.add(Z_LEGS, "skin", d)
    for d in shoes(pose.shoe):
        sc.add(Z_SHOES, "T", d, details=[])
    # Neck, following the chin so that it never covers the face.
    neck = NECK_TOP + [(-21, 34), (21, 34)]
    sc.add(Z_NECK, "skin", smooth(neck, tension=0.05))
    # Bottom garment (S).
    if pose.bottom:
        zb = Z_SKIRT if pose.bottom in ("skirt", "tutu") else Z_PANTS
        sc.add(zb, "S", bottom_shape(pose.bottom),
               details=[] if pose.bottom in ("skirt", "tutu") else [f"M0,{172}V{204}"])
    # Main garment (base).
    tor = smooth(full(torso_pts(pose.top)), tension=0.35)
    details = []
    if pose.top in ("dress", "gown"):
        details.append("M-54,132Q0,142 54,132")
    sc.add(Z_TORSO, "base", tor, details=details)
    # Arms: sleeves on the base layer, skin below, hands on top.
    sleeve = SLEEVE[pose.top]
    for side, name in ((-1, pose.arms[0]), (1, pose.arms[1])):
        pts = arm_pts(name, side)
        z = Z_BACK + 5 if name == "behind" else Z_ARMS
        sc.add(z, "skin", ribbon(pts, 26, 22, 26, n=18))
        hx, hy = pts[-1]
        sc.add(z + 3, "skin", circle(hx, hy, 16))
        if name == "peace":
            for a in (-105, -75):
                r = math.radians(a)
                sc.add(z + 4, "skin", ribbon([(hx, hy - 8), (hx + 24 * math.cos(r), hy + 24 * math.sin(r))], 10, 9))
        if sleeve == "short":
            mid = ((pts[0][0] * 0.55 + pts[1][0] * 0.45), (pts[0][1] * 0.55 + pts[1][1] * 0.45))
            sc.add(z + 1, "base", ribbon([pts[0], mid], 36, 36, 38, n=8))
        elif sleeve == "puff":
            mid = ((pts[0][0] * 0.65 + pts[1][0] * 0.35), (pts[0][1] * 0.65 + pts[1][1] * 0.35))
            sc.add(z + 1, "base", ribbon([pts[0], mid], 40, 40, 48, n=8))
        elif sleeve == "long":
            end = (pts[2][0] * 0.88 + pts[1][0] * 0.12, pts[2][1] * 0.88 + pts[1][1] * 0.12)
            sc.add(z + 1, "base", ribbon([pts[0], pts[1], end], 32, 30, 32, n=18))
        elif sleeve == "wide":
            end = (pts[2][0] * 0.8 + pts[1][0] * 0.2, pts[2][1] * 0.8 + pts[1][1] * 0.2)
            sc.add(z + 1, "base", ribbon([pts[0], pts[1], end], 34, 50, 42, n=18))
    for ex in pose.extras:
        EXTRAS[ex[0]](sc, pose, *ex[1:])
    return sc


# ---------------------------------------------------------------- extras

def ex_print(sc, pose, kind, col, y=92):
    if kind == "star":
        d = star(0, y, 24)
    elif kind == "heart":
        d = heart(0, y, 20)
    else:
        d = circle(0, y, 18)
    sc.add(Z_PRINT, "acc", d, fill=col, outline=PLUM)


def ex_buttons(sc, pose, col="#ffffff", n=3, x=0):
    for k in range(n):
        sc.add(Z_PRINT, "acc", circle(x, 60 + 34 * k, 6.5), fill=col, outline=PLUM)


def ex_stripes(sc, pose):
    tor = smooth(full(torso_pts(pose.top)), tension=0.35)
    cid = sc.pid + "-st"
    bands = "".join(f'<rect x="-90" y="{y}" width="180" height="14" fill="#ffffff"/>' for y in range(48, 200, 34))
    sc.add(Z_TORSO + 1, "T", "", raw=f'<clipPath id="{cid}"><path d="{tor}"/></clipPath>'
           f'<g clip-path="url(#{cid})">{bands}</g>', outline=False)


def ex_collar(sc, pose, kind="sailor"):
    if kind == "sailor":
        d = poly([(-26, 14), (26, 14), (58, 30), (44, 78), (0, 62), (-44, 78), (-58, 30)])
        sc.add(Z_TRIM, "T", d)
        sc.add(Z_TRIM + 1, "acc", heart(0, 74, 12), fill="#f0505a", outline=PLUM)
    elif kind == "peter":
        for s in (-1, 1):
            sc.add(Z_TRIM, "T", smooth([(0, 16), (s * 30, 10), (s * 44, 34), (s * 14, 44)], tension=0.4))
    elif kind == "scarf":
        sc.add(Z_TRIM, "T", ribbon([(-34, 20), (0, 30), (34, 20)], 26, 26, 30, n=12))
        sc.add(Z_TRIM - 1, "T", ribbon([(22, 30), (34, 80), (30, 120)], 22, 18))


def ex_tie(sc, pose, col="#f0505a"):
    sc.add(Z_TRIM, "T", poly([(-12, 22), (12, 22), (7, 34), (14, 110), (0, 126), (-14, 110), (-7, 34)]))


def ex_bowtie(sc, pose, col="#f0505a"):
    sc.add(Z_TRIM, "acc", f"M0,26L-24,12L-24,42ZM0,26L24,12L24,42Z", fill=col, outline=PLUM)
    sc.add(Z_TRIM + 1, "acc", circle(0, 26, 7), fill=col, outline=PLUM)


def ex_belt(sc, pose, y=148, buckle="#ffd84a", wide=False):
    h = 30 if wide else 16
    sc.add(Z_TRIM, "T", rrect(-64, y - h / 2, 128, h, 6))
    if buckle:
        sc.add(Z_TRIM + 1, "acc", rrect(-12, y - 10, 24, 20, 5), fill=buckle, outline=PLUM)


def ex_cape(sc, pose, col=None):
    sc.add(Z_BACK, "T", smooth([(-50, 24), (50, 24), (120, 220), (140, 300), (0, 286), (-140, 300), (-120, 220)],
                               tension=0.3))


def ex_wings(sc, pose):
    for s in (-1, 1):
        sc.add(Z_BACK, "T", smooth([(s * 20, 70), (s * 150, -40), (s * 190, 40), (s * 120, 110), (s * 160, 170),
                                    (s * 90, 200), (s * 30, 130)], tension=0.45),
               details=[f"M{s * 30},90Q{s * 110},40 {s * 160},10", f"M{s * 30},110Q{s * 90},150 {s * 130},170"])


def ex_tail(sc, pose, kind="bear"):
    if kind == "bear":
        sc.add(Z_BACK, "base", circle(62, 190, 24))
    else:
        sc.add(Z_BACK, "base", ribbon([(40, 180), (140, 220), (210, 170)], 60, 12, 56, n=20))


def ex_belly(sc, pose):
    sc.add(Z_PRINT, "T", ellipse(0, 118, 42, 52))


def ex_teddy(sc, pose):
    fur = "#c89a6a"
    sc.add(Z_HELD, "acc", circle(-44, 48, 17), fill=fur, outline=PLUM)
    sc.add(Z_HELD, "acc", circle(44, 48, 17), fill=fur, outline=PLUM)
    sc.add(Z_HELD + 1, "acc", ellipse(0, 138, 48, 42), fill=fur, outline=PLUM)
    sc.add(Z_HELD + 2, "acc", circle(0, 80, 44), fill=fur, outline=PLUM)
    sc.add(Z_HELD + 3, "acc", ellipse(0, 94, 18, 13), fill="#f3d8b8", outline=PLUM)
    sc.add(Z_HELD + 4, "acc", circle(-15, 74, 4.5), fill=PLUM, outline=False)
    sc.add(Z_HELD + 4, "acc", circle(15, 74, 4.5), fill=PLUM, outline=False)
    sc.add(Z_HELD + 4, "acc", ellipse(0, 89, 6, 4), fill=PLUM, outline=False)
    sc.add(Z_HELD + 5, "acc", heart(0, 144, 12), fill="#ff6fa3", outline=PLUM)


def ex_balloon(sc, pose, col="#ff6f8a"):
    hx, hy = mirror(ARMS[pose.arms[1]])[-1]
    sc.add(Z_HELD, "acc", "", raw=path(f"M{f(hx)},{f(hy)}Q{f(hx + 30)},{f(hy - 80)} {f(hx + 40)},-190", "none",
                                       PLUM, 3), outline=False)
    sc.add(Z_HELD + 1, "acc", heart(hx + 44, -240, 44), fill=col, outline=PLUM)
    sc.add(Z_HELD + 2, "acc", ellipse(hx + 26, -262, 9, 14), fill="#ffffff", outline=False)


def ex_wand(sc, pose):
    hx, hy = mirror(ARMS[pose.arms[1]])[-1]
    sc.add(Z_HELD, "acc", ribbon([(hx - 6, hy + 22), (hx + 20, hy - 70)], 8, 7), fill="#8a5ad0", outline=PLUM)
    sc.add(Z_HELD + 1, "acc", star(hx + 22, hy - 86, 26), fill="#ffd84a", outline=PLUM)


def ex_sword(sc, pose):
    hx, hy = mirror(ARMS[pose.arms[1]])[-1]
    sc.add(Z_HELD, "acc", poly([(hx - 7, hy - 14), (hx - 7, hy - 120), (hx, hy - 136), (hx + 7, hy - 120),
                                (hx + 7, hy - 14)]), fill="#dfe6f0", outline=PLUM)
    sc.add(Z_HELD + 1, "acc", rrect(hx - 24, hy - 20, 48, 12, 6), fill="#ffd84a", outline=PLUM)


def ex_pompoms(sc, pose, col="#ff9cc8"):
    for side, name in ((-1, pose.arms[0]), (1, pose.arms[1])):
        hx, hy = arm_pts(name, side)[-1]
        pts = [(hx + 34 * (1 + 0.15 * (i % 2)) * math.cos(math.pi * i / 12),
                hy + 34 * (1 + 0.15 * (i % 2)) * math.sin(math.pi * i / 12)) for i in range(24)]
        sc.add(Z_ARMS + 8, "acc", smooth(pts, tension=0.2), fill=col, outline=PLUM)


def ex_pocket(sc, pose):
    sc.add(Z_TRIM, "T", rrect(-30, 112, 60, 36, 10))


def ex_bib(sc, pose):
    sc.add(Z_TRIM, "S", rrect(-42, 80, 84, 90, 12))
    for s in (-1, 1):
        sc.add(Z_TRIM, "S", ribbon([(s * 36, 86), (s * 44, 30)], 14, 14))
        sc.add(Z_TRIM + 1, "acc", circle(s * 32, 92, 6), fill="#ffd84a", outline=PLUM)


def ex_apron(sc, pose):
    sc.add(Z_TRIM, "T", smooth([(-40, 60), (40, 60), (56, 150), (70, 230), (0, 240), (-70, 230), (-56, 150)],
                               tension=0.3))


def ex_panel(sc, pose):
    sc.add(Z_PRINT, "acc", rrect(-30, 66, 60, 44, 10), fill="#dfe6f0", outline=PLUM)
    for k, c in enumerate(("#ff6f7a", "#ffd84a", "#6fc8ff")):
        sc.add(Z_PRINT + 1, "acc", circle(-16 + 16 * k, 88, 5.5), fill=c, outline=False)


def ex_armor(sc, pose):
    sc.add(Z_TRIM, "T", smooth([(-50, 40), (50, 40), (56, 120), (0, 150), (-56, 120)], tension=0.3),
           details=["M0,46V146"])
    sc.add(Z_PRINT, "acc", smooth([(0, 72), (18, 80), (14, 108), (0, 118), (-14, 108), (-18, 80)], tension=0.3),
           fill="#ffd84a", outline=PLUM)


def ex_obi(sc, pose):
    ex_belt(sc, pose, 140, None, True)
    sc.add(Z_TRIM + 1, "acc", "M40,140L80,118L80,168Z", fill="#ff9cc8", outline=PLUM)
    sc.add(Z_TRIM - 1, "T", poly([(-4, 18), (26, 12), (12, 60)]))


def ex_lapels(sc, pose):
    for s in (-1, 1):
        sc.add(Z_TRIM, "T", poly([(s * 4, 18), (s * 30, 12), (s * 40, 46), (s * 10, 110)]))


def ex_hood(sc, pose):
    sc.add(Z_NECK - 1, "base", smooth([(-70, 30), (-60, -2), (0, -16), (60, -2), (70, 30), (0, 44)], tension=0.4))
    for s in (-1, 1):
        sc.add(Z_TRIM, "T", ribbon([(s * 14, 30), (s * 18, 70)], 5, 5))


def ex_sash(sc, pose, col="#ffd84a"):
    sc.add(Z_TRIM, "T", ribbon([(-50, 34), (0, 110), (52, 160)], 24, 24))


def ex_pirate(sc, pose):
    ex_sash(sc, pose)
    sc.add(Z_PRINT, "acc", star(-26, 70, 12), fill="#ffd84a", outline=PLUM)


def ex_chef(sc, pose):
    for k in range(3):
        for s in (-1, 1):
            sc.add(Z_PRINT, "acc", circle(s * 18, 50 + 34 * k, 6), fill="#ffffff", outline=PLUM)
    ex_collar(sc, pose, "scarf")


def ex_frills(sc, pose):
    tor = smooth(full(torso_pts(pose.top)), tension=0.35)
    cid = sc.pid + "-fr"
    dots = "".join(path(circle(x, y, 7), "#ffffff") for y in range(170, 320, 30) for x in range(-130, 140, 30))
    sc.add(Z_TORSO + 1, "T", "", raw=f'<clipPath id="{cid}"><path d="{tor}"/></clipPath>'
           f'<g clip-path="url(#{cid})">{dots}</g>', outline=False)


def ex_stars_dress(sc, pose):
    for x, y, r in ((-40, 190, 12), (30, 220, 14), (-70, 260, 10), (70, 270, 11), (0, 290, 12), (10, 160, 9)):
        sc.add(Z_PRINT, "acc", star(x, y, r), fill="#ffd84a", outline=PLUM)


EXTRAS = {
    "print": ex_print, "buttons": ex_buttons, "stripes": ex_stripes, "collar": ex_collar, "tie": ex_tie,
    "bowtie": ex_bowtie, "belt": ex_belt, "cape": ex_cape, "wings": ex_wings, "tail": ex_tail, "belly": ex_belly,
    "teddy": ex_teddy, "balloon": ex_balloon, "wand": ex_wand, "sword": ex_sword, "pompoms": ex_pompoms,
    "pocket": ex_pocket, "bib": ex_bib, "apron": ex_apron, "panel": ex_panel, "armor": ex_armor, "obi": ex_obi,
    "lapels": ex_lapels, "hood": ex_hood, "sash": ex_pirate, "chef": ex_chef, "frills": ex_frills,
    "stardress": ex_stars_dress,
}

P = pal
SETS = {
    "I": [
        Pose("tee and shorts", "tee", "shorts", colours=(P.SUNNY, P.SKY, P.CORAL), extras=[("print", "star", "#ffffff")]),
        Pose("hoodie wave", "hoodie", "pants", arms=("down", "wave"), colours=(P.MINT, P.NAVY, P.WHITE),
             extras=[("hood",), ("pocket",)]),
        Pose("striped tee, skirt", "tee", "skirt", arms=("hips", "hips"), colours=(P.WHITE, P.PINK, P.SKY),
             extras=[("stripes",)]),
        Pose("overalls", "tee", "pants", colours=(P.CORAL, P.BLUE, P.SUNNY), extras=[("bib",)]),
        Pose("cosy sweater, cheeks", "sweater", "pants", arms=("cheeks", "cheeks"), letter="M",
             colours=(P.LILAC, P.NAVY, P.PINK), extras=[("print", "heart", "#ff6fa3")]),
        Pose("hooray", "tank", "shorts", arms=("up", "up"), letter="U", colours=(P.SKY, P.LIME, P.ORANGE),
             extras=[("print", "circle", "#ffd84a")], view=(-180, -130, 360, 500)),
        Pose("jacket, peace", "long", "pants", arms=("down", "peace"), letter="M", colours=(P.RED, P.GREY, P.WHITE),
             extras=[("lapels",), ("buttons", "#ffd84a", 2, 0)]),
        Pose("teddy hug", "tee", "skirt", arms=("hug", "hug"), letter="U", colours=(P.BABYPINK, P.LILAC, P.PINK),
             extras=[("teddy",)]),
        Pose("raincoat", "coat", None, shoe="boots", colours=(P.SUNNY, P.SUNNY, P.GREEN),
             extras=[("buttons", "#ffffff", 4, 0)]),
        Pose("sporty, pointing", "jersey", "shorts", arms=("hips", "point"), colours=(P.GREEN, P.WHITE, P.RED),
             extras=[("print", "circle", "#ffffff")]),
    ],
    "J": [
        Pose("party dress", "dress", None, shoe="flats", colours=(P.PINK, P.PINK, P.WHITE),
             extras=[("bowtie", "#ffffff")]),
        Pose("ball gown, wave", "gown", None, shoe="flats", arms=("down", "wave"), colours=(P.LILAC, P.LILAC, P.GOLD),
             extras=[("frills",), ("belt", 132, "#ff9cc8")]),
        Pose("sailor dress", "dress", None, shoe="flats", colours=(P.WHITE, P.WHITE, P.NAVY), extras=[("collar",)]),
        Pose("ballet tutu", "tank", "tutu", shoe="flats", arms=("up", "up"), letter="U",
             colours=(P.BABYPINK, P.PINK, P.BABYPINK), view=(-180, -130, 360, 500)),
        Pose("pinafore", "long", "skirt", shoe="flats", colours=(P.WHITE, P.SKY, P.CORAL), extras=[("apron",),
                                                                                                    ("collar", "peter")]),
        Pose("festival robe", "robe", None, shoe="flats", arms=("hold", "hold"), colours=(P.CORAL, P.WHITE, P.NAVY),
             extras=[("obi",)]),
        Pose("cute dress, cheeks", "dress", None, shoe="flats", arms=("cheeks", "cheeks"), letter="M",
             colours=(P.MINT, P.WHITE, P.PINK), extras=[("collar", "peter"), ("print", "heart", "#ff6fa3", 110)]),
        Pose("smart suit", "suit", "pants", shoe="flats", colours=(P.NAVY, P.NAVY, P.RED), extras=[("lapels",),
                                                                                                   ("tie",)]),
        Pose("balloon day", "dress", None, shoe="flats", arms=("down", "hold"), letter="U",
             colours=(P.SKY, P.WHITE, P.SUNNY), extras=[("balloon",)], view=(-180, -300, 360, 670)),
        Pose("star dress, peace", "gown", None, shoe="flats", arms=("down", "peace"), letter="M",
             colours=(P.NAVY, P.NAVY, P.GOLD), extras=[("stardress",)]),
    ],
    "K": [
        Pose("superhero", "long", "pants", shoe="boots", arms=("hips", "hips"), colours=(P.BLUE, P.BLUE, P.RED),
             extras=[("cape",), ("belt",), ("print", "star", "#ffd84a", 78)]),
        Pose("astronaut", "suit_full", "pants", shoe="boots", arms=("down", "wave"), colours=(P.WHITE, P.WHITE, P.GREY),
             extras=[("panel",), ("belt", 150, None)]),
        Pose("bear suit", "suit_full", "pants", shoe="boots", colours=(P.BROWN, P.BROWN, P.BROWN),
             extras=[("belly",), ("tail", "bear")]),
        Pose("knight", "long", "pants", shoe="boots", arms=("down", "hold"), colours=(P.GREY, P.RED, P.GREY),
             extras=[("armor",), ("sword",)]),
        Pose("wizard", "robe", None, shoe="flats", arms=("down", "hold"), colours=(P.PURPLE, P.PURPLE, P.GOLD),
             extras=[("stardress",), ("wand",)], view=(-180, -140, 360, 510)),
        Pose("pirate", "tee", "pants", shoe="boots", arms=("hips", "point"), colours=(P.WHITE, P.BLACK, P.BLACK),
             extras=[("stripes",), ("sash",)]),
        Pose("fairy", "dress", None, shoe="flats", arms=("down", "hold"), colours=(P.MINT, P.MINT, P.BABYPINK),
             extras=[("wings",), ("wand",)], view=(-180, -140, 360, 510)),
        Pose("little chef", "long", "pants", shoe="flats", colours=(P.WHITE, P.GREY, P.RED), extras=[("chef",)]),
        Pose("cheerleader", "tank", "skirt", shoe="sneakers", arms=("up", "up"), letter="U",
             colours=(P.RED, P.WHITE, P.WHITE), extras=[("pompoms",), ("print", "star", "#ffffff", 80)],
             view=(-200, -150, 400, 520)),
        Pose("dino suit", "suit_full", "pants", shoe="boots", arms=("cheeks", "cheeks"), letter="M",
             colours=(P.GREEN, P.GREEN, P.LIME), extras=[("belly",), ("tail", "dino")]),
    ],
}

ROLE_SUFFIX = {"skin": "E", "S": "S", "T": "T", "line": "L", "acc": "A"}


def pose_set(letter):
    items = []
    for i, pose in enumerate(SETS[letter]):
        key = f"{letter}{i:04d}"
        c, cs, ct = pose.colours
        # The code names the key, the default pose colour and the layer letter.
        it = Item(letter, f"{key}{c:03d}{pose.letter}", pose.label, view=pose.view)
        sc = build(pose, key, BOXES[letter])
        defs, bodies = sc.layers(["skin", "base", "S", "T", "line", "acc"])
        it.pic("skin", key + "000E", bodies["skin"], defs)
        it.pic("base", it.code, bodies["base"], defs)
        it.pic("S", f"{key}{cs:03d}S", bodies["S"], defs)
        it.pic("T", f"{key}{ct:03d}T", bodies["T"], defs)
        it.pic("line", f"{key}{c:03d}L", bodies["line"], defs)
        if bodies["acc"]:
            it.pic("acc", key + "000A", bodies["acc"], defs)
        items.append(it)
    return items
