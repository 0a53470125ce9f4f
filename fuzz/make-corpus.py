#!/usr/bin/env python3
"""Writes the fuzzer's seed bitmaps into fuzz/corpus/.

Each seed is a tiny, valid Windows bitmap that takes a different road through
the reader: every bit depth, the 12-byte core header, bit-field masks behind a
40-byte header and inside a 108-byte one, RLE8 and RLE4 with runs, absolute
runs, deltas and end-of-line codes, top-down rows and pixel data cut short.
The output is the same on every run (no randomness, no dates), so the
committed files always match this script.

Usage: fuzz/make-corpus.py [OUTPUT_DIR]   (default: fuzz/corpus beside this script)
       fuzz/make-corpus.py --whole-over-1gib PATH   (the whole 1.06 GiB bitmap, sparse)
"""

import os
import struct
import sys

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3


def file_header(total_size, pixel_offset):
    return b"BM" + struct.pack("<IHHI", total_size, 0, 0, pixel_offset)


def info_header(width, height, bit_count, compression=BI_RGB, size_image=0, colours_used=0, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bit_count, compression,
                         size_image, 2835, 2835, colours_used, 0)
    return header + bytes(size - 40)


def core_header(width, height, bit_count):
    return struct.pack("<IHHHH", 12, width, height, 1, bit_count)


def palette(count, entry_size=4):
    """A deterministic colour table: a spread of hues, entry 0 black."""
    entries = b""
    for i in range(count):
        blue, green, red = (i * 37) % 256, (i * 91 + 11) % 256, (i * 53 + 200) % 256
        if i == 0:
            blue = green = red = 0
        entries += bytes((blue, green, red)) + (b"\0" if entry_size == 4 else b"")
    return entries


def row_size(width, bit_count):
    return ((width * bit_count + 31) // 32) * 4


def pack_row(indexes, bit_count):
    """Packs one row of palette indexes (or raw pixel bytes for > 8 bits) with padding."""
    out = bytearray()
    if bit_count <= 8:
        per_byte = 8 // bit_count
        for start in range(0, len(indexes), per_byte):
            value = 0
            for k in range(per_byte):
                index = indexes[start + k] if start + k < len(indexes) else 0
                value |= index << (8 - bit_count * (k + 1))
            out.append(value)
        width = len(indexes)
    else:
        out += b"".join(indexes)
        width = len(indexes)
    out += bytes(row_size(width, bit_count) - len(out))
    return bytes(out)


def bitmap(header, extra, pixels):
    """File header + header + masks/colour table + pixel bytes."""
    offset = 14 + len(header) + len(extra)
    return file_header(offset + len(pixels), offset) + header + extra + pixels


def paletted(width, height, bit_count, colours, index_of):
    rows = [pack_row([index_of(x, y) for x in range(width)], bit_count) for y in range(height)]
    header = info_header(width, height, bit_count, colours_used=colours if colours < 2 ** bit_count else 0)
    return bitmap(header, palette(colours), b"".join(rows))


def pal1():
    return paletted(9, 3, 1, 2, lambda x, y: (x + y) % 2)


def pal4():
    return paletted(5, 3, 4, 6, lambda x, y: (x * 2 + y) % 7)  # index 6 lies beyond the table


def pal8():
    return paletted(7, 4, 8, 16, lambda x, y: (x * 3 + y * 5) % 18)  # 16, 17 beyond the table


def rgb16():
    def pixel(x, y):
        return struct.pack("<H", (x * 9 << 10) | (y * 11 << 5) | (x + y) * 3 | (0x8000 if x == 1 else 0))
    rows = [pack_row([pixel(x, y) for x in range(3)], 16) for y in range(3)]
    return bitmap(info_header(3, 3, 16), b"", b"".join(rows))


def rgb24(height=3):
    def pixel(x, y):
        return bytes((x * 50, y * 80, 255 - x * 40))
    rows = [pack_row([pixel(x, y) for x in range(5)], 24) for y in range(abs(height))]
    return bitmap(info_header(5, height, 24), b"", b"".join(rows))


def rgb24_topdown():
    return rgb24(height=-3)


def rgb32():
    def pixel(x, y):
        return bytes((x * 70, y * 90, 30, 0x55))  # fourth byte set: must be ignored
    rows = [pack_row([pixel(x, y) for x in range(3)], 32) for y in range(2)]
    return bitmap(info_header(3, 2, 32), b"", b"".join(rows))


def core_pal4():
    rows = [pack_row([(x + 3 * y) % 16 for x in range(6)], 4) for y in range(2)]
    return bitmap(core_header(6, 2, 4), palette(16, entry_size=3), b"".join(rows))


def bitfields16_565():
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)

    def pixel(x, y):
        return struct.pack("<H", (x * 7 << 11) | (y * 20 << 5) | (x * 5 + y))
    rows = [pack_row([pixel(x, y) for x in range(4)], 16) for y in range(3)]
    return bitmap(info_header(4, 3, 16, BI_BITFIELDS), masks, b"".join(rows))


