#!/usr/bin/env python3
"""Turns the program's XPM icon into a PNG for the desktops' icon themes, each
icon pixel a block of SCALE x SCALE, so the larger sizes stay sharp.

Usage: xpm_to_png.py ICON.xpm SCALE OUT.png
"""
import struct
import sys
import zlib

from xpm_picture import read_xpm


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(width, height, pixels, scale):
    rows = []
    for row in pixels:
        line = b"".join((b"\0\0\0\0" if p is None else struct.pack(">I", p << 8 | 0xFF)) * scale for p in row)
        rows.extend([b"\0" + line] * scale)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4 or not sys.argv[2].isdigit() or not 1 <= int(sys.argv[2]) <= 16:
        sys.exit(__doc__)
    width, height, pixels = read_xpm(sys.argv[1])
    with open(sys.argv[3], "wb") as f:
        f.write(png_bytes(width, height, pixels, int(sys.argv[2])))


if __name__ == "__main__":
    main()
