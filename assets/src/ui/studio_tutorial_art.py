"""The studio's tutorial pages, `Tutorial/C1` ... `Tutorial/C7`.

They are drawn like the other modes' pages (tutorial_art, scene_tutorial_art): the studio on a
little phone or in a close-up, the feature marked by a pointing hand, fat arrows and glows, and
no words, so that one picture serves every language. The studio is drawn in the phone's own
1080 x 1920 units with the places its layout gives its controls: the top bar with the way back
to the scene maker, the three playback options and the menu; the list with the new-movie card
and the movie rows (thumbnail, title, Play, Edit, Copy, Delete); the movie editor window with its
frame rows and the scene columns along its bottom; and playback with the page number. The
buttons and option icons are the real pictures of the numbered set and the shell.
"""
import math

from svgkit import INK, WHITE, Pic, circle, group, light, path, rect, text
from palette import CANDY, CREAM
import glyphs
import numbered
import shell
import tutorial_art as ta
import scene_tutorial_art as sa

W, H = ta.W, ta.H
SW, SH = ta.SCREEN_W, ta.SCREEN_H
CARD = CANDY["purple"]

# The studio screen, in screen units from the top left.
TOP_H = 260
OPTION_X = {"fade": 400, "page": 570, "auto": 740}
OPTION_Y, OPTION_SIZE = 130, 150
SCENE_BUTTON = (100, 130)
MENU_BUTTON = (980, 130)
ROW_X, ROW_W, ROW_H, ROW_STEP = 40, 1000, 326, 350
LIST_TOP = 300
ROW_BUTTONS = [("Play", CANDY["green"]), ("Edit", CANDY["blue"]), ("Copy", None), ("Trash", CANDY["coral"])]
ROW_BUTTON_X = [435, 565, 695, 825]

# The movie editor window.
WIN = (10, 140, 1060, 1640)
FRAME_VIEW = (60, 410, 920, 700)
FRAME_BUTTONS = [("Up", CANDY["blue"]), ("Down", CANDY["blue"]), ("Copy", None), ("Trash", CANDY["coral"])]
FRAME_BUTTON_X = [500, 630, 760, 890]
SCENE_VIEW = (40, 1280, 1000, 320)
COLUMN_STEP = 237

# The three scenes the pages' movies are made of.
LOOKS = sa.AVATARS


def card(p):
    ta.card(p, CARD)


def round_icon(p, glyph, colour, cx, cy, size):
    if colour is None:
        return sa.white_circle(p, glyph, cx, cy, size)
    return sa.icon_circle(p, glyph, colour, cx, cy, size)


def down_icon(p, colour, cx, cy, size):
    """The move-down button: the up arrow turned over, as the layout turns its icon."""
    return group([round_icon(p, "Up", colour, cx, cy, size)], transform="translate(0 %s) scale(1 -1)" % (2 * cy + 8))


def backdrop(p):
    """The studio's own backdrop: a night sky over a film-strip road."""
    out = [rect(0, 0, SW, SH, 0, fill=p.linear([(0, "#5a3a8a"), (0.6, "#8a5ab8"), (1, "#e8b8e0")])),
           circle(860, 300, 120, fill="#fff2b0", stroke=INK, stroke_width="8"),
           circle(910, 260, 105, fill="#7a4ea8")]
    for k, (x, y, r) in enumerate([(120, 420, 10), (300, 560, 7), (520, 380, 9), (700, 640, 6), (200, 820, 8),
                                   (940, 760, 7), (420, 980, 6), (820, 1080, 9)]):
        out.append(circle(x, y, r, fill=WHITE, opacity="0.85" if k % 2 else "0.6"))
    out.append(path("M-20 1420 Q300 1300 560 1400 Q820 1500 1100 1380 V1560 Q820 1680 560 1580 Q300 1480 -20 1600 Z",
                    fill=INK, opacity="0.9"))
    for k in range(9):
        x = 40 + k * 120
        out.append(rect(x, 1450 + 40 * math.sin(k * 0.7), 60, 22, 8, fill=WHITE, opacity="0.8"))
    out.append(path("M0 1700 Q540 1620 1080 1720 V1920 H0 Z", fill="#f7c8e4", stroke=INK, stroke_width="8"))
    return out


