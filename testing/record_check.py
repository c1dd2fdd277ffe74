#!/usr/bin/env python3
"""textdeck-make record's recordings, checked frame by frame with decoders of their own: Pillow
for GIF and WebP, FFmpeg's ffprobe and ffmpeg for MP4 and WebM.

Makes record's test presentation with the record_deck program, records a walk through it, and
checks, for every format, that the picture on view just before each key, and at the end, is the
picture textdeck-make snapshot takes after the keys before it: pixel for pixel in a GIF or a
(lossless) WebP, within a small mean error in a video, and nearer to it than to the others.

GIF and WebP: the frames last what the virtual clock says, all of them the recording's length
exactly (a GIF's delays in hundredths, each at least 2; a WebP's in milliseconds), also when the
length cuts a fade short; a key's frame starts at its moment; they play again and again, or once
with --once; an auto-scroll shows its lines 40 ms (and the wait for a retrace) apart, and a fade's
64 steps of a retrace and 4 ms go to black in the time the steps take, a WebP's each on its
retrace to the millisecond. A GIF carries its title in a comment, and a still screen held longer
than its longest delay lasts exactly as long; a WebP of a still screen is a still picture.

MP4 and WebM: H.264 or VP9 in yuv420p, as many frames as the length at the frame rate (70, or
--fps), lasting the length, of the picture's size (larger with --scale, taller with --aspect).

Usage: record_check.py FORMAT TEXTDECK_MAKE RECORD_DECK, FORMAT gif, webp, mp4 or webm. Exit
status 0 when all hold, 1 otherwise, 77 without the decoder (Pillow with WebP animation, or
ffprobe and ffmpeg).
"""
import os
import shutil
import subprocess
import sys
import tempfile

# The script, and each key's moment in ms: the pace is 1 s.
SCRIPT = "Down Enter 3s Esc"
KEYS = [("Down", 1000), ("Enter", 2000), ("Esc", 5000)]
LENGTH_MS = 8000
RETRACE_MS = 1000 / 70
WIDTH, HEIGHT = 720, 400
# A video frame's mean absolute difference from snapshot's picture, of 255 a channel.
VIDEO_ERROR_BOUND = 1.0


class Check:
    def __init__(self, make, record_deck, directory, rgb_of_png):
        self.make = make
        self.rgb_of_png = rgb_of_png
        self.directory = directory
        self.deck = os.path.join(directory, "DECK.DAT")
        self.failures = []
        subprocess.run([record_deck, self.deck], check=True)

    def __call__(self, condition, message):
        if not condition:
            self.failures.append(message)

    def record(self, name, *options):
        output = os.path.join(self.directory, name)
        subprocess.run([self.make, "record", self.deck, "-o", output, *options], check=True)
        return output

    def record_tour(self, extension, *options, name="tour", length_ms=LENGTH_MS):
        return self.record(f"{name}.{extension}", "--keys", SCRIPT, "--tail", "10s", "--length", f"{length_ms}ms",
                           *options)

    def snapshot(self, keys):
        """snapshot's RGB bytes after the keys."""
        output = os.path.join(self.directory, f"snapshot{len(keys)}.png")
        subprocess.run([self.make, "snapshot", self.deck, "--keys", " ".join(keys), "-o", output], check=True)
        return self.rgb_of_png(output)

    def expected_pictures(self):
        """(moment ms, keys pressed before it, snapshot's picture): just before each key, and at the end."""
        names = [name for name, _ in KEYS]
        moments = [at for _, at in KEYS] + [LENGTH_MS]
        return [(at - 30, names[:pressed], self.snapshot(names[:pressed])) for pressed, at in enumerate(moments)]


# --- GIF and WebP, through Pillow --------------------------------------------------------------

def animation_frames(path):
    """(start ms, duration ms, RGB bytes) of each frame, drawn over the ones before it."""
    from PIL import Image
    frames = []
    start = 0
    with Image.open(path) as image:
        for n in range(image.n_frames):
            image.seek(n)
            # Pillow reads a WebP frame's duration as it decodes the frame.
            pixels = image.convert("RGB").tobytes()
            duration = image.info["duration"]
            frames.append((start, duration, pixels))
            start += duration
    return frames


def pillow_rgb(path):
    from PIL import Image
    with Image.open(path) as image:
        return image.convert("RGB").tobytes()


def animation_info(path):
    from PIL import Image
    with Image.open(path) as image:
        return dict(image.info)


def shown_at(frames, at_ms):
    for start, duration, pixels in frames:
        if start <= at_ms < start + duration:
            return pixels
    raise AssertionError(f"no frame at {at_ms} ms")


