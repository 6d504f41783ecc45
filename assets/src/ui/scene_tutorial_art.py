"""The scene editor's tutorial pages, `Tutorial/B1` ... `Tutorial/B10`.

They are drawn like the avatar editor's pages (tutorial_art): the editor on a little phone or
in a close-up, the feature marked by a pointing hand, fat arrows and glows, and no words, so
that one picture serves every language. The editor is drawn once, in the phone's own
1080 x 1920 units (`editor()`), with the places its layout gives its controls: the canvas over
the whole screen, the bar's round buttons, the collapse toggle, the eight category buttons and
the panel under them that holds the avatar strip or an item grid. The buttons are the real
pictures of the numbered set and the shell, so a child finds on the screen what a page shows.
"""
import math

from svgkit import INK, WHITE, Pic, circle, ellipse, f, group, light, path, poly, rect, star_path
from palette import CANDY, CREAM
import glyphs
import numbered
import shell
import strip_art
import tutorial_art as ta

W, H = ta.W, ta.H
SW, SH = ta.SCREEN_W, ta.SCREEN_H
BLUE_CARD = CANDY["sky"]

# The bottom bar, in screen units from the top (the layout places it from the bottom edge).
PANEL_Y = SH - 450            # the panel of the category shown
TABS_Y, TABS_H = SH - 583, 150
TAB_SIZE, TAB_PITCH = 126, 132
BUTTON_Y, BUTTON_SIZE = SH - 738, 140
BUTTON_X = {"delete": 85, "full": 240, "studio": 840, "menu": 995}
TOGGLE_XY = (540, SH - 629)
TRASH_XY, TRASH_SIZE = (540, SH - 528), 330

# The avatar strip inside the panel.
ADD_XY = (115, PANEL_Y + 225)
SLOT_X0, SLOT_STEP, SLOT_W, SLOT_H = 210, 270, 250, 290
SLOT_Y = PANEL_Y + 30
SLOT_BUTTONS = [("Trash", CANDY["coral"]), ("Copy", CANDY["blue"]), ("Edit", CANDY["green"])]

# The item grids: six columns of buttons.
CELL, COLS = 140, 6
GAP = (SW - COLS * CELL) / (COLS + 1.0)
ROW = CELL + 22
GRID_GLYPHS = {1: "Frame", 2: "Landscape", 3: "Toy", 4: "Paw", 5: "Burst", 6: "Bubble", 7: "Letter"}

AVATARS = [ta.look(), ta.look(hair="#3e3646", outfit=CANDY["pink"], eye="#5fa04d", ponytail=False, clip=False),
           ta.look(hair="#f0c060", outfit=CANDY["mint"], hatted=True, hat=CANDY["orange"]),
           ta.look(hair="#c8602a", outfit=CANDY["lilac"], ponytail=False)]


def card(p):
    ta.card(p, BLUE_CARD)


def icon_circle(p, glyph, colour, cx, cy, size):
    """A shell round button with its icon, centred on (cx, cy)."""
    x, y = cx - size / 2.0, cy - size * 0.47
    return group([ta.embed(p, shell.circle_button(colour), x, y, size),
                  glyphs.placed_colours(glyphs.GLYPHS[glyph], x + size * 0.24, y + size * 0.2, size * 0.52)])


def white_circle(p, glyph, cx, cy, size):
    x, y = cx - size / 2.0, cy - size * 0.47
    return group([ta.embed(p, shell.circle_button("#f4eefa", base_dark="#bfb2d2"), x, y, size),
                  glyphs.placed_colours(glyphs.GLYPHS[glyph], x + size * 0.24, y + size * 0.2, size * 0.52)])


def button_centre(name):
    return (BUTTON_X[name], BUTTON_Y + BUTTON_SIZE * 0.48)


def tab_centre(k):
    return (540 + (k - 3.5) * TAB_PITCH, TABS_Y + TABS_H / 2.0)


def slot_centre(i):
    return (SLOT_X0 + i * SLOT_STEP + SLOT_W / 2.0, SLOT_Y + SLOT_H / 2.0)


def slot_button_centre(i, b):
    cx = SLOT_X0 + i * SLOT_STEP + SLOT_W / 2.0 + (b - 1) * 82
    return (cx, SLOT_Y + SLOT_H + 62)


# ---------------------------------------------------------------- the scene and its objects

