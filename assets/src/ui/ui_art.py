"""The interface picture set, written section by section."""
import contact
import shell


def write_all(out):
    shell.write_all(out)
    contact.sheet(out, "ui-shell", "Interface: frames, buttons, icons", contact.folder_entries(out, "Images/UI"))
