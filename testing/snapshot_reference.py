#!/usr/bin/env python3
"""A second computation of a text-mode snapshot, to check textdeck-make snapshot against.

Given the PSF font, the display state (4,000 bytes of text page, 768 bytes of DAC, then one
byte each: bright background, cursor column, cursor row, cursor start, cursor end) and the PNG
the snapshot wrote, draws the page here, at frame 0, and compares the two pixel for pixel.
Only the standard library is used, and none of the program's code. The cursor must be hidden:
the screens this checks hide it.

Exit status 0 when the pictures are the same, 1 with the differences otherwise.
"""
import gzip
import struct
import sys

from png_pixels import png_pixels

PALETTE_REGISTERS = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]


def glyphs_of(path):
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        height, start = data[3], 4
    elif data[:4] == b"\x72\xb5\x4a\x86":
        start, _, _, _, height, width = struct.unpack("<6I", data[8:32])
        assert width == 8
    else:
        sys.exit("not a PSF font: " + path)
    assert height == 16
    return [data[start + 16 * code:start + 16 * code + 16] for code in range(256)]


def expected_pixels(glyphs, state):
    page, dac = state[:4000], state[4000:4768]
    bright, _, _, cursor_start, _ = state[4768:4773]
    assert cursor_start & 0x20, "the cursor is shown; this check draws none"
    colours = []
    for register in PALETTE_REGISTERS:
        colours.append(tuple(int((dac[register * 3 + i] & 63) * 255 / 63 + 0.5) for i in range(3)))
    rows = []
    for y in range(400):
        row = []
        for column in range(80):
            character, attribute = page[(y // 16 * 80 + column) * 2:(y // 16 * 80 + column) * 2 + 2]
            foreground = colours[attribute & 15]
            background = colours[(attribute >> 4) & (15 if bright else 7)]
            bits = glyphs[character][y % 16]  # frame 0: blinking cells show their glyph
            ninth = bits & 1 if 0xC0 <= character <= 0xDF else 0
            for x in range(9):
                lit = (bits >> (7 - x)) & 1 if x < 8 else ninth
                row.append(foreground if lit else background)
        rows.append(row)
    return rows


def main():
    font, state_path, png = sys.argv[1:4]
    expected = expected_pixels(glyphs_of(font), open(state_path, "rb").read())
    actual = png_pixels(png)
    if len(actual) != 400 or any(len(row) != 720 for row in actual):
        sys.exit("the snapshot is not 720 x 400")
    wrong = [(x, y) for y in range(400) for x in range(720) if actual[y][x] != expected[y][x]]
    if wrong:
        x, y = wrong[0]
        sys.exit("%d pixels differ, the first at (%d, %d): %s, not %s" % (len(wrong), x, y, actual[y][x], expected[y][x]))


if __name__ == "__main__":
    main()