def scene(p, k):
    """Scene k of the pages' movies, on the whole screen (the scene maker's meadow and friends)."""
    if k == 0:
        return sa.backdrop(p) + [sa.tree(160, 820, 0.9), ta.avatar(p, 560, 760, 1.05, LOOKS[0])]
    if k == 1:
        return sa.backdrop(p) + [sa.star_prop(250, 640, 80), sa.puppy(700, 1040, 1.0)]
    return sa.backdrop(p) + [ta.avatar(p, 420, 760, 1.05, LOOKS[2]), sa.speech_bubble(760, 470, 420, 230),
                             sa.puppy(820, 1100, 0.8, True)]


def thumbnail(p, k, x, y, size):
    """Scene k as its saved thumbnail: the square the save cuts from the middle of the screen."""
    s = size / float(SW)
    clip = p.clip(rect(x, y, size, size, 18))
    return group([group(scene(p, k), transform="translate(%s %s) scale(%s) translate(0 -420)" % (x, y, s))],
                 clip_path=clip)


def frame_card(p, x, y, size):
    return [rect(x - 12, y - 6, size + 24, size + 24, 26, fill=INK, opacity="0.2"),
            rect(x - 12, y - 12, size + 24, size + 24, 26, fill=WHITE, stroke=INK, stroke_width="6")]


def field(x, y, w, h, words=0):
    """A title field; `words` rounded bars stand for a typed title."""
    out = [rect(x, y + 6, w, h, h / 2.5, fill="#d9cfe6"),
           rect(x, y, w, h, h / 2.5, fill=WHITE, stroke=INK, stroke_width="5")]
    for i in range(words):
        out.append(rect(x + 40 + i * 130, y + h / 2 - 12, 110, 24, 12, fill=light(INK, 0.45)))
    return out


def top_bar(p, fade=True, page=False, auto=0):
    out = [rect(0, 0, SW, TOP_H, 0, fill=WHITE, opacity="0.72"),
           round_icon(p, "Landscape", CANDY["blue"], SCENE_BUTTON[0], SCENE_BUTTON[1], 150),
           round_icon(p, "Menu", None, MENU_BUTTON[0], MENU_BUTTON[1], 150)]
    icons = [numbered.option("Fade", fade, CANDY["purple"]), numbered.option("Page", page, CANDY["blue"]),
             numbered.option("Clock", auto > 0, CANDY["green"], ["", "1", "3", "6"][auto] or None)]
    for name, pic in zip(("fade", "page", "auto"), icons):
        out.append(ta.embed(p, pic, OPTION_X[name] - OPTION_SIZE / 2, OPTION_Y - OPTION_SIZE / 2, OPTION_SIZE))
    return out


def row_top(i):
    return LIST_TOP + ROW_STEP * i


def add_card(p, y):
    out = [rect(ROW_X, y + 8, ROW_W, ROW_H, 60, fill=INK, opacity="0.2"),
           rect(ROW_X, y, ROW_W, ROW_H, 60, fill=light(CANDY["pink"], 0.55), stroke=INK, stroke_width="6"),
           rect(ROW_X + 22, y + 22, ROW_W - 44, ROW_H - 44, 44, fill=CREAM),
           round_icon(p, "Plus", CANDY["pink"], 540, y + ROW_H / 2 + 6, 200),
           glyphs.placed_colours(glyphs.GLYPHS["Film"], 140, y + 88, 150),
           glyphs.placed_colours(glyphs.GLYPHS["Movie"], 790, y + 88, 150)]
    return out


def movie_row(p, y, k, words=2):
    out = [rect(ROW_X, y + 8, ROW_W, ROW_H, 60, fill=INK, opacity="0.2"),
           rect(ROW_X, y, ROW_W, ROW_H, 60, fill=light(CANDY["sky"], 0.3), stroke=INK, stroke_width="6"),
           rect(ROW_X + 18, y + 18, ROW_W - 36, ROW_H - 36, 44, fill=CREAM)]
    out += frame_card(p, 90, y + 38, 250)
    out.append(thumbnail(p, k, 90, y + 38, 250))
    out.append(glyphs.placed_colours(glyphs.GLYPHS["Film"], 312, y + 60, 56))
    out += field(370, y + 40, 640, 120, words)
    for b, (glyph, colour) in enumerate(ROW_BUTTONS):
        out.append(round_icon(p, glyph, colour, ROW_BUTTON_X[b], y + ROW_H / 2 + 75, 120))
    return out