def backdrop(p):
    """Background entry 0: a sunny meadow under a soft sky."""
    out = [rect(0, 0, SW, SH, 0, fill=p.linear([(0, "#8fd6ff"), (0.6, "#d6f1ff"), (1, "#f4fbff")])),
           circle(880, 230, 110, fill=CANDY["yellow"], stroke=INK, stroke_width="10"),
           circle(845, 200, 28, fill=WHITE, opacity="0.5")]
    for k in range(8):
        a = math.radians(k * 45 + 22)
        out.append(path("M%s %s L%s %s" % (f(880 + 140 * math.cos(a)), f(230 + 140 * math.sin(a)),
                                           f(880 + 178 * math.cos(a)), f(230 + 178 * math.sin(a))),
                        stroke=CANDY["yellow"], stroke_width="20", stroke_linecap="round"))
    for cx, cy, s in [(230, 260, 64), (560, 420, 44)]:
        puffs = [(-1.0, 0.1, 0.6), (-0.3, -0.35, 0.8), (0.5, -0.2, 0.7), (1.1, 0.15, 0.5)]
        shapes = [circle(cx + x * s, cy + y * s, r * s) for x, y, r in puffs]
        out.append(group(shapes, fill=INK, stroke=INK, stroke_width="16", opacity="0.3"))
        out.append(group(shapes, fill=WHITE))
    out.append(path("M0 980 Q320 860 640 960 Q880 900 1080 950 V1920 H0 Z", fill="#8fe39c", stroke=INK,
                    stroke_width="10"))
    out.append(path("M0 1130 Q420 1030 1080 1150 V1920 H0 Z", fill="#6fd88f", stroke=INK, stroke_width="10"))
    return out


def tree(x, y, s=1.0):
    out = [rect(x - 30 * s, y, 60 * s, 240 * s, 20 * s, fill="#a0724e", stroke=INK, stroke_width="10")]
    for dx, dy, r in [(0, -70, 120), (-80, 0, 86), (80, 0, 86)]:
        out.append(circle(x + dx * s, y + dy * s, r * s, fill="#5cc878", stroke=INK, stroke_width="10"))
    out.append(path("M%s %s Q%s %s %s %s" % (f(x - 110 * s), f(y - 10 * s), f(x), f(y - 60 * s), f(x + 110 * s),
                                             f(y - 10 * s)), fill="#5cc878"))
    for dx, dy in [(-50, -90), (40, -40), (-10, 10)]:
        out.append(circle(x + dx * s, y + dy * s, 16 * s, fill=CANDY["coral"], stroke=INK, stroke_width="6"))
    return group(out)


def puppy(cx, cy, s=1.0, mirror=False):
    """The animal of the pages: a round puppy with floppy ears."""
    body = [ellipse(0, 70, 92, 64, fill="#f2d2a8", stroke=INK, stroke_width="9"),
            ellipse(-70, 118, 24, 18, fill="#f2d2a8", stroke=INK, stroke_width="8"),
            ellipse(60, 120, 24, 18, fill="#f2d2a8", stroke=INK, stroke_width="8"),
            path("M86 50 Q128 20 118 -10", fill="none", stroke=INK, stroke_width="20", stroke_linecap="round"),
            path("M86 50 Q128 20 118 -10", fill="none", stroke="#f2d2a8", stroke_width="10",
                 stroke_linecap="round"),
            circle(-34, -20, 70, fill="#f7ddb9", stroke=INK, stroke_width="9"),
            path("M-96 -60 Q-128 -10 -104 40 Q-86 36 -80 -30 Z", fill="#a0724e", stroke=INK, stroke_width="8",
                 stroke_linejoin="round"),
            path("M28 -60 Q60 -10 36 40 Q18 36 12 -30 Z", fill="#a0724e", stroke=INK, stroke_width="8",
                 stroke_linejoin="round"),
            ellipse(-58, -26, 9, 12, fill=INK), ellipse(-12, -26, 9, 12, fill=INK),
            circle(-61, -30, 3.5, fill=WHITE), circle(-15, -30, 3.5, fill=WHITE),
            ellipse(-35, 4, 14, 10, fill=INK),
            path("M-48 18 Q-35 30 -22 18", fill="none", stroke=INK, stroke_width="5", stroke_linecap="round"),
            ellipse(-74, 10, 12, 7, fill=CANDY["pink"], opacity="0.5"),
            ellipse(4, 10, 12, 7, fill=CANDY["pink"], opacity="0.5")]
    flip = " scale(-1 1)" if mirror else ""
    return group(body, transform="translate(%s %s) scale(%s)%s" % (f(cx), f(cy), f(s), flip))


