"""The numbered interface pictures of the editors and the studio (the `SA_UI` picture set),
the trash area with its idle animation, and the tutorial pages of the three modes."""
import json
import math

from svgkit import INK, WHITE, Pic, circle, deep as dark, ellipse, f, group, light, path, rect, text, write
from palette import CANDY
import glyphs

ATLAS = "Images/SA_UI"
SIZES = {}
MEANING = {}
# The name code knows each numbered picture by (pictures.py writes them into a C++ header): a
# name, or a name and an index for a set of pictures used by number (the tabs, the clock).
NAMES = {}

AVATAR_TABS = ["Brow", "Eye", "Mouth", "Face", "Sticker", "Bangs", "LongHair", "Ponytail",
               "Shirt", "Dress", "Jacket", "Earring", "Hat", "Glasses"]
AVATAR_TAB_NAMES = ["eyebrows", "eyes", "mouth", "face", "face adornment", "front hair", "back hair",
                    "hair extension", "pose set I", "pose set J", "pose set K", "earrings", "hat", "glasses"]
SCENE_TABS = ["Person", "Frame", "Landscape", "Toy", "Paw", "Burst", "Bubble", "Letter"]
SCENE_TAB_NAMES = ["avatars", "presets", "backgrounds", "items", "animals", "cartoon effects", "speech bubbles", "letters"]
TAB_COLOURS = [CANDY["pink"], CANDY["blue"], CANDY["green"], CANDY["orange"], CANDY["purple"], CANDY["yellow"], CANDY["coral"]]

GREY = "#cfc6dc"


def _save(out, number, pic, meaning, name):
    rel = "%s/%03d" % (ATLAS, number)
    write(out, rel + ".svg", pic.svg())
    SIZES[rel] = (pic.w, pic.h)
    MEANING[rel] = meaning
    NAMES[rel] = name


def tab(glyph_name, selected, colour, size=150):
    """An item category tab: white with a coloured glyph, or candy-coloured and raised when chosen."""
    p = Pic(size, size, view=(0, 0, 150, 150))
    if selected:
        grad = p.linear([(0, light(colour, 0.4)), (1, colour)])
        p.add(rect(8, 14, 134, 130, 34, fill=dark(colour, 0.3), stroke=INK, stroke_width="5"),
              rect(8, 6, 134, 130, 34, fill=grad, stroke=INK, stroke_width="5"),
              rect(30, 14, 90, 14, 7, fill=WHITE, opacity="0.5"),
              glyphs.placed_colours(glyphs.GLYPHS[glyph_name], 30, 26, 90, fill=WHITE, accent=CANDY["pink"]))
    else:
        p.add(rect(10, 14, 130, 128, 32, fill="#e4dcee", stroke=INK, stroke_width="4", stroke_opacity="0.55"),
              rect(10, 10, 130, 126, 32, fill=WHITE, stroke=INK, stroke_width="4", stroke_opacity="0.55"),
              glyphs.placed_colours(glyphs.GLYPHS[glyph_name], 34, 32, 82, fill=light(colour, 0.15), accent=WHITE))
    return p


def round_button(glyph_name, on, colour, size=130, badge=None):
    """A round editor button; off is a quiet grey, on is candy-bright."""
    p = Pic(size, size, view=(0, 0, 130, 130))
    body = light(colour, 0.1) if on else GREY
    grad = p.radial([(0, light(body, 0.5)), (0.7, body), (1, dark(body, 0.08))], cx=0.4, cy=0.3, r=0.75)
    p.add(circle(65, 70, 56, fill=dark(body, 0.3), stroke=INK, stroke_width="5"),
          circle(65, 63, 56, fill=grad, stroke=INK, stroke_width="5"),
          ellipse(54, 30, 26, 11, fill=WHITE, opacity="0.55"))
    fill = WHITE if on else "#f3eff8"
    outline = INK if on else "#7d6f8f"
    p.add(glyphs.placed_colours(glyphs.GLYPHS[glyph_name], 25, 22, 80, outline=outline, fill=fill, accent=CANDY["pink"]))
    if badge is not None:
        p.add(circle(100, 100, 24, fill=CANDY["yellow"] if on else "#e8e2ef", stroke=INK, stroke_width="4"),
              text(100, 111, badge, 30, fill=INK))
    return p


