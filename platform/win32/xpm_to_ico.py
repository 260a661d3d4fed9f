#!/usr/bin/env python3
"""Turns the program's XPM icon into a Windows .ico: one image, 16 colours.

Usage: xpm_to_ico.py ICON.xpm OUT.ico

Every colour of the XPM must be one of the 16 standard Windows colours (or
None, which becomes transparent), so the picture comes out unchanged.
"""
import re
import struct
import sys

# The standard 16-colour palette, in its usual order.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def read_xpm(path):
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S))
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + ncolors]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value) and int(value[1:], 16) in PALETTE:
            colours[key] = PALETTE.index(int(value[1:], 16))
        else:
            sys.exit(f"{path}: colour {value!r} is not one of the 16 standard colours")
    rows = strings[1 + ncolors:1 + ncolors + height]
    pixels = [[colours[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]
    if len(pixels) != height or any(len(r) != width for r in pixels):
        sys.exit(f"{path}: the picture is not {width}x{height}")
    return width, height, pixels


def ico_bytes(width, height, pixels):
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # bitmaps run bottom-up
        indices = [0 if p is None else p for p in row]
        packed = bytes((indices[x] << 4) | (indices[x + 1] if x + 1 < width else 0) for x in range(0, width, 2))
        colour_rows.append(packed + b"\0" * (-len(packed) % 4))
        bits = "".join("1" if p is None else "0" for p in row)
        bits += "0" * (-len(bits) % 32)
        mask_rows.append(int(bits, 2).to_bytes(len(bits) // 8, "big"))
    image = b"".join(colour_rows) + b"".join(mask_rows)
    # The height counts the colour image and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(image), 0, 0, 16, 0)
    body = header + palette + image
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(body), 6 + 16)
    return directory + entry + body


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data = ico_bytes(*read_xpm(sys.argv[1]))
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
