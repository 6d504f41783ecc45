"""An avatar item: its code, its pictures by layer role, and how to preview it."""

from frame import BOXES
from svgkit import FramePic as Pic


class Item:
    def __init__(self, letter, code, label, view=None):
        self.letter = letter
        self.code = code
        self.label = label
        self.pics = {}        # role -> Pic, in drawing order within the part
        self.view = view      # frame rectangle shown on the button, None for the category box

    def pic(self, role, name, body="", defs=""):
        p = Pic(name, BOXES[self.letter], body, defs)
        self.pics[role] = p
        return p


def code(letter, index, tail="0"):
    """Item codes: the letter, the three-digit index and a tail."""
    return f"{letter}{index:03d}{tail}"
