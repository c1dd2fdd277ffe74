#!/usr/bin/env python3
"""The frames of an animated WebP as Pillow decodes them, for tests of the program's WebP
writer by a decoder that is not libwebp's animation encoder's own code path.

`webp_frames.py ANIMATION.webp PIXELS` writes every frame's RGBA pixels, composed onto the
canvas, one after the other into PIXELS, and prints `size W H`, `loop N` and a `frame MS` line
for each frame's duration. Exits 77 when Pillow, or its WebP animation support, is missing.
"""
import sys

try:
    from PIL import Image, features
except ImportError:
    sys.exit(77)
if not features.check("webp_anim"):
    sys.exit(77)

with Image.open(sys.argv[1]) as animation, open(sys.argv[2], "wb") as pixels:
    print("size", animation.width, animation.height)
    print("loop", animation.info.get("loop", 0))
    for index in range(animation.n_frames):
        animation.seek(index)
        # Pillow reads a frame's duration as it decodes the frame.
        pixels.write(animation.convert("RGBA").tobytes())
        print("frame", animation.info["duration"])