def speech_bubble(cx, cy, w, h, words=3, typing=False, tail_left=True):
    """A speech bubble; `words` rounded bars stand for its text, a caret for typing."""
    tx = cx - w * 0.22 if tail_left else cx + w * 0.22
    tail = poly([(tx - 30, cy + h / 2 - 14), (tx - (60 if tail_left else -60), cy + h / 2 + 70), (tx + 30, cy + h / 2 - 14)])
    out = [group([path(tail), ellipse(cx, cy, w / 2, h / 2)], fill=INK, stroke=INK, stroke_width="18",
                 stroke_linejoin="round"),
           group([path(tail), ellipse(cx, cy, w / 2, h / 2)], fill=WHITE),
           ellipse(cx - w * 0.22, cy - h * 0.26, w * 0.14, h * 0.08, fill=light(CANDY["sky"], 0.5))]
    widths = [0.52, 0.4, 0.3][:words]
    for k, ww in enumerate(widths):
        y = cy - (len(widths) - 1) * 22 + k * 44
        out.append(rect(cx - w * ww / 2, y - 12, w * ww, 24, 12, fill=light(INK, 0.45)))
    if typing:
        x = cx + w * widths[-1] / 2 + 18
        y = cy - (len(widths) - 1) * 22 + (len(widths) - 1) * 44
        out.append(rect(x, y - 26, 10, 52, 5, fill=CANDY["blue"]))
    return group(out)


def star_prop(cx, cy, r, colour=CANDY["yellow"]):
    return group([path(star_path(cx, cy, r, r * 0.5, round_=r * 0.12), fill=colour, stroke=INK,
                       stroke_width=f(max(5, r * 0.09)), stroke_linejoin="round"),
                  ellipse(cx - r * 0.2, cy - r * 0.28, r * 0.2, r * 0.1, fill=WHITE, opacity="0.6")])


def selection(cx, cy, w, h):
    """The dashed outline of the selected object."""
    return group([rect(cx - w / 2, cy - h / 2, w, h, 24, fill="none", stroke=INK, stroke_width="12",
                       stroke_dasharray="30 18", opacity="0.6"),
                  rect(cx - w / 2, cy - h / 2, w, h, 24, fill="none", stroke=WHITE, stroke_width="6",
                       stroke_dasharray="30 18")])


# ---------------------------------------------------------------- the editor's controls

def bar_buttons(p, delete_on=True):
    out = [ta.embed(p, numbered.round_button("Trash", delete_on, CANDY["coral"]), BUTTON_X["delete"] - 70,
                    BUTTON_Y, BUTTON_SIZE),
           icon_circle(p, "FullScreen", CANDY["green"], BUTTON_X["full"], BUTTON_Y + 67, BUTTON_SIZE),
           icon_circle(p, "Film", CANDY["pink"], BUTTON_X["studio"], BUTTON_Y + 67, BUTTON_SIZE),
           white_circle(p, "Menu", BUTTON_X["menu"], BUTTON_Y + 67, BUTTON_SIZE),
           ta.embed(p, numbered.toggle(True), TOGGLE_XY[0] - 80, TOGGLE_XY[1] - 50, 160)]
    return out


def category_row(p, selected):
    out = [rect(0, TABS_Y, SW, TABS_H, 0, fill=WHITE, opacity="0.72"),
           rect(0, TABS_Y, SW, 6, 0, fill=INK, opacity="0.2")]
    for k in range(8):
        colour = numbered.TAB_COLOURS[(k + 3) % len(numbered.TAB_COLOURS)]
        x, y = tab_centre(k)
        out.append(ta.embed(p, numbered.tab(numbered.SCENE_TABS[k], k == selected, colour), x - TAB_SIZE / 2,
                            y - TAB_SIZE / 2, TAB_SIZE))
    return out


def panel_frame():
    return [rect(-10, PANEL_Y + 8, SW + 20, SH - PANEL_Y + 20, 60, fill=INK, opacity="0.2"),
            rect(-10, PANEL_Y, SW + 20, SH - PANEL_Y + 20, 60, fill=light(CANDY["sky"], 0.2), stroke=INK,
                 stroke_width="6"),
            rect(12, PANEL_Y + 18, SW - 24, SH - PANEL_Y - 30, 42, fill=CREAM)]