def studio(p, rows=(2, 1, 0), fade=True, page=False, auto=0):
    """The studio screen: the list newest first under the new-movie card."""
    out = backdrop(p)
    out += add_card(p, row_top(0))
    for i, k in enumerate(rows):
        out += movie_row(p, row_top(i + 1), k)
    out += top_bar(p, fade, page, auto)
    out.append(round_icon(p, "Up", None, SW - 90, SH - 110, 130))
    return out


def frame_row(p, y, i, k):
    out = [rect(70, y + 8, 900, ROW_H, 56, fill=INK, opacity="0.18"),
           rect(70, y, 900, ROW_H, 56, fill=light(CANDY["sky"], 0.3), stroke=INK, stroke_width="6"),
           rect(86, y + 16, 868, ROW_H - 32, 42, fill=CREAM)]
    out += frame_card(p, 95, y + 28, 270)
    out.append(thumbnail(p, k, 95, y + 28, 270))
    bx, by = 120, y + 62
    out.append(ta.embed(p, shell.circle_button(CANDY["pink"]), bx - 45, by - 42, 90))
    out.append(text(bx, by + 18, str(i + 1), 52, fill=WHITE))
    out.append(glyphs.placed_colours(glyphs.GLYPHS["Film"], 390, y + 40, 64))
    out.append(rect(470, y + 62, 300, 26, 13, fill=light(INK, 0.45)))
    for b, (glyph, colour) in enumerate(FRAME_BUTTONS):
        cx, cy = FRAME_BUTTON_X[b], y + ROW_H / 2 + 70
        out.append(down_icon(p, colour, cx, cy, 120) if glyph == "Down" else round_icon(p, glyph, colour, cx, cy, 120))
    return out


def column_x(place):
    return SCENE_VIEW[0] + 12 + COLUMN_STEP * place


def editor(p, frames=(0, 1, 2), first=0, scenes=3, title_words=2):
    """The studio under the movie editor window: frames at the top, the saved scenes below."""
    out = studio(p)
    out.append(rect(0, 0, SW, SH, 0, fill="#1e1030", opacity="0.69"))
    x, y, w, h = WIN
    out += [rect(x, y + 10, w, h, 80, fill=INK, opacity="0.25"),
            rect(x, y, w, h, 80, fill=light(CANDY["sky"], 0.25), stroke=INK, stroke_width="8"),
            rect(x + 26, y + 26, w - 52, h - 52, 60, fill=CREAM)]
    out.append(round_icon(p, "Back", CANDY["blue"], 130, 260, 140))
    out += field(240, 195, 720, 130, title_words)
    fx, fy, fw, fh = FRAME_VIEW
    clip = p.clip(rect(fx, fy, fw, fh, 0))
    rows = []
    for i, k in enumerate(frames):
        top = fy + ROW_STEP * (i - first) + 12
        if top > fy + fh or top + ROW_H < fy:
            continue
        rows += frame_row(p, top, i, k)
    out.append(rect(fx, fy, fw, fh, 0, fill="#fff4fb"))
    out.append(group(rows, clip_path=clip))
    if len(frames) > 2:
        out.append(rect(990, fy, 24, fh, 12, fill="#e4dcee"))
        out.append(rect(990, fy + (fh - 200) * min(1.0, first / max(1.0, len(frames) - 2.0)), 24, 200, 12,
                        fill=CANDY["blue"], stroke=INK, stroke_width="3"))
    out.append(glyphs.placed_colours(glyphs.GLYPHS["Landscape"], 80, 1150, 90))
    sx, sy, sw, sh = SCENE_VIEW
    out.append(rect(sx, sy, sw, sh, 0, fill="#eaf6ff"))
    for place in range(min(scenes, 4)):
        cx = column_x(place) + 118
        k = (scenes - 1 - place) % 3   # newest first
        out += frame_card(p, cx - 100, sy + 42, 200)
        out.append(thumbnail(p, k, cx - 100, sy + 42, 200))
        out.append(ta.embed(p, shell.circle_button(CANDY["pink"]), cx + 50, sy + 20, 64))
        out.append(glyphs.placed_colours(glyphs.GLYPHS["Plus"], cx + 62, sy + 32, 40))
        out.append(rect(cx - 70, sy + 268, 140, 22, 11, fill=light(INK, 0.45)))
    return out