def on_retrace(ms):
    """Whether a time in whole ms is a retrace's, rounded to the ms."""
    return abs(ms - round(ms / RETRACE_MS) * RETRACE_MS) <= 0.5 + 1e-9


def check_animation(check, extension):
    gif = extension == "gif"
    tour = check.record_tour(extension, "--title", "A tour")
    frames = animation_frames(tour)
    info = animation_info(tour)
    check(info.get("loop") == 0, f"the animation does not play again and again: {info}")
    if gif:
        check(info.get("comment") == b"A tour", f"the GIF's comment is {info.get('comment')}")
    once = check.record("once." + extension, "--length", "1s", "--once")
    # Pillow reads a GIF without a loop extension as one without "loop", a WebP's as loop 1.
    once_loop = animation_info(once).get("loop")
    check(once_loop is None if gif else once_loop == 1, f"--once still plays again and again: loop {once_loop}")
    still = animation_frames(check.record("still." + extension, "--tail", "700s"))
    if gif:
        # A still screen held longer than one delay holds (655.35 s) takes frames that change
        # nothing for the rest.
        check(sum(d for _, d, _ in still) == 700000 and max(d for _, d, _ in still) <= 655350,
              f"a held screen of 700 s lasts {[d for _, d, _ in still]} ms")
        check(all(pixels == still[0][2] for _, _, pixels in still), "a held screen changes")
    else:
        # libwebp writes an animation of one frame as a still picture.
        check(len(still) == 1, f"a held screen is {len(still)} frames")

    durations = [duration for _, duration, _ in frames]
    check(sum(durations) == LENGTH_MS, f"the frames last {sum(durations)} ms, not {LENGTH_MS}")
    if gif:
        check(all(d >= 20 and d % 10 == 0 for d in durations), f"a delay under 2 hundredths: {durations}")
    else:
        check(all(d > 0 for d in durations), f"a frame of no time: {durations}")
    # Down and Enter change the screen at their own moments, on a retrace each.
    starts = [start for start, _, _ in frames]
    check(all(at in starts for _, at in KEYS[:2]), f"no frame starts at a key's moment: {starts[:5]}")

    # Cut short in the fade, its last step shown for under 2 hundredths, the recording lasts its
    # length; a WebP ends on that step.
    cut = animation_frames(check.record_tour(extension, name="cut", length_ms=5300))
    check(sum(d for _, d, _ in cut) == 5300, f"a recording of 5.3 s lasts {sum(d for _, d, _ in cut)} ms")
    if not gif:
        check(cut[-1][2] == shown_at(frames, 5299), "a recording cut short ends on another picture")

    for at, keys, expected in check.expected_pictures():
        check(shown_at(frames, at) == expected, f"at {at} ms the animation shows another picture than snapshot "
                                                f"after {keys}")

    # The auto-scroll, from Enter until the screen stands still.
    scroll = [start for start, _, _ in frames if 2000 < start < 4500]
    gaps = [b - a for a, b in zip(scroll, scroll[1:])]
    check(len(scroll) >= 35, f"the auto-scroll shows {len(scroll)} lines")
    if gif:
        check(all(40 <= gap <= 60 for gap in gaps), f"the auto-scroll's lines come {gaps} ms apart")
    else:
        # 40 ms from a retrace is the third retrace after it.
        check(all(on_retrace(start) for start in scroll) and all(abs(gap - 3 * RETRACE_MS) < 1 for gap in gaps),
              f"the auto-scroll's lines start at {scroll} ms")

    # The fade after Esc, down to black.
    black = bytes(len(frames[0][2]))
    fade = [(start, duration, pixels) for start, duration, pixels in frames if 5000 <= start < 6500]
    ends_black = [start for start, _, pixels in fade if pixels == black]
    check(bool(ends_black), "the fade never reaches black")
    if ends_black:
        steps = [(start, duration) for start, duration, _ in fade if start < ends_black[0]]
        took = ends_black[0] - 5000
        expected = 63 * RETRACE_MS
        if gif:
            check(all(duration in (20, 30) for _, duration in steps[1:]), f"fade steps of {steps} ms")
            check(abs(took - expected) <= 2 * RETRACE_MS, f"the fade takes {took} ms, not about {expected:.0f}")
            check(len(steps) >= 25, f"the fade shows {len(steps)} steps")
        else:
            # A step a retrace, the first two retraces after the key, each frame starting on its
            # retrace to the ms; the 63rd step's colours all round to black (the 64th repeats it).
            check(steps[0][0] == round(5000 + 2 * RETRACE_MS), f"the fade starts at {steps[0][0]} ms")
            check(all(on_retrace(start) and abs(duration - RETRACE_MS) < 1 for start, duration in steps),
                  f"fade steps of {steps} ms")
            check(len(steps) == 62, f"the fade shows {len(steps)} steps before black, not 62")
            check(on_retrace(ends_black[0]) and abs(took - 64 * RETRACE_MS) < 1,
                  f"the fade is black {took} ms after the key, not {64 * RETRACE_MS:.1f}")
    return len(frames)