def strip(p, first=0, count=4, faces=AVATARS):
    """The avatar strip: the add button and the newest avatars' slots."""
    out = [icon_circle(p, "Plus", CANDY["pink"], ADD_XY[0], ADD_XY[1], 150)]
    clip = p.clip(rect(196, PANEL_Y + 18, SW - 208, SH - PANEL_Y - 30, 0))
    slots = []
    for i in range(count):
        x = SLOT_X0 + i * SLOT_STEP
        slots.append(ta.embed(p, strip_art.slot_card(), x, SLOT_Y, SLOT_W))
        cx, cy = slot_centre(i)
        slots.append(group([ta.avatar(p, cx, cy - 40, 0.42, faces[(first + i) % len(faces)])],
                           clip_path=p.clip(rect(x + 20, SLOT_Y + 20, SLOT_W - 40, SLOT_H - 44, 30))))
        for b, (glyph, colour) in enumerate(SLOT_BUTTONS):
            bx, by = slot_button_centre(i, b)
            slots.append(icon_circle(p, glyph, colour, bx, by, 80))
    out.append(group(slots, clip_path=clip))
    return out


def item_grid(p, category, scroll=0.0, picked=-1):
    colours = [CANDY[k] for k in ("pink", "blue", "green", "orange", "purple", "yellow", "coral", "mint", "sky")]
    top = PANEL_Y + 24
    clip = p.clip(rect(12, top, SW - 24, SH - top - 12, 0))
    cells = []
    for row in range(6):
        y = top + 14 + (row - scroll) * ROW
        if y > SH or y + CELL < top:
            continue
        for col in range(COLS):
            k = row * COLS + col
            x = GAP + col * (CELL + GAP)
            chosen = k == picked
            cells.append(rect(x, y + 6, CELL, CELL, 28, fill="#e4dcee"))
            cells.append(rect(x, y, CELL, CELL, 28, fill=light(CANDY["yellow"], 0.5) if chosen else WHITE,
                              stroke=INK if chosen else "#b9aecb", stroke_width="6" if chosen else "4"))
            c = colours[(k * 5 + category) % len(colours)]
            cells.append(glyphs.placed_colours(glyphs.GLYPHS[GRID_GLYPHS[category]], x + 22, y + 20, 96, fill=c,
                                               accent=WHITE))
    bar_y0, bar_y1 = top + 10, SH - 24
    length = (bar_y1 - bar_y0) * 0.34
    thumb = bar_y0 + (bar_y1 - bar_y0 - length) * min(1.0, scroll / 3.0)
    return [group(cells, clip_path=clip),
            rect(SW - 28, bar_y0, 10, bar_y1 - bar_y0, 5, fill="#e4dcee"),
            rect(SW - 30, thumb, 14, length, 7, fill=CANDY["blue"], stroke=INK, stroke_width="3")]


def scene_objects(p, avatars=(0,), puppy_at=(800, 1040), star_at=(250, 640), bubble_at=None, mirror_puppy=False):
    out = [tree(160, 820, 0.9)]
    if star_at:
        out.append(star_prop(star_at[0], star_at[1], 70))
    for k, a in enumerate(avatars):
        out.append(ta.avatar(p, 470 + k * 250, 760, 1.05, AVATARS[a]))
    if puppy_at:
        out.append(puppy(puppy_at[0], puppy_at[1], 0.9, mirror_puppy))
    if bubble_at:
        out.append(speech_bubble(bubble_at[0], bubble_at[1], 420, 230))
    return out


def editor(p, category=0, scroll=0.0, objects=None, full_screen=False, trash=False, trash_lit=False,
           side_menu=False, picked=-1):
    """The whole scene editor in screen units."""
    out = backdrop(p)
    out += scene_objects(p) if objects is None else objects
    if full_screen:
        out += [icon_circle(p, "Camera", CANDY["blue"], 290, SH - 160, 170),
                icon_circle(p, "Movie", CANDY["pink"], 540, SH - 160, 170),
                icon_circle(p, "Share", CANDY["green"], 790, SH - 160, 170),
                white_circle(p, "Close", SW - 100, 100, 140)]
        return out
    if side_menu:
        out += side_menu_panel(p)
    out += panel_frame()
    out += strip(p) if category == 0 else item_grid(p, category, scroll, picked)
    out += category_row(p, category)
    if trash:
        out.append(trash_area(p, lit=trash_lit))
    else:
        out += bar_buttons(p, delete_on=category not in (1, 2))
    return out


SIDE_XY = (110, 560)


def side_menu_panel(p):
    x, y = SIDE_XY
    out = [rect(x - 82, y - 78, 164, 500, 50, fill=INK, opacity="0.2"),
           rect(x - 85, y - 86, 170, 500, 50, fill=light(CANDY["sky"], 0.2), stroke=INK, stroke_width="6")]
    for k, glyph in enumerate(["Up", "Up", "Mirror"]):
        cy = y + k * 160
        btn = white_circle(p, glyph, x, cy, 130)
        if k == 1:      # layer down: the up arrow turned over
            btn = group([btn], transform="translate(0 %s) scale(1 -1)" % f(2 * cy + 8))
        out.append(btn)
    return out


