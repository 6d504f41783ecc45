"""Turns the item families into asset files: pictures, animations, buttons,
catalogues, item counts and contact sheets.

A catalogue entry's index is its item index, and a still item's code is its
letter, that index in three digits and "0"; animated items end in "1" instead.
Speech bubbles take two entries each: the bubble, then its text field.
"""

import svgkit
from svgkit import Canvas, INK, WHITE, f, light

import misc
import animals
import effects
import bubbles
import letters
import backdrops

CANVAS_W, CANVAS_H = 1080, 1920
BUTTON = 160          # a button of the six-column item grids
PRESET_BUTTON = 240   # a button of the four-column preset grid
TILE = {"B": "#ffe3f1", "C": "#e3f3ff", "D": "#fff1d6", "E": "#e2f8ec", "F": "#fff7c7", "G": "#efe6ff", "H": "#ffe6e0"}


class Item:
    """One catalogue item and how to draw it."""

    def __init__(self, letter, index, name, draw, size, view=(100, 100), frames=0, fps=12,
                 hit=None, pos=(0, 0), colour=None, text=None):
        self.letter = letter
        self.index = index
        self.name = name
        self.draw = draw
        self.size = size
        self.view = view
        self.frames = frames
        self.fps = fps
        vw, vh = view
        self.hit = hit or (vw * 0.08, vh * 0.08, vw * 0.92, vh * 0.92)
        self.pos = pos
        self.colour = colour      # plain-colour backgrounds: the colour is the code
        self.text = text          # speech bubbles: (x0, y0, x1, y1, colour) of the text field

    @property
    def code(self):
        if self.colour:
            return self.colour
        return "%s%03d%d" % (self.letter, self.index, 1 if self.frames else 0)

    def canvas(self, prefix, frame=0):
        c = Canvas(self.view[0], self.view[1], prefix)
        if self.frames:
            self.draw(c, frame, self.frames)
        else:
            self.draw(c)
        return c

    def entry(self, number):
        """The catalogue entry: rectangle, hit area and offset in scene units, y pointing up."""
        vw, vh = self.view
        sx, sy = self.size[0] / vw, self.size[1] / vh
        x0, y0, x1, y1 = self.hit
        return {
            "iNumber": number,
            "sCode": self.code,
            "iWidth": self.size[0],
            "iHeight": self.size[1],
            "iWidthCollider": round((x1 - x0) * sx),
            "iHeightCollider": round((y1 - y0) * sy),
            "iOffsetX": round(((x0 + x1) / 2 - vw / 2) * sx),
            "iOffsetY": round((vh / 2 - (y0 + y1) / 2) * sy),
            "iXPosition": self.pos[0],
            "iYPosition": self.pos[1],
        }

    def text_entry(self, number):
        """A speech bubble's second entry: its text field inside the bubble."""
        vw, vh = self.view
        sx, sy = self.size[0] / vw, self.size[1] / vh
        x0, y0, x1, y1, colour = self.text
        return {
            "iNumber": number,
            "sCode": colour,
            "iWidth": round((x1 - x0) * sx),
            "iHeight": round((y1 - y0) * sy),
            "iWidthCollider": 0,
            "iHeightCollider": 0,
            "iOffsetX": 0,
            "iOffsetY": 0,
            "iXPosition": round(((x0 + x1) / 2 - vw / 2) * sx),
            "iYPosition": round((vh / 2 - (y0 + y1) / 2) * sy),
        }


def spread(i):
    """Where a newly added item lands: around the middle of the visible scene, a little apart."""
    return (((i * 7) % 5 - 2) * 70, 260 + ((i * 3) % 4 - 1) * 60)


def family(letter, module, default_size):
    out = []
    for name, draw in module.ITEMS:
        out.append((name, draw, 0, 12))
    for name, draw, frames, fps in module.ANIMATED:
        out.append((name, draw, frames, fps))
    items = []
    for i, (name, draw, frames, fps) in enumerate(out):
        s = module.SIZES.get(name, default_size)
        size = s if isinstance(s, tuple) else (s, s)
        view = getattr(module, "VIEW", (100, 100))
        hit = getattr(module, "HITS", {}).get(name)
        items.append(Item(letter, i, name, draw, size, view=view, frames=frames, fps=fps, hit=hit, pos=spread(i)))
    return items