def page_badge(p, label):
    return [rect(810, 1780, 240, 100, 36, fill=INK, opacity="0.2"),
            rect(810, 1772, 240, 100, 36, fill=WHITE, stroke=INK, stroke_width="6"),
            text(930, 1842, label, 58, fill=INK)]


def playing(p, k, label=None):
    out = scene(p, k)
    if label:
        out += page_badge(p, label)
    return out


def glow_ring(p, cx, cy, r):
    return [circle(cx, cy, r, fill="none", stroke=INK, stroke_width="10"),
            circle(cx, cy, r, fill="none", stroke=CANDY["yellow"], stroke_width="6")]


# ---------------------------------------------------------------- the seven pages

def page_studio_mode():
    """Saved scenes in a row become a movie: scene after scene, like a picture book."""
    p = Pic(W, H)
    card(p)
    ta.phone(p, 40, 91, 232, studio(p))
    # a film strip of three scenes, played one after the other
    p.add(rect(316, 176, 530, 250, 30, fill=INK))
    for k in range(3):
        x = 336 + k * 172
        p.add(rect(x, 196, 150, 210, 16, fill=WHITE))
        p.add(group([group(scene(p, k), transform="translate(%s 196) scale(%s) translate(0 -560)" % (x, 150 / 1080.0))],
                    clip_path=p.clip(rect(x + 6, 202, 138, 198, 12))))
        for d in range(4):
            p.add(rect(x + 16 + d * 34, 182, 18, 10, 4, fill=WHITE, opacity="0.8"),
                  rect(x + 16 + d * 34, 410, 18, 10, 4, fill=WHITE, opacity="0.8"))
    for k in range(2):
        x = 411 + k * 172
        p.add(ta.arrow((x + 10, 446), (x + 86, 476), (x + 162, 446), colour=CANDY["yellow"], w=18))
    p.add(ta.embed(p, shell.circle_button(CANDY["green"]), 520, 480, 120))
    p.add(glyphs.placed_colours(glyphs.GLYPHS["Play"], 548, 504, 64))
    for x, y, s in [(330, 520, 1.0), (800, 500, 0.8), (760, 140, 0.7)]:
        p.add(ta.sparkle(x, y, s))
    return p


def page_video_file():
    """The '+' card makes a movie; its row has Play, Edit, Copy and Delete."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 34, 91, 232, studio(p, rows=(0,)))
    zv = ta.zoom(p, (ROW_X - 10, row_top(0) - 10, ROW_W + 20, 2 * ROW_STEP + 10), (320, 70, 520),
                 studio(p, rows=(0,)), source=ph)
    px, py = zv.pt(540, row_top(0) + ROW_H / 2)
    p.add(ta.press(px + 8, py + 14, -18, 0.72, CANDY["pink"], 16))
    for b in range(4):
        bx, by = zv.pt(ROW_BUTTON_X[b], row_top(1) + ROW_H / 2 + 75)
        p.add(*glow_ring(p, bx, by, 34))
    return p


def page_edit_mode_1():
    """Edit opens the movie editor; the saved scenes along its bottom become frames."""
    p = Pic(W, H)
    card(p)
    content = editor(p, frames=(2,), scenes=3, title_words=0)
    ph = ta.phone(p, 34, 91, 232, content)
    zv = ta.zoom(p, (20, 380, 1040, 1240), (330, 60, 500), content, source=ph)
    cx, cy = zv.pt(column_x(0) + 118, SCENE_VIEW[1] + 142)
    p.add(ta.press(cx + 6, cy + 16, -16, 0.7, CANDY["blue"], 16))
    fx, fy = zv.pt(230, FRAME_VIEW[1] + 175)
    p.add(ta.arrow((cx - 40, cy - 60), (cx - 150, cy - 220), (fx + 70, fy + 40), colour=CANDY["yellow"], w=24))
    return p


def page_edit_mode_2():
    """Every tap adds a frame at the end; the number on each frame is its place in the movie."""
    p = Pic(W, H)
    card(p)
    content = editor(p, frames=(2, 0, 1), first=1)
    ph = ta.phone(p, 34, 91, 232, content)
    zv = ta.zoom(p, (60, 400, 560, 720), (320, 56, 420), content, source=ph)
    for i in (1, 2):
        bx, by = zv.pt(120, FRAME_VIEW[1] + 12 + ROW_STEP * (i - 1) + 62)
        p.add(*glow_ring(p, bx, by, 40))
    p.add(ta.arrow((790, 140), (830, 300), (790, 470), colour=CANDY["mint"], w=26))
    return p


def page_edit_mode_3():
    """A frame's buttons move it up or down, copy it or delete it."""
    p = Pic(W, H)
    card(p)
    content = editor(p, frames=(0, 1, 2))
    ph = ta.phone(p, 28, 91, 232, content)
    zv = ta.zoom(p, (440, FRAME_VIEW[1] + 12, 520, ROW_STEP * 2), (330, 80, 500), content, source=ph)
    for b in range(4):
        bx, by = zv.pt(FRAME_BUTTON_X[b], FRAME_VIEW[1] + 12 + ROW_H / 2 + 70)
        p.add(*glow_ring(p, bx, by, 38))
    ux, uy = zv.pt(FRAME_BUTTON_X[0], FRAME_VIEW[1] + 12 + ROW_STEP + ROW_H / 2 + 70)
    p.add(ta.press(ux + 8, uy + 14, -12, 0.68, CANDY["purple"], 16))
    p.add(ta.arrow((360, 470), (300, 360), (360, 250), colour=CANDY["yellow"], w=22, both=True))
    return p


