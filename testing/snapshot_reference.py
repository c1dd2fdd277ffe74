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
import zlib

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


def png_pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth == 8 or colour_type == 3) and colour_type in (2, 3) and interlace == 0
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    step = 1 if colour_type == 3 else 3  # bytes a pixel, or 1 for pixels packed in bytes
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8 if colour_type == 3 else width * 3
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            up_left = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - up_left), 2, up_left))[2]
                line[i] = (line[i] + nearest) & 255
        previous = line
        if palette is not None:
            per_byte = 8 // depth
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                       for x in range(width)]
            rows.append([palette[index] for index in indices])
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, stride, 3)])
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