def all_items():
    cats = {
        "C": backdrops.backgrounds(Item),
        "D": family("D", misc, misc.DEFAULT_SIZE),
        "E": family("E", animals, animals.DEFAULT_SIZE),
        "F": family("F", effects, effects.DEFAULT_SIZE),
        "G": bubbles.bubbles(Item, spread),
        "H": family("H", letters, letters.DEFAULT_SIZE),
    }
    return cats


# -- pictures -------------------------------------------------------------------

def picture_path(item):
    """Where a still item's picture lives; the sprite sets are folders named after their letter."""
    return "Images/Scene/%s/%s.svg" % (item.letter, item.code)


def tile(letter, size, inner, prefix):
    """A button: the item on a soft rounded tile with a gentle shine."""
    c = Canvas(size, size, prefix)
    r = size * 0.16
    col = TILE[letter]
    c.rect(4, 4, size - 8, size - 8, r=r, fill=c.vgrad([light(col, 0.5), col]), sw=3, stroke=svgkit.dark(col, 0.35))
    c.add(inner)
    c.path("M%s,%s Q%s,%s %s,%s" % (f(r), f(12), f(size / 2), f(6), f(size - r), f(12)), fill="none", sw=4,
           stroke=WHITE, opacity=0.6)
    return c.document(size, size)


def moving_badge(size):
    """A little play mark in the corner, so children can tell which items move."""
    r = size * 0.1
    x, y = size - r - 10, r + 10
    return ('<circle cx="%s" cy="%s" r="%s" fill="#ff8a7a" stroke="%s" stroke-width="3"/>'
            '<polygon points="%s,%s %s,%s %s,%s" fill="#ffffff"/>' % (
                f(x), f(y), f(r), INK, f(x - r * 0.35), f(y - r * 0.5), f(x - r * 0.35), f(y + r * 0.5), f(x + r * 0.55), f(y)))


def button(item):
    pad = 16
    if item.letter == "C":
        return background_button(item)
    c = item.canvas("b")
    inner = c.nested(pad, pad, BUTTON - 2 * pad, BUTTON - 2 * pad)
    if item.frames:
        inner += moving_badge(BUTTON)
    return tile(item.letter, BUTTON, inner, "t")


def background_button(item):
    s = BUTTON
    c = Canvas(s, s, "t")
    clip = c.clip('<rect x="4" y="4" width="%d" height="%d" rx="26"/>' % (s - 8, s - 8))
    if item.colour:
        c.rect(4, 4, s - 8, s - 8, r=26, fill=c.vgrad([light(item.colour, 0.25), item.colour]), sw=0)
    else:
        inner = item.canvas("b")
        c.add('<g clip-path="%s"><svg x="4" y="4" width="%d" height="%d" viewBox="0 %s %s %s" preserveAspectRatio="xMidYMid slice">%s</svg></g>'
              % (clip, s - 8, s - 8, f(CANVAS_H - CANVAS_W * 1.35), f(CANVAS_W), f(CANVAS_W * 1.35), inner.inner()))
    c.rect(4, 4, s - 8, s - 8, r=26, fill="none", sw=4, stroke=INK)
    c.path("M30,14 Q80,6 130,14", fill="none", sw=5, stroke=WHITE, opacity=0.6)
    if item.frames:
        c.add(moving_badge(s))
    return c.document(s, s)


