"""Stacks the layers of an avatar the way the avatar editor does, for previews.

The contact sheets and the grid buttons are drawn from the same pictures that
the app loads, placed at the catalogue positions, tinted by multiplying with
the palette colour (as a sprite tint does) and stacked in the editor's
drawing orders.  A part cut off by its box or placed wrongly therefore shows
here exactly as it would in the app.
"""

from frame import BOXES
from svgkit import f1 as f
from palettes import PALETTES

# (role -> (palette letter, which colour)) for each category; roles not listed are untinted.
TINTS = {
    "B": {"LB": ("P", 0), "RB": ("Q", 0), "LT": ("P", 1), "RT": ("Q", 1)},
    "C": {"line": ("O", 1)},
    "D": {"base": ("O", 0)},
    "F": {"base": ("R", 0), "T": ("S", 0), "line": ("R", 1)},
    "G": {"base": ("R", 0), "T": ("S", 0), "line": ("R", 1)},
    "H": {"base": ("R", 0), "T": ("S", 0), "line": ("R", 1)},
    "I": {"skin": ("O", 0), "base": ("T", 0), "S": ("U", "S"), "T": ("U", "T"), "line": ("T", 1)},
    "M": {"base": ("T", 0), "line": ("T", 1)},
}
TINTS["J"] = TINTS["K"] = TINTS["I"]

POSE_ORDER = ["skin", "base", "S", "T", "line", "acc"]
# The order of the layers within one part, for parts seen alone.
PART_RANK = {"B": {"LB": 0, "RB": 0, "LT": 1, "RT": 1, "base": 2},
             "I": {r: k for k, r in enumerate(["skin", "base", "S", "T", "line", "acc"])}}
PART_RANK["J"] = PART_RANK["K"] = PART_RANK["I"]
POSE_DEPTH = {"D": 9, "M": 23, "U": 48}


def layer_orders(sel, sw):
    """(drawing order, category letter, role) for every layer worn, as the editor sets them."""
    out = []
    hat = sel.get("M")
    if hat is not None:
        base = 46 if hat.code[7] == "U" else 2
        out += [(base, "M", "base"), (base + 1, "M", "line"), (base + 2, "M", "acc")]
    out += [(5, "G", "base"), (6, "G", "T"), (7, "G", "line"), (8, "G", "acc")]
    pose = sel["pose"]
    depth = POSE_DEPTH.get(pose.code[8], 9)
    out += [(depth + k, pose.letter, r) for k, r in enumerate(POSE_ORDER)]
    out += [(15, "D", "base"), (16, "E", "base"), (17, "C", "base"), (18, "C", "line")]
    out += [(43 if sw.get("brow") else 19, "A", "base")]
    out += [(20, "B", "LB"), (20, "B", "RB"), (21, "B", "LT"), (21, "B", "RT"), (22, "B", "base")]
    out += [(44 if sw.get("earring") else 29, "L", "base"), (45 if sw.get("glass") else 30, "N", "base")]
    h0 = 39 if sw.get("hairadd", 1) else 31
    out += [(h0 + k, "H", r) for k, r in enumerate(["base", "T", "line", "acc"])]
    out += [(35, "F", "base"), (36, "F", "T"), (37, "F", "line"), (38, "F", "acc")]
    return sorted(out, key=lambda o: o[0])


def colour(letter, slot, idx):
    kind, cols = PALETTES[letter]
    c = cols[idx]
    return c[slot] if kind == "pair" else c


class Tints:
    """Collects the tint filters that a sheet needs, one per colour."""

    def __init__(self):
        self.used = {}

    def wrap(self, colour_hex, body):
        if colour_hex is None:
            return body
        key = colour_hex.upper().lstrip("#")
        if key not in self.used:
            r, g, b = (int(key[i:i + 2], 16) / 255 for i in (0, 2, 4))
            self.used[key] = (f'<filter id="t{key}" color-interpolation-filters="sRGB">'
                              f'<feColorMatrix type="matrix" values="{r:.4f} 0 0 0 0 0 {g:.4f} 0 0 0 '
                              f'0 0 {b:.4f} 0 0 0 0 0 1 0"/></filter>')
        return f'<g filter="url(#t{key})">{body}</g>'

    def defs(self):
        return "".join(self.used[k] for k in sorted(self.used))


def placed(pic, entry):
    """The picture as a nested viewport at its catalogue position (frame coordinates)."""
    x0, y0, w, h = BOXES[pic.name[0]]
    left = entry["iXPosition"] - w / 2
    top = -entry["iYPosition"] - h / 2
    return (f'<svg x="{f(left)}" y="{f(top)}" width="{w}" height="{h}" viewBox="{f(x0)} {f(y0)} {w} {h}" '
            f'overflow="hidden">{pic.inner()}</svg>')


def layer_tint(letter, role, colours, pose=None):
    t = TINTS.get(letter, {}).get(role)
    if t is None:
        return None
    pal, slot = t
    if pal == "U":
        return colour("U", 0, colours["poseS" if slot == "S" else "poseT"])
    if pal == "S":
        return None if colours["hairT"] < 0 else colour("S", 0, colours["hairT"])
    key = {"O": "skin", "P": "eye", "Q": "eyeR", "R": "hair", "T": "pose" if letter in "IJK" else "hat"}[pal]
    idx = colours[key]
    if key == "eyeR" and idx < 0:
        idx = colours["eye"]     # the right eye follows the eye index, still from its own palette
    return colour(pal, slot, idx)


def avatar(sel, colours, sw, entries, tints, hide_hair=None):
    """One assembled avatar in frame coordinates; sel maps letters (and "pose") to items."""
    face = sel["D"]
    if hide_hair is None:
        hide_hair = face.code[4] == "D"
    body = []
    for _, letter, role in layer_orders(sel, sw):
        it = sel["pose"] if letter in "IJK" else sel.get(letter)
        if it is None or role not in it.pics:
            continue
        if hide_hair and letter in "FG":
            continue
        c = layer_tint(letter, role, colours)
        if TINTS.get(letter, {}).get(role, ("", 0))[0] == "S" and c is None:
            continue   # hair tint -1: the tint layers are fully transparent
        body.append(tints.wrap(c, placed(it.pics[role], entries[it.code])))
    g = "".join(body)
    if sw.get("mirror"):
        g = f'<g transform="scale(-1,1)">{g}</g>'
    return g


def part(item, colours, entries, tints, roles=None):
    """One part alone, its layers in their order within the part."""
    out = []
    rank = PART_RANK.get(item.letter, {})
    for role, pic in sorted(item.pics.items(), key=lambda rp: rank.get(rp[0], 5)):
        if roles is not None and role not in roles:
            continue
        c = layer_tint(item.letter, role, colours)
        if TINTS.get(item.letter, {}).get(role, ("", 0))[0] == "S" and c is None:
            continue
        out.append(tints.wrap(c, placed(pic, entries[item.code])))
    return "".join(out)