def bitfields32_v4():
    header = bytearray(info_header(3, 2, 32, BI_BITFIELDS, size=108))
    # Red, green, blue and alpha masks inside the longer header, channels in an unusual order.
    header[40:56] = struct.pack("<IIII", 0x0000FF00, 0xFF000000, 0x000000FF, 0x00FF0000)

    def pixel(x, y):
        return struct.pack("<I", (x * 60 << 8) | (y * 120 << 24) | (x * 20 + 7) | 0x00AA0000)
    rows = [pack_row([pixel(x, y) for x in range(3)], 32) for y in range(2)]
    return bitmap(bytes(header), b"", b"".join(rows))


def rle(bit_count, codes, width=8, height=6, colours=16):
    compression = BI_RLE8 if bit_count == 8 else BI_RLE4
    header = info_header(width, height, bit_count, compression, size_image=len(codes), colours_used=colours)
    return bitmap(header, palette(colours), codes)


def rle8():
    codes = bytes([
        3, 1, 0, 3, 2, 3, 4, 0,       # row 0: three 1s, absolute 2 3 4 (padded to a word)
        0, 0,                         # end of line: the rest of row 0 is skipped
        8, 5,                         # row 1: a full row of 5s
        0, 0,
        0, 2, 2, 1,                   # delta: two columns right, one row up (row 2 skipped)
        2, 7, 0, 0,                   # row 3 from column 2: two 7s, end of line
        12, 9,                        # row 4: a run longer than the row (the surplus is dropped)
        0, 0,
        0, 4, 1, 2, 3, 20,            # row 5: absolute of four, index 20 beyond the table
        0, 0,                         # end of line past the last row
        0, 1,                         # end of bitmap
    ])
    return rle(8, codes)


def rle4():
    codes = bytes([
        5, 0x12,                      # row 0: 1 2 1 2 1
        0, 3, 0x34, 0x50,             # absolute of three nibbles 3 4 5 (two bytes, a whole word)
        0, 0,
        8, 0x6F,                      # row 1: 6 F alternating (F beyond the 12-entry table)
        0, 0,
        0, 2, 3, 1,                   # delta: three columns right, one row up (row 2 skipped)
        3, 0x77,                      # row 3 from column 3
        0, 0,
        0, 5, 0x12, 0x34, 0x50, 0,    # row 4: absolute of five nibbles, padded to a word
        0, 0,
        0, 2, 0, 1,                   # delta: straight up from row 5 to row 6, past the last row
        1, 0xAB,                      # a run of one outside the picture: dropped
        0, 1,                         # end of bitmap
    ])
    return rle(4, codes, colours=12)


def truncated_pal8():
    whole = paletted(6, 5, 8, 4, lambda x, y: (x + y) % 4)
    return whole[:-11]  # the file ends inside the pixel data: the missing bytes stay 0


def wide_pal1():
    # A picture of 536,870,921 x 3 one-bit pixels in 80 bytes: the file ends
    # in the first row. Shrinking it across must stay fast and small.
    header = info_header(536870921, 3, 1)
    table = bytes((0x25, 0x66, 0xFD, 0, 0x55, 0, 1, 0))
    pixels = bytes((0xAA, 0x80, 0, 0, 0x55, 0, 0, 0))
    return file_header(14 + len(header) + len(table) + len(pixels), 14 + len(header) + len(table)) + header + table + pixels


def tall_pal1():
    # A picture one pixel wide and 268,435,456 rows high (top row first) in
    # 71 bytes. Shrinking it down must read each stored byte once.
    header = info_header(1, -(1 << 28), 1)
    table = bytes((0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0))
    pixels = bytes((0x80,))
    return file_header(14 + len(header) + len(table) + len(pixels), 14 + len(header) + len(table)) + header + table + pixels


def over_1gib_rgb24_head():
    # A picture of 20,000 x 19,000 at 24 bits: 1.06 GiB of pixels, the
    # bottom row red. The seed holds its headers and its first two pixels;
    # whole_over_1gib_rgb24 writes all of it, the rest zeros, as a sparse file.
    return bitmap(info_header(20000, 19000, 24), b"", bytes((0, 0, 255, 0, 0, 255)))


def write_whole_over_1gib_rgb24(path):
    head = over_1gib_rgb24_head()
    offset = head.find(bytes((0, 0, 255)), 54)
    with open(path, "wb") as f:
        f.write(head[:offset] + bytes((0, 0, 255)) * 20000)
        f.truncate(offset + row_size(20000, 24) * 19000)


SEEDS = {
    "pal1.bmp": pal1,
    "pal4-short-table.bmp": pal4,
    "pal8-short-table.bmp": pal8,
    "rgb16-555.bmp": rgb16,
    "rgb24.bmp": rgb24,
    "rgb24-topdown.bmp": rgb24_topdown,
    "rgb32.bmp": rgb32,
    "core-pal4.bmp": core_pal4,
    "bitfields16-565.bmp": bitfields16_565,
    "bitfields32-v4.bmp": bitfields32_v4,
    "rle8.bmp": rle8,
    "rle4.bmp": rle4,
    "pal8-truncated.bmp": truncated_pal8,
    "pal1-wide-truncated.bmp": wide_pal1,
    "pal1-tall-truncated.bmp": tall_pal1,
    "rgb24-over-1gib-truncated.bmp": over_1gib_rgb24_head,
}


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--whole-over-1gib":
        write_whole_over_1gib_rgb24(sys.argv[2])
        return
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SEEDS.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