def contact_sheet(title, items, cell_w, cell_h, cols, draw_cell):
    rows = (len(items) + cols - 1) // cols
    w = cols * cell_w + 40
    h = rows * cell_h + 120
    body = ['<rect width="%d" height="%d" fill="#fbf7ff"/>' % (w, h),
            '<text x="20" y="56" font-family="Noto Sans" font-weight="bold" font-size="36" fill="%s">%s</text>' % (INK, title)]
    for k, item in enumerate(items):
        x = 20 + (k % cols) * cell_w
        y = 90 + (k // cols) * cell_h
        body.append('<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="#ffffff" stroke="#e0d6ee" stroke-width="2"/>'
                    % (x + 4, y + 4, cell_w - 8, cell_h - 8))
        body.append(draw_cell(item, k, x + 12, y + 12, cell_w - 24, cell_h - 52))
        label = item.code + ("  (%d frames)" % item.frames if item.frames else "")
        body.append('<text x="%d" y="%d" font-family="Noto Sans" font-size="18" text-anchor="middle" fill="%s">%s</text>'
                    % (x + cell_w // 2, y + cell_h - 18, INK, label))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
        w, h, w, h, "".join(body))


def cell_picture(item, k, x, y, w, h):
    if item.colour:
        return '<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="%s" stroke="%s" stroke-width="2"/>' % (
            f(x + w * 0.2), f(y), f(w * 0.6), f(h), item.colour, INK)
    out = item.canvas("k%d" % k).nested(x, y, w, h)
    # Reviewers see the hit area (dashed coral) and, for bubbles, where the text goes.
    vw, vh = item.view
    s = min(w / vw, h / vh)
    ox, oy = x + (w - vw * s) / 2, y + (h - vh * s) / 2

    def box(b, colour):
        return ('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="%s" stroke-width="2" stroke-dasharray="6 4"/>'
                % (f(ox + b[0] * s), f(oy + b[1] * s), f((b[2] - b[0]) * s), f((b[3] - b[1]) * s), colour))
    if not item.colour and item.letter != "C":
        out += box(item.hit, "#ff6b6b")
    if item.text:
        out += box(item.text, "#3f8fd6")
        tx, ty = ox + (item.text[0] + item.text[2]) / 2 * s, oy + (item.text[1] + item.text[3]) / 2 * s
        out += ('<text x="%s" y="%s" font-family="Noto Sans" font-weight="bold" font-size="26" text-anchor="middle" fill="%s">Hello!</text>'
                % (f(tx), f(ty + 9), item.text[4]))
    return out


# -- the whole tree ---------------------------------------------------------------

def build():
    files = {}
    cats = all_items()
    counts = []
    for letter in "CDEFGH":
        items = cats[letter]
        llist = []
        for item in items:
            if letter == "G":
                llist.append(item.entry(len(llist)))
                llist.append(item.text_entry(len(llist)))
            else:
                llist.append(item.entry(len(llist)))
            if item.colour:
                pass
            elif item.frames:
                base = "ImagesAni/%s/%s/" % (letter, item.code)
                files[base + "anim.json"] = {"fps": item.fps, "loop": True}
                for fr in range(item.frames):
                    files[base + "%d.svg" % fr] = item.canvas("a", fr).document(*item.size)
            else:
                files[picture_path(item)] = item.canvas("p").document(*item.size)
            files["ClothesButtons/Scene/%s/%03d.svg" % (letter, item.index)] = button(item)
        files["Data/Scene%s.json" % letter] = {"Llist": llist}
        counts.append(len(items))
        if letter == "C":
            cell = (150, 300)
        elif letter == "G":
            cell = (260, 230)
        else:
            cell = (200, 230)
        cols = 10 if letter == "C" else 8
        files["_contact/scene-%s.svg" % letter] = contact_sheet(
            "Scene %s: %s" % (letter, CATEGORY_NAMES[letter]), items, cell[0], cell[1], cols, cell_picture)
    files["Data/SceneItemCount.json"] = {"iItemCount": counts}
    files.update(backdrops.presets(cats, PRESET_BUTTON, tile))
    # The outline shown around the selected object; it is stretched to the object's size.
    files["Images/Scene/Line.svg"] = backdrops.selection_line()
    return files


CATEGORY_NAMES = {"C": "backgrounds", "D": "miscellaneous items", "E": "animals", "F": "cartoon effects",
                  "G": "speech bubbles", "H": "letters"}
