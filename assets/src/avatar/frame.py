"""The avatar frame: where each category's pictures sit around the avatar root.

Every part is drawn in one shared frame whose origin is the avatar root
(`GO_Avatar`); SVG's y grows downwards here, the app's y grows upwards.  Each
category has one box in that frame, and every picture of the category (base
and extra layers alike) covers exactly that box, so that a layer hung under its
base layer at local (0, 0) lines up, and so does a sibling layer placed at the
base layer's position.  A picture's pivot is its centre; the catalogue position
of an item is therefore the centre of its category's box with y flipped.
"""

# The whole figure fits this rectangle (x0, y0, width, height).
FRAME = (-300, -420, 600, 840)

# Category letter -> box (x0, y0, width, height) in frame units (one unit, one pixel).
BOXES = {
    "A": (-130, -220, 260, 70),     # eyebrows
    "B": (-130, -190, 260, 130),    # eyes
    "C": (-60, -90, 120, 70),       # mouth
    "D": (-220, -420, 440, 460),    # face, with room for hood ears
    "E": (-160, -260, 320, 250),    # face adornment
    "F": (-200, -380, 400, 460),    # front hair, long side locks reach below the chin
    "G": (-250, -390, 500, 620),    # back hair, with room for curls and a bow on top
    "H": (-280, -400, 560, 640),    # hair extension
    "I": (-300, -300, 600, 700),    # poses (arms may reach up beside the head)
    "J": (-300, -300, 600, 700),
    "K": (-300, -300, 600, 700),
    "L": (-190, -150, 380, 140),    # earrings
    "M": (-240, -420, 480, 320),    # hats
    "N": (-160, -190, 320, 130),    # glasses
}


def position(letter):
    """The catalogue position (iXPosition, iYPosition) of every item of a category."""
    x, y, w, h = BOXES[letter]
    cx = x + w // 2
    cy = y + h // 2
    return cx, -cy

# Head geometry that the families share.
HEAD_C = (0, -150)     # centre of the face
HEAD_RX = 150
HEAD_RY = 140
EYE_X = 62             # eye centres at (+-EYE_X, EYE_Y)
EYE_Y = -125
BROW_Y = -188
MOUTH_Y = -55
EAR_X = 148
EAR_Y = -140