def side_centre(k):
    return (SIDE_XY[0], SIDE_XY[1] + k * 160)


def trash_area(p, lit):
    x, y = TRASH_XY
    pic = numbered.trash_frame()
    tint = "#c83c3c" if lit else "#781919"
    return group([ta.embed(p, pic, x - TRASH_SIZE / 2, y - TRASH_SIZE / 2, TRASH_SIZE),
                  circle(x, y, TRASH_SIZE * 0.47, fill=tint, opacity="0.45" if lit else "0.25")])


# ---------------------------------------------------------------- small pieces of the pages

def keyboard(p, x, y, w):
    """A few rows of an on-screen keyboard."""
    h = w * 0.42
    out = [rect(x + 4, y + 8, w, h, 24, fill=INK, opacity="0.2"),
           rect(x, y, w, h, 24, fill="#ece6f4", stroke=INK, stroke_width="5")]
    keys = [10, 9, 7]
    kw = (w - 40) / 10.0
    for r, n in enumerate(keys):
        x0 = x + 20 + (10 - n) * kw / 2
        for k in range(n):
            out.append(rect(x0 + k * kw + 3, y + 16 + r * (h - 30) / 3.2, kw - 6, (h - 30) / 3.2 - 8, 8, fill=WHITE,
                            stroke=INK, stroke_width="2", stroke_opacity="0.4"))
    out.append(rect(x + w * 0.3, y + h - 40, w * 0.4, 26, 10, fill=WHITE, stroke=INK, stroke_width="2",
                    stroke_opacity="0.4"))
    return out


def badge(cx, cy, number, colour=CANDY["yellow"]):
    """A numbered step marker: a digit drawn with strokes, so it needs no font."""
    digits = {1: "M-4 -20 L6 -26 V26", 2: "M-14 -14 Q-12 -26 0 -26 Q14 -26 14 -12 Q14 -2 -14 26 H16"}
    return group([circle(cx, cy, 34, fill=colour, stroke=INK, stroke_width="6"),
                  path(digits[number], fill="none", stroke=INK, stroke_width="9", stroke_linecap="round",
                       stroke_linejoin="round", transform="translate(%s %s)" % (f(cx), f(cy)))])


def thumbnail(p, x, y, w, variant=0):
    """A saved scene's little picture: the meadow with one avatar."""
    s = w / float(SW)
    clip = p.clip(rect(x, y, w, w, 14))
    objects = [ta.avatar(p, 540, 900, 1.6, AVATARS[variant % len(AVATARS)])]
    if variant % 2:
        objects.append(puppy(820, 1200, 1.2))
    else:
        objects.append(star_prop(260, 700, 110))
    view = ta.View(x, y - 300 * s, s)
    return [group([group(backdrop(p) + objects, transform=view.transform())], clip_path=clip),
            rect(x, y, w, w, 14, fill="none", stroke=INK, stroke_width="5")]


# ---------------------------------------------------------------- the ten pages

def page_avatar():
    """The '+' opens the avatar maker; every slot can be deleted, copied or edited."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 34, 91, 232, editor(p, category=0))
    ax, ay = ph.pt(*ADD_XY)
    p.add(ta.glow(p, ax, ay, 16))
    zv = ta.zoom(p, (0, PANEL_Y - 10, SW * 0.68, 460), (330, 150, 500), editor(p, category=0), source=ph)
    zx, zy = zv.pt(*ADD_XY)
    p.add(ta.glow(p, zx, zy, 48))
    for b in range(3):
        bx, by = zv.pt(*slot_button_centre(1, b))
        p.add(circle(bx, by, 28, fill="none", stroke=INK, stroke_width="9"),
              circle(bx, by, 28, fill="none", stroke=CANDY["yellow"], stroke_width="5"))
    cx, cy = zv.pt(*slot_button_centre(1, 1))
    p.add(ta.sparkle(cx + 40, cy - 50, 14, CANDY["yellow"]), ta.sparkle(cx - 70, cy - 44, 10, CANDY["yellow"]))
    p.add(ta.press(zx + 6, zy + 12, -18, 0.78, CANDY["purple"], 16))
    return p


def page_item():
    """An item category's grid slides up and down."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 40, 91, 232, editor(p, category=3, scroll=0.6))
    zv = ta.zoom(p, (0, TABS_Y - 10, SW, 760), (340, 130, 440), editor(p, category=3, scroll=0.6), source=ph)
    top, bottom = zv.pt(0, PANEL_Y + 30)[1], zv.pt(0, SH - 20)[1]
    p.add(ta.arrow((826, top), (842, (top + bottom) / 2), (826, bottom), colour=CANDY["mint"], w=26, both=True))
    tx, ty = zv.pt(*tab_centre(3))
    p.add(ta.glow(p, tx, ty, 30))
    gx, gy = zv.pt(GAP * 3 + CELL * 2.5, PANEL_Y + 38 + 1.4 * ROW + CELL / 2)
    p.add(ta.press(gx + 2, gy + 4, -14, 0.7, CANDY["blue"]))
    return p


