#!/usr/bin/env python3
"""textdeck-make record's GIF, checked frame by frame with a decoder of its own (Pillow).

Makes record's test presentation with the record_deck program, records a GIF of a walk through
it, and checks that:
- the frames last what the virtual clock says, each at least 2 hundredths, all of them the
  recording's length exactly;
- the picture on view just before each key, and at the end, is pixel for pixel the picture
  textdeck-make snapshot takes after the keys before it;
- it plays again and again, or once with --once, and carries its title in a comment;
- a still screen held for longer than a GIF delay holds still lasts exactly as long;
- an auto-scroll shows its lines 40 ms (and the wait for a retrace) apart, and a fade's 64 steps
  of a retrace and 4 ms go by in 2 or 3 hundredths each, to black in the time the steps take.

Usage: record_gif_check.py TEXTDECK_MAKE RECORD_DECK. Exit status 0 when all hold, 1 otherwise,
77 without Pillow.
"""
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:
    print("Pillow (Debian: python3-pil) is not installed")
    sys.exit(77)

# The script, and each key's moment in ms: the pace is 1 s.
SCRIPT = "Down Enter 3s Esc"
KEYS = [("Down", 1000), ("Enter", 2000), ("Esc", 5000)]
LENGTH_MS = 8000
RETRACE_MS = 1000 / 70


def frames_of(path):
    """(start ms, duration ms, RGB bytes) of each frame, drawn over the ones before it."""
    image = Image.open(path)
    frames = []
    start = 0
    for n in range(image.n_frames):
        image.seek(n)
        duration = image.info["duration"]
        frames.append((start, duration, image.convert("RGB").tobytes()))
        start += duration
    return frames


def shown_at(frames, at_ms):
    for start, duration, pixels in frames:
        if start <= at_ms < start + duration:
            return pixels
    raise AssertionError(f"no frame at {at_ms} ms")


def snapshot(make, deck, keys, directory):
    output = os.path.join(directory, f"snapshot{len(keys)}.png")
    subprocess.run([make, "snapshot", deck, "--keys", " ".join(keys), "-o", output], check=True)
    return Image.open(output).convert("RGB").tobytes()


def main():
    make, record_deck = sys.argv[1], sys.argv[2]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory() as directory:
        deck = os.path.join(directory, "DECK.DAT")
        subprocess.run([record_deck, deck], check=True)
        gif = os.path.join(directory, "tour.gif")
        subprocess.run([make, "record", deck, "-o", gif, "--keys", SCRIPT, "--tail", "10s", "--length",
                        f"{LENGTH_MS}ms", "--title", "A tour"], check=True)
        frames = frames_of(gif)
        info = Image.open(gif).info
        check(info.get("loop") == 0, f"the GIF does not play again and again: {info}")
        check(info.get("comment") == b"A tour", f"the GIF's comment is {info.get('comment')}")
        once = os.path.join(directory, "once.gif")
        subprocess.run([make, "record", deck, "-o", once, "--length", "1s", "--once"], check=True)
        check("loop" not in Image.open(once).info, "--once still plays again and again")
        # A still screen held longer than one GIF delay holds (655.35 s) takes frames that change
        # nothing for the rest.
        still = os.path.join(directory, "still.gif")
        subprocess.run([make, "record", deck, "-o", still, "--tail", "700s"], check=True)
        held = frames_of(still)
        check(sum(d for _, d, _ in held) == 700000 and max(d for _, d, _ in held) <= 655350,
              f"a held screen of 700 s lasts {[d for _, d, _ in held]} ms")
        check(all(pixels == held[0][2] for _, _, pixels in held), "a held screen changes")

        durations = [duration for _, duration, _ in frames]
        check(sum(durations) == LENGTH_MS, f"the frames last {sum(durations)} ms, not {LENGTH_MS}")
        check(all(d >= 20 and d % 10 == 0 for d in durations), f"a delay under 2 hundredths: {durations}")

        # Just before each key, and at the end: what snapshot shows after the keys before.
        names = [name for name, _ in KEYS]
        moments = [at for _, at in KEYS] + [LENGTH_MS]
        for pressed, at in enumerate(moments):
            expected = snapshot(make, deck, names[:pressed], directory)
            check(shown_at(frames, at - 30) == expected,
                  f"at {at - 30} ms the GIF shows another picture than snapshot after {names[:pressed]}")

        # The auto-scroll, from Enter until the screen stands still.
        scroll = [start for start, _, _ in frames if 2000 < start < 4500]
        gaps = [b - a for a, b in zip(scroll, scroll[1:])]
        check(len(scroll) >= 35, f"the auto-scroll shows {len(scroll)} lines")
        check(all(40 <= gap <= 60 for gap in gaps), f"the auto-scroll's lines come {gaps} ms apart")

        # The fade after Esc, down to black.
        black = bytes(len(frames[0][2]))
        fade = [(start, duration, pixels) for start, duration, pixels in frames if 5000 <= start < 6500]
        ends_black = [start for start, _, pixels in fade if pixels == black]
        check(bool(ends_black), "the fade never reaches black")
        if ends_black:
            steps = [(start, duration) for start, duration, _ in fade if start < ends_black[0]]
            check(all(duration in (20, 30) for _, duration in steps[1:]), f"fade steps of {steps} ms")
            took = ends_black[0] - 5000
            expected = 63 * RETRACE_MS
            check(abs(took - expected) <= 2 * RETRACE_MS, f"the fade takes {took} ms, not about {expected:.0f}")
            check(len(steps) >= 25, f"the fade shows {len(steps)} steps")

    for failure in failures:
        print(failure)
    print(f"{len(frames)} frames; {'failed' if failures else 'all checks hold'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