def colour_tab(selected):
    """A colour window tab. The tabs stand in a grid of their own, away from any panel edge, so
    each is a whole key with its outline all round and a rim below, like the category tabs."""
    p = Pic(180, 96)
    if selected:
        c = CANDY["pink"]
        grad = p.linear([(0, light(c, 0.35)), (1, c)])
        p.add(rect(6, 12, 168, 80, 28, fill=dark(c, 0.3), stroke=INK, stroke_width="5"),
              rect(6, 5, 168, 80, 28, fill=grad, stroke=INK, stroke_width="5"),
              rect(34, 13, 112, 10, 5, fill=WHITE, opacity="0.55"))
    else:
        p.add(rect(6, 12, 168, 80, 28, fill="#e4dcee", stroke=INK, stroke_width="4", stroke_opacity="0.55"),
              rect(6, 7, 168, 80, 28, fill="#f6f2fa", stroke=INK, stroke_width="4", stroke_opacity="0.55"),
              rect(34, 15, 112, 10, 5, fill=WHITE, opacity="0.8"))
    return p


def toggle(down):
    """The collapse toggle of the scene editor's bottom bar: a half-pill tab with a chevron."""
    p = Pic(160, 100)
    grad = p.linear([(0, light(CANDY["blue"], 0.4)), (1, CANDY["blue"])])
    p.add(path("M6 96 V46 Q6 8 44 8 H116 Q154 8 154 46 V96 Z", fill=grad, stroke=INK, stroke_width="5"),
          rect(40, 16, 80, 10, 5, fill=WHITE, opacity="0.55"))
    d = "M54 44 L80 70 L106 44" if down else "M54 70 L80 44 L106 70"
    p.add(path(d, fill="none", stroke=INK, stroke_width="24", stroke_linecap="round", stroke_linejoin="round"),
          path(d, fill="none", stroke=WHITE, stroke_width="12", stroke_linecap="round", stroke_linejoin="round"))
    return p


def option(glyph_name, on, colour, badge=None):
    p = Pic(150, 150, view=(0, 0, 150, 150))
    body = colour if on else GREY
    grad = p.linear([(0, light(body, 0.4)), (1, body)])
    p.add(rect(8, 14, 134, 130, 36, fill=dark(body, 0.3), stroke=INK, stroke_width="5"),
          rect(8, 6, 134, 130, 36, fill=grad, stroke=INK, stroke_width="5"),
          rect(32, 14, 86, 12, 6, fill=WHITE, opacity="0.5"))
    outline = INK if on else "#7d6f8f"
    p.add(glyphs.placed_colours(glyphs.GLYPHS[glyph_name], 30, 26, 88, outline=outline, fill=WHITE if on else "#f3eff8"))
    if badge:
        p.add(circle(112, 108, 28, fill=CANDY["yellow"], stroke=INK, stroke_width="5"),
              text(112, 121, badge, 36, fill=INK))
    if not on:
        p.add(path("M40 110 L110 40", stroke=INK, stroke_width="18", stroke_linecap="round", opacity="0.6"),
              path("M40 110 L110 40", stroke="#f3eff8", stroke_width="8", stroke_linecap="round"))
    return p


