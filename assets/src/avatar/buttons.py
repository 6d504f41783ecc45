"""Grid buttons: a thumbnail of each part on a soft tile, and colour swatches."""

import assemble
import palettes
from svgkit import PLUM, circle_d as circle, ellipse_d as ellipse, f1 as f, frame_path as path, rrect

BUTTON = 160
SWATCH_W, SWATCH_H = 240, 112

# What part of the frame each category's button shows (x0, y0, width, height).
VIEW = {
    "A": (-112, -236, 224, 100), "B": (-112, -190, 224, 130), "C": (-42, -88, 84, 66),
    "D": (-200, -330, 400, 360), "E": (-175, -300, 350, 310), "F": (-205, -378, 410, 420),
    "G": (-250, -390, 500, 620), "H": (-285, -400, 570, 640), "I": (-185, -90, 370, 460),
    "L": (100, -132, 104, 104), "M": (-230, -420, 460, 420), "N": (-152, -190, 304, 130),
}
VIEW["J"] = VIEW["K"] = VIEW["I"]

TILE_TOP = {"A": "#fff6fb", "B": "#f4fbff", "C": "#fff4f4", "D": "#fff8ee", "E": "#fff3fa", "F": "#f6f2ff",
            "G": "#f2f8ff", "H": "#f2fff8", "I": "#eef8ff", "J": "#fff0f7", "K": "#f4fff0", "L": "#fffbea",
            "M": "#f6f0ff", "N": "#effcff"}
TILE_EDGE = {"A": "#ffd3e6", "B": "#c8e9ff", "C": "#ffd0d0", "D": "#ffe1b8", "E": "#ffcfe7", "F": "#ddd0ff",
             "G": "#cfe3ff", "H": "#c8f2dc", "I": "#c4e6ff", "J": "#ffc7e0", "K": "#d2f5c4", "L": "#ffeaa0",
             "M": "#dccdff", "N": "#bfeff8"}

# The colours parts are shown in when they stand alone.
PREVIEW = dict(skin=1, eye=6, eyeR=6, hair=4, hairT=-1, pose=0, poseS=0, poseT=0, hat=0)


def item_colours(item, base=None):
    """The preview colours, with a pose's or hat's own default colours from its code."""
    c = dict(PREVIEW if base is None else base)
    if item.letter in "IJK":
        c["pose"] = int(item.code[5:8])
        c["poseS"] = int(item.pics["S"].name[5:8])
        c["poseT"] = int(item.pics["T"].name[5:8])
    if item.letter == "M":
        c["hat"] = int(item.code[4:7])
    return c


def preview(item, items, entries, tints, colours=None):
    """The part alone, with a plain face behind or in front where that helps to read it."""
    colours = colours or item_colours(item)
    body = assemble.part(item, colours, entries, tints)
    face = items["D"][0]
    if item.letter in "EFHM":
        body = assemble.part(face, colours, entries, tints) + body
    elif item.letter == "G":
        body = body + assemble.part(face, colours, entries, tints)
    return body


def fit(body, view, x, y, w, h):
    """Places a frame-coordinate drawing so that view fills the rectangle (x, y, w, h), centred."""
    vx, vy, vw, vh = view
    s = min(w / vw, h / vh)
    tx = x + (w - vw * s) / 2 - vx * s
    ty = y + (h - vh * s) / 2 - vy * s
    return f'<g transform="translate({f(tx)},{f(ty)}) scale({s:.4f})">{body}</g>'


def tile(letter, x, y, size, uid):
    gid = f"tile{uid}"
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            f'<stop offset="1" stop-color="{TILE_TOP[letter]}"/></linearGradient>',
            path(rrect(x + 4, y + 4, size - 8, size - 8, size * 0.19), f"url(#{gid})", TILE_EDGE[letter], 4))


def item_button(item, items, entries):
    tints = assemble.Tints()
    body = preview(item, items, entries, tints)
    tdefs, tshape = tile(item.letter, 0, 0, BUTTON, "")
    pad = 14
    inner = fit(body, item.view or VIEW[item.letter], pad, pad, BUTTON - 2 * pad, BUTTON - 2 * pad)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{BUTTON}" height="{BUTTON}" '
            f'viewBox="0 0 {BUTTON} {BUTTON}"><defs>{tdefs}{tints.defs()}</defs>{tshape}{inner}</svg>\n')


def swatch_body(letter, index, x=0, y=0):
    """A colour swatch pill; index -1 draws the "same as the left eye" or "no tint" button."""
    w, h = SWATCH_W, SWATCH_H
    pill = rrect(x + 6, y + 8, w - 12, h - 16, (h - 16) / 2)
    if index < 0:
        body = path(pill, "#ffffff", "#c9bfd6", 5)
        cx, cy = x + w / 2, y + h / 2
        if letter == "Q":
            # Two little matching eyes joined by an equals sign.
            for dx in (-46, 46):
                body += path(ellipse(cx + dx, cy, 18, 22), "#ffffff", PLUM, 4)
                body += path(circle(cx + dx, cy + 3, 11), "#8fb8e8") + path(circle(cx + dx, cy + 3, 5), PLUM)
                body += path(circle(cx + dx - 5, cy - 3, 3.5), "#ffffff")
            body += path(rrect(cx - 14, cy - 9, 28, 6, 3), PLUM) + path(rrect(cx - 14, cy + 4, 28, 6, 3), PLUM)
        else:
            body += path(circle(cx, cy, 30), "none", "#f07a8a", 7)
            body += path(f"M{f(cx - 20)},{f(cy + 20)}L{f(cx + 20)},{f(cy - 20)}", "none", "#f07a8a", 7)
        return body
    kind, cols = palettes.PALETTES[letter]
    first = cols[index][0] if kind == "pair" else cols[index]
    body = path(pill, first, "#ffffff", 6)
    body = path(rrect(x + 4, y + 6, w - 8, h - 12, (h - 12) / 2), "#e9dff0") + body
    body += path(ellipse(x + 62, y + 32, 34, 10), "#ffffff", extra=' opacity="0.45"')
    if kind == "pair" and letter != "O":
        body += path(circle(x + w - 52, y + h / 2, 22), cols[index][1], "#ffffff", 5)
    return body


def swatch_button(letter, index):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SWATCH_W}" height="{SWATCH_H}" '
            f'viewBox="0 0 {SWATCH_W} {SWATCH_H}">{swatch_body(letter, index)}</svg>\n')


def number(letter, i):
    """The button's file name as the grid writes it: at least three digits, four for the pose sets."""
    if i < 0:
        return f"-{-i:03d}"
    return f"{i:04d}" if letter in "IJK" else f"{i:03d}"


def all_buttons(items, entries):
    out = []
    for letter, lst in items.items():
        for i, it in enumerate(lst):
            out.append((f"ClothesButtons/Avatar/{letter}/{number(letter, i)}.svg", item_button(it, items, entries)))
    for letter in "OPQRSTU":
        first = -1 if letter in "QS" else 0
        for i in range(first, palettes.count(letter)):
            out.append((f"ClothesButtons/Avatar/{letter}/{number(letter, i)}.svg", swatch_button(letter, i)))
    return out
