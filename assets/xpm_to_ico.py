#!/usr/bin/env python3
"""Turns the program's XPM icon into a Windows .ico: one image, 16 colours.

Usage: xpm_to_ico.py ICON.xpm OUT.ico

Every colour of the XPM must be one of the 16 standard Windows colours (or
None, which becomes transparent), so the picture comes out unchanged.
"""
import struct
import sys

from xpm_picture import read_xpm

# The standard 16-colour palette, in its usual order.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def palette_indices(path, pixels):
    try:
        return [[None if p is None else PALETTE.index(p) for p in row] for row in pixels]
    except ValueError:
        sys.exit(f"{path}: a colour is not one of the 16 standard colours")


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
    width, height, pixels = read_xpm(sys.argv[1])
    data = ico_bytes(width, height, palette_indices(sys.argv[1], pixels))
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