def page_playback_1():
    """Fade: the screen dims to black between one scene and the next."""
    p = Pic(W, H)
    card(p)
    ta.phone(p, 34, 91, 232, studio(p, fade=True))
    p.add(ta.embed(p, numbered.option("Fade", True, CANDY["purple"]), 330, 60, 130))
    p.add(*glow_ring(p, 395, 125, 74))
    for k, (dim, s) in enumerate([(0.0, 0), (0.85, None), (0.0, 1)]):
        x = 330 + k * 182
        p.add(rect(x + 4, 230, 160, 284, 20, fill=INK, opacity="0.2"),
              rect(x, 222, 160, 284, 20, fill=INK))
        if s is not None:
            p.add(group([group(scene(p, s), transform="translate(%s 230) scale(%s)" % (x + 8, 144 / 1080.0))],
                        clip_path=p.clip(rect(x + 8, 230, 144, 256, 12))))
        else:
            p.add(rect(x + 8, 230, 144, 256, 12, fill="#120818"))
            p.add(ta.sparkle(x + 80, 350, 0.7))
    for k in range(2):
        x = 410 + k * 182
        p.add(ta.arrow((x + 10, 540), (x + 91, 575), (x + 172, 540), colour=CANDY["yellow"], w=18))
    return p


def page_playback_2():
    """Page shows the page number at the bottom right; auto-flip turns pages after the seconds shown."""
    p = Pic(W, H)
    card(p)
    ph = ta.phone(p, 34, 91, 232, playing(p, 1, "2 / 3"))
    bx, by = ph.pt(930, 1822)
    p.add(*glow_ring(p, bx, by, 42))
    p.add(ta.embed(p, numbered.option("Page", True, CANDY["blue"]), 340, 90, 150))
    p.add(ta.arrow((420, 260), (380, 420), (bx + 40, by - 10), colour=CANDY["mint"], w=22))
    p.add(ta.embed(p, numbered.option("Clock", True, CANDY["green"], "3"), 560, 90, 150))
    # the clock's three seconds, then the page turns on its own
    for k in range(3):
        p.add(circle(600 + k * 60, 300, 22, fill=CANDY["yellow"], stroke=INK, stroke_width="5"))
    p.add(text(600, 312, "1", 28, fill=INK), text(660, 312, "2", 28, fill=INK), text(720, 312, "3", 28, fill=INK))
    p.add(rect(560, 370, 240, 170, 24, fill=WHITE, stroke=INK, stroke_width="5"),
          path("M680 380 Q740 450 680 530", fill="none", stroke=INK, stroke_width="6", opacity="0.5"))
    p.add(ta.arrow((590, 460), (680, 410), (770, 460), colour=CANDY["yellow"], w=20))
    return p


PAGES = [page_studio_mode, page_video_file, page_edit_mode_1, page_edit_mode_2, page_edit_mode_3, page_playback_1,
         page_playback_2]


def page(i):
    """Page i (1 to 7) of the studio's tutorial."""
    return PAGES[i - 1]()
