"""Row templates of the item picker grids (Prefab/ButtonRow*.json).

A row's root carries the ButtonView; each of its buttons carries a ButtonItem (which registers the
button's "OnSelected" handler on its own node) and a Button. The ButtonView places the buttons in
equal cells across the width the list gives the row, keeping each button's shape from here, so
the numbers below are shapes and proportions rather than final sizes (list units).

    Item_none                 the button; renamed Item_<item number> while it shows an item
      GO_Container            hidden while the button shows nothing
        Img_Card              the white card
        Img_ButtonSprite      the item's button picture, fitted inside the card
        GO_Selected           the selection ring, shown for the chosen item
          Img_Check           its check badge
"""

# name -> (buttons, row size, button shape, card, ring, picture insets, ring insets, badge size)
# Insets are [left, bottom, right, top] from the button's edge: the cards carry a shadow under
# their bottom edge, so the picture sits a little higher; the rings reach just around the card.
ROWS = {
    # avatar part grids and scene object grids: square part pictures (160 x 160)
    "ButtonRow6": (6, [650, 96], [90, 90], "Grid/Card", "Grid/Selected", [6, 9, 6, 6], [-6, -6, -6, -6], 26),
    # avatar part grids: five bigger part pictures a row, so a category of ten fills its panel
    "ButtonRow5": (5, [650, 128], [116, 116], "Grid/Card", "Grid/Selected", [7, 11, 7, 7], [-7, -7, -7, -7], 30),
    # scene presets: big square room pictures (240 x 240)
    "ButtonRow4": (4, [650, 150], [140, 140], "Grid/Card", "Grid/Selected", [8, 11, 8, 8], [-6, -6, -6, -6], 36),
    # colour grids: wide swatches (240 x 112) in a pill a little wider than the swatch
    "ButtonRow2": (2, [320, 104], [256, 112], "Grid/Card_Pill", "Grid/Selected_Pill", [4, 5, 4, 2], [-5, -4, -5, -4], 22),
}


def _picture(name):
    # The grid pictures (assets/src/ui/grid_art.py) are drawn at their button's shape and only
    # scaled, never sliced; the frame is decoration, so presses go to the button itself.
    return {"picture": name, "raycast": False}


def _button(k, count, shape, card, ring, picture_insets, ring_insets, badge):
    return {
        "name": "Item_none",
        "controller": "ButtonItem",
        "anchor": [(k + 0.5) / count, 0.5],
        "size": shape,
        "button": {"onClick": "OnSelected"},
        "children": [{
            "name": "GO_Container",
            "stretch": True,
            "active": False,
            "children": [
                {"name": "Img_Card", "stretch": True, "image": _picture(card)},
                {"name": "Img_ButtonSprite", "stretch": picture_insets,
                 "image": {"raycast": False, "preserveAspect": True}},
                {"name": "GO_Selected", "stretch": ring_insets, "active": False, "image": _picture(ring),
                 "children": [{"name": "Img_Check", "anchor": [1, 1], "pos": [-badge * 0.3, -badge * 0.3],
                               "size": [badge, badge], "image": _picture("Grid/Check")}]},
            ],
        }],
    }


def _row(name, spec):
    count, size, shape, card, ring, picture_insets, ring_insets, badge = spec
    # The row's clear image makes the gaps between buttons catch presses too, so a drag that starts
    # between two buttons still reaches the grid's scroll view.
    return {"name": name, "controller": "ButtonView", "size": size, "image": {"color": "#ffffff00"},
            "children": [_button(k, count, shape, card, ring, picture_insets, ring_insets, badge)
                         for k in range(count)]}


def files():
    return {"Prefab/%s.json" % name: _row(name, spec) for name, spec in sorted(ROWS.items())}