# --- MP4 and WebM, through FFmpeg's programs ----------------------------------------------------

def video_stream(path):
    """The first video stream's ffprobe fields, its frames counted, and the container's duration."""
    output = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                             "stream=codec_name,pix_fmt,width,height,nb_read_frames,avg_frame_rate:format=duration",
                             "-of", "default=noprint_wrappers=1", path],
                            check=True, capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in output.splitlines() if "=" in line)


def ffmpeg_rgb(path, at_ms=0):
    """The RGB bytes of the picture, or of the video's frame on view at the moment."""
    return subprocess.run(["ffmpeg", "-v", "error", "-ss", f"{at_ms / 1000:.3f}", "-i", path, "-frames:v", "1",
                           "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], check=True, capture_output=True).stdout


def mean_error(a, b):
    if len(a) != len(b):
        return float("inf")
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def check_video(check, extension):
    codec = "h264" if extension == "mp4" else "vp9"

    def check_stream(path, what, width, height, fps, length_ms):
        stream = video_stream(path)
        frames = length_ms * fps // 1000
        check(stream.get("codec_name") == codec, f"{what}: the codec is {stream.get('codec_name')}, not {codec}")
        check(stream.get("pix_fmt") == "yuv420p", f"{what}: the pixel format is {stream.get('pix_fmt')}")
        check((stream.get("width"), stream.get("height")) == (str(width), str(height)),
              f"{what}: {stream.get('width')} x {stream.get('height')} pixels, not {width} x {height}")
        check(stream.get("avg_frame_rate") == f"{fps}/1", f"{what}: {stream.get('avg_frame_rate')} frames a second")
        check(stream.get("nb_read_frames") == str(frames), f"{what}: {stream.get('nb_read_frames')} frames, not {frames}")
        duration = float(stream.get("duration", "nan"))
        check(abs(duration - length_ms / 1000) < 1 / fps, f"{what}: lasts {duration} s, not {length_ms / 1000}")

    tour = check.record_tour(extension)
    check_stream(tour, "the tour", WIDTH, HEIGHT, 70, LENGTH_MS)
    check_stream(check.record("fps." + extension, "--length", "2s", "--fps", "30"), "--fps 30", WIDTH, HEIGHT, 30,
                 2000)
    check_stream(check.record("scaled." + extension, "--length", "500ms", "--scale", "2"), "--scale 2", 2 * WIDTH,
                 2 * HEIGHT, 70, 500)
    check_stream(check.record("aspect." + extension, "--length", "500ms", "--aspect"), "--aspect", WIDTH,
                 HEIGHT * 27 // 20, 70, 500)

    expected = check.expected_pictures()
    for at, keys, picture in expected:
        frame = ffmpeg_rgb(tour, at)
        error = mean_error(frame, picture)
        check(error < VIDEO_ERROR_BOUND, f"at {at} ms the video differs from snapshot after {keys} by {error:.2f}")
        others = [mean_error(frame, other) for _, other_keys, other in expected if other_keys != keys and
                  other != picture]
        check(all(error < other for other in others),
              f"at {at} ms the video is nearer another picture than snapshot's after {keys}: {error:.2f}, {others}")
    return int(video_stream(tour).get("nb_read_frames", 0))


def main():
    extension, make, record_deck = sys.argv[1:4]
    animation = extension in ("gif", "webp")
    if animation:
        try:
            from PIL import features
        except ImportError:
            print("Pillow (Debian: python3-pil) is not installed")
            return 77
        if extension == "webp" and not features.check("webp_anim"):
            print("this Pillow reads no animated WebP")
            return 77
    elif not (shutil.which("ffprobe") and shutil.which("ffmpeg")):
        print("ffprobe and ffmpeg (Debian: ffmpeg) are not installed")
        return 77

    with tempfile.TemporaryDirectory() as directory:
        check = Check(make, record_deck, directory, pillow_rgb if animation else ffmpeg_rgb)
        frames = check_animation(check, extension) if animation else check_video(check, extension)
    for failure in check.failures:
        print(failure)
    print(f"{frames} frames; {'failed' if check.failures else 'all checks hold'}")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