def page_scroll_reset():
    """Tapping the chosen category again brings its grid back to the first row."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 28, 91, 232, editor(p, category=4, scroll=2.4))
    px, py = ph.pt(*tab_centre(4))
    p.add(ta.arrow((292, 330), (330, 316), (368, 330), colour=CANDY["yellow"], w=24))
    zv = ta.zoom(p, (0, TABS_Y - 10, SW, 760), (380, 128, 400), editor(p, category=4, scroll=0.0))
    r0 = zv.pt(0, PANEL_Y + 30)
    r1 = zv.pt(SW, PANEL_Y + 44 + CELL)
    for colour, width in ((INK, 11), (CANDY["yellow"], 6)):
        p.add(rect(r0[0] + 6, r0[1], r1[0] - r0[0] - 12, r1[1] - r0[1], 18, fill="none", stroke=colour,
                   stroke_width=str(width)))
    row_y = (r0[1] + r1[1]) / 2
    p.add(ta.arrow((806, 470), (872, 400), (790, row_y + 14), colour=CANDY["mint"], w=28))
    p.add(ta.sparkle(r0[0] - 8, r0[1] + 4, 12, CANDY["yellow"]), ta.sparkle(r1[0] - 30, r1[1] + 4, 10, CANDY["yellow"]))
    tx, ty = zv.pt(*tab_centre(4))
    p.add(ta.glow(p, tx, ty, 34))
    p.add(ta.press(px + 2, py + 4, -24, 0.62, CANDY["purple"], 14))
    return p


def page_drag_drop():
    """A finger carries a star from where it landed onto the avatar's hand."""
    p = Pic(W, H)
    card(p)
    objects = scene_objects(p, star_at=None)
    ph = ta.phone(p, 34, 91, 232, editor(p, category=3, objects=objects + [star_prop(250, 640, 70)]))
    region = (120, 380, 760, 760)
    zv = ta.zoom(p, region, (330, 70, 480), backdrop(p) + objects, source=ph)
    sx, sy = zv.pt(250, 640)
    ex, ey = zv.pt(560, 930)
    # where the star was: a faint ghost; where it goes: the star under the finger
    p.add(group([path(star_path(sx, sy, 40, 20, round_=5), fill=WHITE, stroke=INK, stroke_width="4",
                      stroke_dasharray="10 8")], opacity="0.7"))
    p.add(ta.arrow((sx + 30, sy + 30), (sx + 40, ey - 10), (ex - 48, ey - 16), colour=CANDY["yellow"], w=22))
    p.add(star_prop(ex, ey, 44))
    p.add(ta.press(ex + 8, ey + 18, -20, 0.72, CANDY["purple"], 14))
    return p


def page_layer_mirror():
    """A tap on a placed item opens the side menu: layer up, layer down and mirror."""
    p = Pic(W, H)
    card(p)
    objects = scene_objects(p, star_at=None, puppy_at=None) + [puppy(560, 1060, 0.9), selection(530, 1060, 270, 230)]
    ph = ta.phone(p, 28, 91, 232, editor(p, category=4, objects=objects, side_menu=True))
    zv = ta.zoom(p, (0, 400, 760, 860), (300, 60, 360), backdrop(p) + objects + side_menu_panel(p), source=ph)
    for k in range(3):
        bx, by = zv.pt(*side_centre(k))
        p.add(circle(bx, by, 32, fill="none", stroke=INK, stroke_width="9"),
              circle(bx, by, 32, fill="none", stroke=CANDY["yellow"], stroke_width="5"))
    mx, my = zv.pt(*side_centre(2))
    p.add(ta.press(mx + 10, my + 14, 30, 0.66, CANDY["blue"], 14))
    # the mirrored puppy beside the close-up
    p.add(rect(686, 200, 168, 200, 30, fill=WHITE, stroke=INK, stroke_width="5", opacity="0.9"))
    p.add(puppy(780, 290, 0.5, mirror=True))
    p.add(ta.arrow((676, 350), (650, 300), (690, 250), colour=CANDY["sky"], w=18))
    p.add(ta.sparkle(850, 190, 14, CANDY["yellow"]), ta.sparkle(700, 420, 10, CANDY["yellow"]))
    return p


