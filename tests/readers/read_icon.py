#!/usr/bin/env python3
"""Reads an icon file with one independent reader and compares every pixel.

usage: read_icon.py pillow|gdk-pixbuf ICON EXPECTED SIZE

EXPECTED holds SIZE x SIZE pixels, rows top first, 4 bytes each: red, green,
blue, alpha (0 transparent, 255 opaque). Prints "ok" and exits 0 when the
reader shows exactly those pixels; otherwise lists the first differences and
exits 1. Exits 3 when the reader itself is not installed.
"""

import sys


def read_with_pillow(path):
    from PIL import Image
    with Image.open(path) as image:
        image.load()
        return image.size, image.convert("RGBA").tobytes()


def read_with_gdk_pixbuf(path):
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    width, height = pixbuf.get_width(), pixbuf.get_height()
    channels, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
    data = pixbuf.read_pixel_bytes().get_data()
    rgba = bytearray()
    for y in range(height):
        for x in range(width):
            at = y * stride + x * channels
            rgba += data[at:at + 3] + (data[at + 3:at + 4] if channels == 4 else b"\xff")
    return (width, height), bytes(rgba)


READERS = {"pillow": read_with_pillow, "gdk-pixbuf": read_with_gdk_pixbuf}


def differences(got, expected, side):
    for index in range(side * side):
        a, b = got[4 * index:4 * index + 4], expected[4 * index:4 * index + 4]
        if a != b:
            yield index % side, index // side, tuple(a), tuple(b)


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in READERS:
        sys.exit(__doc__)
    reader, icon, expected_path, side = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    try:
        size, got = READERS[reader](icon)
    except ImportError as missing:
        print(f"{reader} is not installed: {missing}")
        sys.exit(3)
    if size != (side, side):
        print(f"{reader} reads a {size[0]} x {size[1]} picture, not {side} x {side}")
        sys.exit(1)
    with open(expected_path, "rb") as f:
        expected = f.read()
    wrong = list(differences(got, expected, side))
    if wrong:
        print(f"{reader}: {len(wrong)} of {side * side} pixels differ (x, y, read RGBA, expected RGBA):")
        for x, y, a, b in wrong[:10]:
            print(f"  ({x}, {y}): {a} instead of {b}")
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