def trash_frame(k=None, frames=12):
    """The trash area, drawn light so that the lit and unlit tints show true; k animates the lid."""
    p = Pic(320, 320)
    phase = 0.0 if k is None else math.sin(2 * math.pi * k / frames)
    lift = max(0.0, phase) * 14
    tilt = phase * 8
    p.add(circle(160, 160, 150, fill="#f4f1f8", stroke="#b8aec6", stroke_width="6", stroke_dasharray="22 14"),
          circle(160, 160, 128, fill=WHITE, opacity="0.8"))
    bob = 0 if k is None else abs(phase) * 4
    can = group([
        path("M100 130 L114 250 Q116 264 130 264 H190 Q204 264 206 250 L220 130 Z", fill="#f7f5fa", stroke="#5a4a6a",
             stroke_width="8", stroke_linejoin="round"),
        path("M136 150 L142 240 M160 150 V240 M184 150 L178 240", stroke="#c8bfd4", stroke_width="8", stroke_linecap="round"),
        ellipse(140, 208, 7, 9, fill="#5a4a6a"), ellipse(180, 208, 7, 9, fill="#5a4a6a"),
        path("M148 228 Q160 238 172 228", fill="none", stroke="#5a4a6a", stroke_width="5", stroke_linecap="round"),
        group([rect(88, 106, 144, 26, 13, fill="#ebe6f1", stroke="#5a4a6a", stroke_width="8"),
               rect(140, 90, 40, 20, 8, fill="#ebe6f1", stroke="#5a4a6a", stroke_width="7")],
              transform="translate(0 %s) rotate(%s 160 120)" % (f(-lift), f(tilt))),
    ], transform="translate(0 %s)" % f(-bob))
    p.add(can)
    return p


TUTORIAL_PAGES = {
    "A": ["MoreApps", "Reset", "Landscape", "Palette", "Trash", "Mirror", "Layer"],
    "B": ["Person", "Toy", "Reset", "Move", "Layer", "Bubble", "Trash", "SaveLoad", "Camera", "Film"],
    "C": ["Film", "Plus", "Edit", "MoreApps", "UpDown", "Fade", "Page"],
}
TUTORIAL_COLOURS = {"A": CANDY["pink"], "B": CANDY["blue"], "C": CANDY["purple"]}


def tutorial(mode, page, glyph_name):
    w, h = 880, 620
    p = Pic(w, h)
    c = TUTORIAL_COLOURS[mode]
    p.add(rect(6, 12, 868, 602, 56, fill=INK, opacity="0.15"),
          rect(6, 6, 868, 602, 56, fill=p.linear([(0, light(c, 0.7)), (1, light(c, 0.35))]), stroke=INK, stroke_width="6"))
    # a little phone in the middle, its screen showing what the page is about
    p.add(rect(300, 40, 280, 540, 44, fill=INK),
          rect(318, 70, 244, 480, 26, fill=p.linear([(0, "#e9f7ff"), (1, "#fff3fa")])),
          rect(410, 52, 60, 8, 4, fill="#6a5a7a"))
    p.add(rect(338, 470, 204, 60, 20, fill=light(c, 0.5)))
    for i in range(3):
        p.add(rect(350 + i * 64, 480, 52, 40, 12, fill=WHITE, stroke=INK, stroke_width="3", stroke_opacity="0.4"))
    p.add(circle(440, 270, 120, fill=light(c, 0.35), stroke=INK, stroke_width="5"),
          glyphs.placed_colours(glyphs.GLYPHS[glyph_name], 370, 200, 140, fill=WHITE, accent=CANDY["pink"]))
    rnd_spots = [(110, 130, 46, CANDY["yellow"]), (760, 150, 36, CANDY["mint"]), (130, 480, 30, CANDY["sky"]),
                 (770, 470, 50, CANDY["pink"]), (200, 300, 20, WHITE), (690, 320, 24, WHITE)]
    for x, y, r, col in rnd_spots:
        p.add(circle(x, y, r, fill=col, stroke=INK, stroke_width="4", stroke_opacity="0.5", opacity="0.85"),
              circle(x - r * 0.3, y - r * 0.3, r * 0.25, fill=WHITE, opacity="0.7"))
    p.add(rect(40, 520, 150, 64, 32, fill=WHITE, stroke=INK, stroke_width="5"),
          text(115, 566, "%s%d" % (mode, page), 38, fill=INK))
    return p


