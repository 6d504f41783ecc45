"""Review sheets: every item with its code, every palette, and assembled sample avatars."""

import assemble
import buttons
import palettes
from svgkit import PLUM, f1 as f, frame_path as path, rrect

NAMES = {"A": "eyebrows", "B": "eyes", "C": "mouths", "D": "faces", "E": "adornments", "F": "hair-front",
         "G": "hair-back", "H": "hair-extensions", "I": "poses-I", "J": "poses-J", "K": "poses-K",
         "L": "earrings", "M": "hats", "N": "glasses"}
CELL = 220
LABEL = 40
COLS = 6
FONT = 'font-family="Noto Sans"'


def text(x, y, s, size=15, weight="normal", anchor="middle"):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{f(x)}" y="{f(y)}" {FONT} font-size="{size}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{PLUM}">{s}</text>')


def page(w, h, title, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>"
            f'<rect width="{w}" height="{h}" fill="#fdf9fc"/>'
            + text(20, 40, title, 26, "bold", "start") + body + "</svg>\n")


def head(items):
    return {"A": items["A"][0], "B": items["B"][0], "C": items["C"][0], "D": items["D"][0],
            "F": items["F"][0], "G": items["G"][0], "pose": items["I"][0]}


def item_sheet(letter, items, entries):
    tints = assemble.Tints()
    lst = items[letter]
    rows = (len(lst) + COLS - 1) // COLS
    w = COLS * CELL + 40
    h = 70 + rows * (CELL + LABEL) + 20
    defs, body = [], []
    for i, it in enumerate(lst):
        x = 20 + (i % COLS) * CELL
        y = 60 + (i // COLS) * (CELL + LABEL)
        tdef, tshape = buttons.tile(letter, x, y, CELL, f"{letter}{i}")
        defs.append(tdef)
        colours = buttons.item_colours(it)
        if letter in "IJKM":
            sel = head(items)
            sel["pose" if letter in "IJK" else "M"] = it
            g = assemble.avatar(sel, colours, {}, entries, tints)
            view = (-250, -440, 500, 860) if letter in "IJK" else (-240, -430, 480, 470)
        else:
            g = buttons.preview(it, items, entries, tints, colours)
            view = it.view or buttons.VIEW[letter]
        defs.append(f'<clipPath id="cell{letter}{i}"><path d="{rrect(x + 8, y + 8, CELL - 16, CELL - 16, 36)}"/></clipPath>')
        body.append(tshape + f'<g clip-path="url(#cell{letter}{i})">'
                    + buttons.fit(g, view, x + 12, y + 12, CELL - 24, CELL - 24) + "</g>")
        body.append(text(x + CELL / 2, y + CELL + 8, it.code, 16, "bold"))
        body.append(text(x + CELL / 2, y + CELL + 27, it.label, 13))
    return page(w, h, f"Avatar {letter}: {NAMES[letter]} ({len(lst)})", "".join(defs) + tints.defs(),
                "".join(body))


def palette_sheet():
    rows = []
    y = 70
    sw, sh = buttons.SWATCH_W // 2, buttons.SWATCH_H // 2
    for letter in "OPQRSTU":
        kind, cols = palettes.PALETTES[letter]
        rows.append(text(20, y + 30, f"{letter} ({kind}, {len(cols)})", 18, "bold", "start"))
        first = -1 if letter in "QS" else 0
        for k, i in enumerate(range(first, len(cols))):
            x = 170 + (k % 13) * (sw + 8)
            yy = y + (k // 13) * (sh + 24)
            rows.append(f'<g transform="translate({x},{yy}) scale(0.5)">{buttons.swatch_body(letter, i)}</g>')
            rows.append(text(x + sw / 2, yy + sh + 14, str(i), 12))
        y += ((len(cols) - first + 12) // 13) * (sh + 24) + 16
    return page(170 + 13 * (sw + 8) + 20, y + 20, "Avatar palettes O to U", "", "".join(rows))


# Sample avatars: item indices per letter (None: not worn), colour indices and switches.
SAMPLES = [
    ("default", dict(A=0, B=0, C=0, D=0, E=None, F=0, G=0, H=None, pose=("I", 0)),
     dict(skin=1, eye=0, eyeR=-1, hair=2, hairT=-1, pose=None, hat=0), {}),
    ("twin tails, tint", dict(A=0, B=1, C=1, D=1, E=0, F=2, G=2, H=0, pose=("J", 0), L=1),
     dict(skin=3, eye=6, eyeR=-1, hair=12, hairT=1, pose=None, hat=0), {}),
    ("deep skin, cap", dict(A=1, B=9, C=2, D=2, E=1, F=4, G=5, H=None, pose=("I", 1), M=0, N=1),
     dict(skin=10, eye=1, eyeR=-1, hair=0, hairT=-1, pose=None, hat=12), {"glass": 1}),
    ("odd eyes, mirrored", dict(A=3, B=8, C=3, D=5, E=5, F=5, G=3, H=4, pose=("K", 0), L=2),
     dict(skin=6, eye=4, eyeR=9, hair=13, hairT=4, pose=None, hat=0), {"mirror": 1, "brow": 1}),
    ("bear hood", dict(A=0, B=5, C=9, D=7, E=3, F=0, G=0, H=None, pose=("K", 2)),
     dict(skin=5, eye=10, eyeR=-1, hair=3, hairT=-1, pose=None, hat=0), {}),
    ("witch, hands up", dict(A=2, B=6, C=11, D=3, E=2, F=10, G=6, H=2, pose=("I", 5), M=3, L=4),
     dict(skin=8, eye=13, eyeR=-1, hair=17, hairT=0, pose=None, hat=14), {"hairadd": 0}),
    ("halo, cheeks", dict(A=4, B=2, C=7, D=4, E=9, F=11, G=1, H=None, pose=("J", 6), M=9, N=4),
     dict(skin=0, eye=7, eyeR=-1, hair=5, hairT=6, pose=None, hat=23), {"earring": 1}),
    ("storybook", dict(A=5, B=10, C=5, D=6, E=6, F=12, G=9, H=8, pose=("K", 6), L=6),
     dict(skin=12, eye=9, eyeR=11, hair=15, hairT=2, pose=None, hat=0), {}),
]


def sample_sheet(items, entries):
    tints = assemble.Tints()
    cw, ch = 330, 520
    cols = 4
    body = []
    for k, (label, sel_idx, colours, sw) in enumerate(SAMPLES):
        x = 20 + (k % cols) * cw
        y = 60 + (k // cols) * (ch + 40)
        sel = {}
        for letter, idx in sel_idx.items():
            if idx is None:
                continue
            if letter == "pose":
                lst = items[idx[0]]
                sel["pose"] = lst[min(idx[1], len(lst) - 1)]
            else:
                sel[letter] = items[letter][min(idx, len(items[letter]) - 1)]
        c = buttons.item_colours(sel["pose"], dict(buttons.PREVIEW, **{k2: v for k2, v in colours.items()
                                                                       if v is not None}))
        if colours.get("pose") is not None:
            c["pose"] = colours["pose"]
        if c["eyeR"] < 0:
            c["eyeR"] = c["eye"]
        if "M" in sel:
            c["hat"] = colours["hat"]
        g = assemble.avatar(sel, c, sw, entries, tints)
        body.append(path(rrect(x + 4, y + 4, cw - 8, ch - 8, 30), "#ffffff", "#eadcf0", 3))
        body.append(buttons.fit(g, (-300, -420, 600, 840), x + 10, y + 10, cw - 20, ch - 20))
        body.append(text(x + cw / 2, y + ch + 22, label, 16, "bold"))
    rows = (len(SAMPLES) + cols - 1) // cols
    return page(cols * cw + 40, 60 + rows * (ch + 40) + 20, "Assembled sample avatars", tints.defs(),
                "".join(body))


def sheets(items, entries):
    out = [(f"avatar-{NAMES[letter]}", item_sheet(letter, items, entries)) for letter in items]
    out.append(("avatar-palettes", palette_sheet()))
    out.append(("avatar-samples", sample_sheet(items, entries)))
    return out
