"""The seven colour palettes (categories O to U).

Pair palettes give two colours per button: a fill and the colour of the matching
line layer (or the iris glow for the eyes, the lip line for the skin).  Single
palettes give one colour per button.
"""

# Skin: face and body skin, then the mouth line that suits it.  Light to deep,
# then three storybook tones.
SKIN = [
    ("#FFE9DC", "#C97566"), ("#FCDCC6", "#BE6656"), ("#F7CDAE", "#B35C48"),
    ("#F1BE97", "#A6513E"), ("#E8AC80", "#984735"), ("#DA9A6B", "#8A402F"),
    ("#C98757", "#7C3829"), ("#B57348", "#6C2F22"), ("#9E603A", "#5D271C"),
    ("#875030", "#4F2017"), ("#704027", "#421A13"), ("#5A3321", "#35140F"),
    ("#D4ECFF", "#5C7FAE"), ("#D9F6D2", "#5C9457"), ("#EBDDFF", "#7F63AD"),
]

# Eyes: iris, then the brighter glow in the lower iris.
EYES = [
    ("#7A4A2E", "#E0A868"), ("#4E3024", "#A87050"), ("#8A6A2A", "#E0C860"),
    ("#C07A20", "#FFD468"), ("#3E9A5A", "#B0F0A0"), ("#1E7A6A", "#88ECCC"),
    ("#3A7AD8", "#B0E2FF"), ("#4AA8E8", "#D0F6FF"), ("#6A7A8A", "#CCDCE4"),
    ("#7A4AC8", "#DCBCFF"), ("#E0508A", "#FFC4DC"), ("#C83A3A", "#FFA08E"),
    ("#2A9AA8", "#A4F2F2"), ("#C8A020", "#FFF2A4"), ("#3A2A3A", "#8C7C9C"),
    ("#40C8A0", "#D4FFF2"),
]

# The right eye's palette follows the eye palette colour for colour, so that a
# right eye that "follows" the eye index looks exactly like the left one.
ODD_EYES = list(EYES)

# Hair: fill, then the line colour of the strands and outline.
HAIR = [
    ("#3E3646", "#16111C"), ("#5A3A2A", "#2A160E"), ("#8A5A3A", "#4A2A18"),
    ("#A0522D", "#5A2410"), ("#C88A50", "#7A4A20"), ("#F0D080", "#A07A30"),
    ("#F4EED8", "#A89A80"), ("#F0A070", "#A05030"), ("#D8602A", "#7A2A10"),
    ("#903030", "#4A1010"), ("#B8B4BC", "#6A6470"), ("#FAFAFA", "#9A98A8"),
    ("#FFA8C8", "#C05080"), ("#C8A8F0", "#7050A8"), ("#80B8F0", "#3060A0"),
    ("#90E0C0", "#3A8A6A"), ("#40A8B0", "#1A5A60"), ("#8050C0", "#3A1A70"),
    ("#FFE060", "#B08A10"), ("#FF8070", "#B03A30"),
]

# Hair tint: the ombre tips and streaks. The first entry is what a new avatar wears: the
# starting hair's own colour, so the hair looks plain until a child picks a tint (the bright
# pink it replaced took the place of the red near the end).
HAIR_TINT = [
    "#3E3646", "#7FD0FF", "#8FF0C0", "#FFE070", "#C9A0FF", "#FF9A7A",
    "#FFFFFF", "#5A80FF", "#A050E0", "#60D060", "#FFB040", "#FF8FC0",
]

# Outfit and hat colours: fill, then line.
OUTFIT = [
    ("#8FD3FF", "#2F6A9A"), ("#9BEBC8", "#2F7A5A"), ("#FF9CC8", "#A03A6A"),
    ("#FFE27A", "#A07A1A"), ("#C9A8FF", "#5E3E9A"), ("#FF9E8A", "#A8443A"),
    ("#FFFFFF", "#6A6080"), ("#F0505A", "#7A1A24"), ("#FFA850", "#9A4A10"),
    ("#C8F070", "#5A7A1A"), ("#5CC878", "#1E6A36"), ("#40C0C0", "#17666A"),
    ("#4A7FE0", "#1A3A80"), ("#3A4A8A", "#15183E"), ("#9A60D8", "#3E1E70"),
    ("#E05AB8", "#70185A"), ("#FFC8A8", "#A0604A"), ("#A0724E", "#4A2E1A"),
    ("#A8A8B8", "#4A4A5A"), ("#4A4452", "#16131A"), ("#FFF4D8", "#9A8A5A"),
    ("#FFD0E0", "#A0607A"), ("#CFE8FF", "#50709A"), ("#F0C040", "#806010"),
]

# Second and third outfit colours (skirts and trousers, shoes and trims).
OUTFIT_ST = [c for c, _ in OUTFIT]

# Letter -> (kind, colours); pair palettes hold (first, second) tuples.
PALETTES = {
    "O": ("pair", SKIN),
    "P": ("pair", EYES),
    "Q": ("pair", ODD_EYES),
    "R": ("pair", HAIR),
    "S": ("single", HAIR_TINT),
    "T": ("pair", OUTFIT),
    "U": ("single", OUTFIT_ST),
}

# Colour names for the contact sheet captions (outfit indices used in codes).
SKY, MINT, PINK, SUNNY, LILAC, CORAL, WHITE, RED, ORANGE, LIME, GREEN, TEAL, BLUE, NAVY, PURPLE, \
    MAGENTA, PEACH, BROWN, GREY, BLACK, CREAM, BABYPINK, BABYBLUE, GOLD = range(24)


def entries(letter):
    """The catalogue entries' colour strings of a palette, in grid order."""
    kind, cols = PALETTES[letter]
    out = []
    for c in cols:
        if kind == "pair":
            out += [c[0], c[1]]
        else:
            out.append(c)
    return out


def count(letter):
    return len(PALETTES[letter][1])
