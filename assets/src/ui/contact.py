"""Contact sheets: every picture of a folder on one page, each with its name."""
import base64
import os

from svgkit import INK, Pic, f, rect, text, write


def sheet(out, name, title, entries, cell=200, columns=8, checker=True):
    """entries: (label, source path relative to out); pictures are embedded, so the sheet stands alone."""
    rows = (len(entries) + columns - 1) // columns
    label_h = 34
    w = columns * cell + 40
    h = rows * (cell + label_h) + 110
    p = Pic(w, h)
    p.add(rect(0, 0, w, h, 0, fill="#f6f0fb"))
    p.add(text(20, 60, title, 40, fill=INK, anchor="start"))
    for i, (label, rel) in enumerate(entries):
        col, row = i % columns, i // columns
        x = 20 + col * cell
        y = 90 + row * (cell + label_h)
        with open(os.path.join(out, rel), "rb") as fh:
            data = fh.read()
        pw, ph = _size(data)
        scale = min((cell - 16) / pw, (cell - 16) / ph, 1.0)
        dw, dh = pw * scale, ph * scale
        if checker:
            p.add(rect(x + 4, y + 4, cell - 8, cell - 8, 12, fill="#d9cfe6"))
        href = "data:image/svg+xml;base64," + base64.b64encode(data).decode("ascii")
        p.add('<image x="%s" y="%s" width="%s" height="%s" href="%s"/>' % (
            f(x + (cell - dw) / 2), f(y + (cell - dh) / 2), f(dw), f(dh), href))
        p.add(text(x + cell / 2, y + cell + 22, label, 19, fill=INK))
    write(out, "_contact/%s.svg" % name, p.svg())


def _size(svg_bytes):
    head = svg_bytes[:400].decode("utf-8", "replace")
    import re
    w = float(re.search(r'width="([0-9.]+)"', head).group(1))
    h = float(re.search(r'height="([0-9.]+)"', head).group(1))
    return w, h


def folder_entries(out, folder, prefix=""):
    names = sorted(n[:-4] for n in os.listdir(os.path.join(out, folder)) if n.endswith(".svg"))
    return [(prefix + n, "%s/%s.svg" % (folder, n)) for n in names]
