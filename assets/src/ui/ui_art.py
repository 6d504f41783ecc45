"""The interface picture set."""
import os


def write(out, rel, text):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_all(out):
    write(out, "Images/UI/White.svg",
          '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
          '<rect width="16" height="16" fill="#ffffff"/></svg>\n')