def write_all(out):
    for c in range(14):
        colour = TAB_COLOURS[c % len(TAB_COLOURS)]
        _save(out, 2 * c, tab(AVATAR_TABS[c], False, colour), "avatar tab: %s" % AVATAR_TAB_NAMES[c],
              ("AvatarTab", c))
        _save(out, 2 * c + 1, tab(AVATAR_TABS[c], True, colour), "avatar tab chosen: %s" % AVATAR_TAB_NAMES[c],
              ("AvatarTabChosen", c))
    for k in range(8):
        colour = TAB_COLOURS[(k + 3) % len(TAB_COLOURS)]
        _save(out, 2 * k + 28, tab(SCENE_TABS[k], False, colour), "scene tab: %s" % SCENE_TAB_NAMES[k], ("SceneTab", k))
        _save(out, 2 * k + 29, tab(SCENE_TABS[k], True, colour), "scene tab chosen: %s" % SCENE_TAB_NAMES[k],
              ("SceneTabChosen", k))
    _save(out, 45, round_button("Mirror", False, CANDY["blue"]), "mirror off", "MirrorOff")
    _save(out, 46, round_button("Mirror", True, CANDY["blue"]), "mirror on", "MirrorOn")
    _save(out, 49, round_button("Layer", False, CANDY["purple"]), "layer switch unavailable", "LayerOff")
    _save(out, 50, round_button("Layer", True, CANDY["purple"]), "layer switch", "LayerOn")
    _save(out, 51, round_button("Trash", False, CANDY["coral"]), "remove unavailable", "RemoveOff")
    _save(out, 52, round_button("Trash", True, CANDY["coral"]), "remove", "RemoveOn")
    _save(out, 65, colour_tab(False), "colour tab", "ColourTab")
    _save(out, 66, colour_tab(True), "colour tab chosen", "ColourTabChosen")
    white = Pic(64, 64)
    white.add(rect(0, 0, 64, 64, 0, fill=WHITE))
    _save(out, 93, white, "plain surface for colour backgrounds", "PlainSurface")
    _save(out, 98, toggle(True), "collapse the bottom bar", "BarCollapse")
    _save(out, 99, toggle(False), "raise the bottom bar", "BarRaise")
    _save(out, 147, option("Fade", True, CANDY["purple"]), "fade on", "FadeOn")
    _save(out, 148, option("Fade", False, CANDY["purple"]), "fade off", "FadeOff")
    _save(out, 149, option("Page", True, CANDY["blue"]), "page number on", "PageOn")
    _save(out, 150, option("Page", False, CANDY["blue"]), "page number off", "PageOff")
    _save(out, 151, option("Clock", False, CANDY["green"]), "auto advance off", ("AutoAdvance", 0))
    _save(out, 152, option("Clock", True, CANDY["green"], "1"), "auto advance after 1 s", ("AutoAdvance", 1))
    _save(out, 153, option("Clock", True, CANDY["green"], "3"), "auto advance after 3 s", ("AutoAdvance", 2))
    _save(out, 154, option("Clock", True, CANDY["green"], "6"), "auto advance after 6 s", ("AutoAdvance", 3))

    write(out, "Images/UI/TrashArea.svg", trash_frame().svg())
    SIZES["Images/UI/TrashArea"] = (320, 320)
    for k in range(12):
        write(out, "ImagesAni/UI/TrashArea/%d.svg" % k, trash_frame(k).svg())
    write(out, "ImagesAni/UI/TrashArea/anim.json", json.dumps({"fps": 12, "loop": True}) + "\n")
    SIZES["ImagesAni/UI/TrashArea"] = (320, 320)

    # Imported here because the drawings reuse this module's buttons.
    import tutorial_art
    import studio_tutorial_art
    for mode, pages in sorted(TUTORIAL_PAGES.items()):
        for i, g in enumerate(pages):
            rel = "Tutorial/%s%d" % (mode, i + 1)
            if mode == "A":
                pic = tutorial_art.page(i + 1)
            elif mode == "B":
                pic = tutorial_art.scene_page(i + 1)
            else:
                pic = studio_tutorial_art.page(i + 1)
            write(out, rel + ".svg", pic.svg())
            SIZES[rel] = (880, 620)
