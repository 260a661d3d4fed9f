#!/usr/bin/python3
"""Reads X window dumps (xwd -root) of a depth-24 Xvfb screen.

  screen.py white X Y W H FILE   prints how many pixels of the box are white
  screen.py same FILE FILE       exits 0 when both pictures are the same
"""
import struct
import sys


def load(path):
    with open(path, "rb") as dump:
        data = dump.read()
    # The header is 25 big-endian 32-bit fields followed by the window's name.
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"screen.py: {path}: {bits_per_pixel} bits per pixel, expected 24 or 32")
    start = header_size + 12 * ncolors
    pixels = data[start:start + bytes_per_line * height]
    return width, height, bytes_per_line, bits_per_pixel // 8, pixels


def pixel(picture, x, y):
    _, _, bytes_per_line, bytes_per_pixel, pixels = picture
    offset = y * bytes_per_line + bytes_per_pixel * x
    return pixels[offset:offset + 3]


def main(argv):
    if len(argv) == 7 and argv[1] == "white":
        x, y, w, h = (int(v) for v in argv[2:6])
        picture = load(argv[6])
        print(sum(pixel(picture, x + i, y + j) == b"\xff\xff\xff" for i in range(w) for j in range(h)))
        return 0
    if len(argv) == 4 and argv[1] == "same":
        return 0 if load(argv[2]) == load(argv[3]) else 1
    sys.exit(__doc__)


sys.exit(main(sys.argv))
