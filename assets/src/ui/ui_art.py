"""The interface picture set, written section by section."""
import contact
import menu
import shell


def write_all(out):
    shell.write_all(out)
    menu.write_all(out)
    contact.sheet(out, "ui-shell", "Interface: frames, buttons, icons", contact.folder_entries(out, "Images/UI"))
    contact.sheet(out, "ui-menu", "Menu, titles, banners, loading",
                  contact.folder_entries(out, "Images/Main") + contact.folder_entries(out, "Images/Loading"), cell=260, columns=7)
    contact.sheet(out, "ui-intro", "Intro animation frames",
                  [(str(k), "ImagesAni/Intro/Logo/%d.svg" % k) for k in range(menu.INTRO_FRAMES)], cell=220, columns=6)
