"""The interface picture set, written section by section."""
import contact
import grid_art
import menu
import numbered
import shell
import strip_art


def write_all(out):
    shell.write_all(out)
    menu.write_all(out)
    numbered.write_all(out)
    grid_art.write_all(out)
    strip_art.write_all(out)
    contact.sheet(out, "ui-shell", "Interface: frames, buttons, icons", contact.folder_entries(out, "Images/UI"))
    contact.sheet(out, "ui-menu", "Menu, titles, banners, loading",
                  contact.folder_entries(out, "Images/Main") + contact.folder_entries(out, "Images/Loading"), cell=260, columns=7)
    contact.sheet(out, "ui-intro", "Intro animation frames",
                  [(str(k), "ImagesAni/Intro/Logo/%d.svg" % k) for k in range(menu.INTRO_FRAMES)], cell=220, columns=6)
    contact.sheet(out, "ui-numbered", "Numbered interface pictures", contact.folder_entries(out, numbered.ATLAS), cell=170, columns=10)
    contact.sheet(out, "ui-trash-tutorial", "Trash area and tutorial placeholders",
                  [("TrashArea", "Images/UI/TrashArea.svg")] +
                  [("Trash %d" % k, "ImagesAni/UI/TrashArea/%d.svg" % k) for k in range(12)] +
                  contact.folder_entries(out, "Tutorial"), cell=220, columns=8)