def page_speech_bubble():
    """A tap in the bubble's middle opens the keyboard; a drag moves the bubble."""
    p = Pic(W, H)
    card(p)
    # left: typing
    p.add(rect(44, 60, 380, 500, 40, fill=INK, opacity="0.12"),
          rect(40, 52, 380, 500, 40, fill=p.linear([(0, "#e3f4ff"), (1, "#fff3fa")]), stroke=INK, stroke_width="6"))
    p.add(speech_bubble(230, 190, 290, 170, words=2, typing=True))
    p.add(*keyboard(p, 70, 360, 320))
    p.add(ta.press(236, 206, -16, 0.66, CANDY["purple"], 14))
    # right: moving
    p.add(rect(464, 60, 380, 500, 40, fill=INK, opacity="0.12"),
          rect(460, 52, 380, 500, 40, fill=p.linear([(0, "#e3f4ff"), (1, "#fff3fa")]), stroke=INK, stroke_width="6"))
    p.add(group([speech_bubble(590, 170, 220, 130, words=2)], opacity="0.4"))
    p.add(ta.arrow((610, 250), (600, 360), (690, 400), colour=CANDY["yellow"], w=22))
    p.add(speech_bubble(720, 420, 220, 130, words=2, tail_left=False))
    p.add(ta.press(770, 450, -30, 0.66, CANDY["blue"], 14))
    return p


def page_delete():
    """An object dropped on the trash goes; the delete button empties the whole category."""
    p = Pic(W, H)
    card(p)
    objects = scene_objects(p, puppy_at=None)
    ph = ta.phone(p, 34, 91, 232, editor(p, category=4, objects=objects + [puppy(540, 1300, 0.7)], trash=True,
                                         trash_lit=True))
    tx, ty = ph.pt(*TRASH_XY)
    p.add(ta.arrow(ph.pt(600, 1000), ph.pt(700, 1150), (tx + 20, ty - 34), colour=CANDY["coral"], w=14))
    p.add(ta.press(tx + 6, ty - 10, -20, 0.5, CANDY["purple"], 10))
    # right: the two steps of deleting all the animals
    zv = ta.zoom(p, (0, BUTTON_Y - 30, 700, 560), (350, 110, 470), editor(p, category=4))
    cx, cy = zv.pt(*tab_centre(4))
    p.add(ta.glow(p, cx, cy, 40), badge(cx + 54, cy - 66, 1))
    dx, dy = zv.pt(*button_centre("delete"))
    p.add(ta.glow(p, dx, dy, 52), badge(dx + 80, dy - 70, 2))
    p.add(ta.press(dx + 14, dy + 18, 24, 0.7, CANDY["blue"], 14))
    p.add(ta.poof(tx - 60, ty - 70, 18))
    return p


def save_window(p, x, y, w):
    """The save/load window: a '+' for a new save and saved scenes with their four buttons."""
    h = w * 1.1
    out = [rect(x + 4, y + 10, w, h, 36, fill=INK, opacity="0.2"),
            rect(x, y, w, h, 36, fill=light(CANDY["sky"], 0.2), stroke=INK, stroke_width="6"),
            rect(x + 16, y + 16, w - 32, h - 32, 26, fill=CREAM)]
    rows = [(None, 0), (0, 1), (1, 2)]
    rh = (h - 48) / 3.0
    for k, (variant, _) in enumerate(rows):
        ry = y + 24 + k * rh
        out.append(rect(x + 28, ry, w - 56, rh - 12, 20, fill=WHITE, stroke=INK, stroke_width="3",
                        stroke_opacity="0.4"))
        if variant is None:
            out.append(icon_circle(p, "Plus", CANDY["green"], x + w / 2, ry + (rh - 12) / 2, rh * 0.72))
        else:
            ts = rh - 30
            out += thumbnail(p, x + 38, ry + 9, ts, variant)
            for b, (glyph, colour) in enumerate([("SaveLoad", CANDY["blue"]), ("Edit", CANDY["orange"]),
                                                 ("Copy", CANDY["purple"]), ("Trash", CANDY["coral"])]):
                bx = x + 38 + ts + 34 + b * (w - ts - 100) / 3.6
                out.append(icon_circle(p, glyph, colour, bx, ry + (rh - 12) / 2, rh * 0.42))
    return out, (x + w / 2, y + 24 + (rh - 12) / 2)


