#!/usr/bin/env python3
"""The pixels of a PNG file as the program writes them (8-bit RGB, or palette of any depth, not
interlaced), decoded with the standard library alone, so that tests can read a snapshot without
the program's code.

Run as a program, `png_pixels.py IMAGE.png OUTPUT.ppm` writes the pixels as a binary PPM (P6),
the form in which the window's test reads a window back.
"""
import struct
import sys
import zlib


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


def write_ppm(rows, path):
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (len(rows[0]), len(rows)))
        out.write(b"".join(bytes(pixel) for row in rows for pixel in row))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: png_pixels.py IMAGE.png OUTPUT.ppm")
    write_ppm(png_pixels(sys.argv[1]), sys.argv[2])
