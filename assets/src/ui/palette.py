"""The colours of the interface pictures (outlines and white come from the shared kit)."""

CREAM = "#fff8ec"

CANDY = {
    "blue": "#55bff5",
    "green": "#5fd48a",
    "pink": "#ff86c2",
    "orange": "#ffa04d",
    "purple": "#ad8cf0",
    "yellow": "#ffd23f",
    "coral": "#ff7f6e",
    "mint": "#6fe0c4",
    "sky": "#8fd6ff",
    "lilac": "#cdb6f7",
}
