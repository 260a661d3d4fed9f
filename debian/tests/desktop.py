#!/usr/bin/python3
"""A small desktop for the installed game to play on: a panel along the top
and one window below the centre, both drawn by the X server itself (no window
manager decorations), on a plain wallpaper set by the caller. Prints "ready"
once both are on the screen, then waits to be killed."""
import sys
import tkinter

WIDTH, HEIGHT = 640, 480
root = tkinter.Tk()
root.withdraw()


def place(colour, x, y, w, h):
    window = tkinter.Toplevel(root, background=colour, highlightthickness=0, borderwidth=0)
    window.overrideredirect(True)
    window.geometry(f"{w}x{h}+{x}+{y}")
    return window


# A panel like a desktop's top bar, and a window whose top edge is the floor.
place("#d6d6d6", 0, 0, WIDTH, 24)
place("#ececec", 160, 300, 320, HEIGHT - 300)


def announce():
    root.update_idletasks()
    print("ready", flush=True)


root.after(300, announce)
root.mainloop()
sys.exit(0)
