"""Reads the program's XPM icon, the one source of every icon file the build makes."""
import re
import sys


def read_xpm(path):
    """Returns (width, height, rows): each pixel an 0xRRGGBB number, or None where
    the icon is transparent."""
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S))
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + ncolors]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            colours[key] = int(value[1:], 16)
        else:
            sys.exit(f"{path}: colour {value!r} is not written as #RRGGBB or None")
    rows = strings[1 + ncolors:1 + ncolors + height]
    pixels = [[colours[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]
    if len(pixels) != height or any(len(r) != width for r in pixels):
        sys.exit(f"{path}: the picture is not {width}x{height}")
    return width, height, pixels