def page_save_load():
    """The menu's save entry opens the save window; '+' keeps the scene as a new save."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 30, 130, 200, editor(p, category=0))
    mx, my = ph.pt(*button_centre("menu"))
    p.add(ta.glow(p, mx, my, 14))
    p.add(ta.callout(p, 150, 76, 48, [white_circle(p, "Menu", 150, 76, 76)], (mx, my)))
    p.add(ta.arrow((250, 326), (286, 314), (322, 326), colour=CANDY["yellow"], w=24))
    items, plus = save_window(p, 340, 70, 440)
    p.add(*items)
    p.add(ta.glow(p, plus[0], plus[1], 56))
    p.add(ta.press(plus[0] + 10, plus[1] + 16, -24, 0.78, CANDY["purple"], 16))
    p.add(ta.sparkle(820, 100, 16, CANDY["yellow"]), ta.sparkle(812, 520, 12, CANDY["yellow"]))
    return p


def page_full_screen():
    """The full-screen button clears the bar and shows the picture, video and share buttons."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 40, 110, 214, editor(p, category=0))
    fx, fy = ph.pt(*button_centre("full"))
    p.add(ta.glow(p, fx, fy, 14))
    p.add(ta.callout(p, 160, 72, 48, [icon_circle(p, "FullScreen", CANDY["green"], 160, 72, 76)], (fx, fy)))
    p.add(ta.arrow((286, 330), (324, 316), (362, 330), colour=CANDY["yellow"], w=24))
    full = ta.phone(p, 380, 40, 300, editor(p, full_screen=True))
    for x in (290, 540, 790):
        cx, cy = full.pt(x, SH - 160)
        p.add(circle(cx, cy, 30, fill="none", stroke=INK, stroke_width="9"),
              circle(cx, cy, 30, fill="none", stroke=CANDY["yellow"], stroke_width="5"))
    for x, y, s in [(730, 90, 18), (840, 240, 14), (720, 560, 12)]:
        p.add(ta.sparkle(x, y, s, CANDY["yellow"]))
    p.add(ta.press(182, 90, -50, 0.55, CANDY["purple"], 10))
    return p


def studio_screen(p):
    """The studio: saved scenes become the frames of a little movie."""
    out = [rect(0, 0, SW, SH, 0, fill=p.linear([(0, "#efe4ff"), (1, "#ffe9f4")]))]
    out.append(rect(80, 300, 920, 700, 40, fill=INK, stroke=INK, stroke_width="8"))
    for k in range(8):
        out.append(rect(110 + k * 112, 320, 60, 34, 8, fill=WHITE, opacity="0.8"))
        out.append(rect(110 + k * 112, 946, 60, 34, 8, fill=WHITE, opacity="0.8"))
    out += thumbnail(p, 130, 390, 380, 0)
    out += thumbnail(p, 570, 390, 380, 1)
    out.append(icon_circle(p, "Play", CANDY["pink"], 540, 1300, 260))
    out.append(icon_circle(p, "Plus", CANDY["green"], 540, 1620, 180))
    return out


def page_studio():
    """With two saved scenes, the studio button opens the studio."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 34, 130, 200, editor(p, category=0))
    sx, sy = ph.pt(*button_centre("studio"))
    p.add(ta.glow(p, sx, sy, 14))
    p.add(ta.callout(p, 200, 76, 48, [icon_circle(p, "Film", CANDY["pink"], 200, 76, 76)], (sx, sy)))
    p.add(ta.press(222, 92, -50, 0.55, CANDY["purple"], 10))
    # two saved scenes: the condition, shown as two little pictures with a glowing 2
    for k in range(2):
        p.add(*thumbnail(p, 290 + k * 14, 210 + k * 16, 120, k))
    p.add(badge(410, 200, 2))
    p.add(ta.arrow((440, 330), (500, 314), (560, 330), colour=CANDY["yellow"], w=24))
    ta.phone(p, 620, 90, 220, studio_screen(p))
    for x, y, s in [(600, 80, 16), (860, 200, 12), (860, 520, 14)]:
        p.add(ta.sparkle(x, y, s, CANDY["yellow"]))
    return p


PAGES = [page_avatar, page_item, page_scroll_reset, page_drag_drop, page_layer_mirror, page_speech_bubble,
         page_delete, page_save_load, page_full_screen, page_studio]
