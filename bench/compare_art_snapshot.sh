#!/usr/bin/env bash
# How fast textdeck-make snapshot pictures art files beside ansilove, the ANSI-to-PNG converter
# art galleries use: the same generated files of mixed formats (ANSI, binary text 160 columns
# wide, XBin with its own palette and font, ArtWorx, iCE Draw, as bench/art_snapshot_bench.cpp
# makes them), timed with hyperfine. ansilove takes one file a run, so it runs once a file;
# textdeck-make does so too, and then takes them all at once, on core 0 alone and on every core.
# Prints files and megabytes a second for each. ansilove and hyperfine are not textdeck's
# dependencies: without them the script says so and does nothing.
#
# usage: compare_art_snapshot.sh TEXTDECK-MAKE [FILES]   (FILES: how many to make, 300 by default)

set -eu

usage="usage: compare_art_snapshot.sh TEXTDECK-MAKE [FILES]"
make=${1:?$usage}
count=${2:-300}
for tool in ansilove hyperfine taskset python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: nothing compared (apt-get install ansilove hyperfine)"
        exit 0
    fi
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/art" "$dir/ansilove" "$dir/textdeck"

python3 - "$dir/art" "$count" <<'EOF'
import struct, sys

directory, count = sys.argv[1], int(sys.argv[2])
lines = 50

def character(n): return 0xB0 + n % 0x30
def attribute(n): return (n * 37 + n // 7) & 0xFF
def cells(count, seed): return bytes(b for n in range(count) for b in (character(n + seed), attribute(n + seed)))

def sauce(data_type, file_type, width=0, height=0):
    record = b"SAUCE00" + b" " * (35 + 20 + 20 + 8) + struct.pack("<IBBHHHHBB", 0, data_type, file_type, width,
                                                                  height, 0, 0, 0, 0) + bytes(22)
    return b"\x1a" + record

def ansi(seed):
    out = bytearray()
    for line in range(lines):
        for column in range(80):
            a = attribute(line * 80 + column + seed)
            if column % 4 == 0:
                out += b"\x1b[%d;%d;%dm" % ((a >> 3) & 1, 30 + (a & 7), 40 + ((a >> 4) & 7))
            out.append(character(line * 80 + column + seed))
        out += b"\r\n"
    return bytes(out)

def wide_binary(seed): return cells(160 * lines, seed) + sauce(5, 80)

def xbin(seed):
    header = b"XBIN\x1a" + struct.pack("<HHBB", 80, lines, 16, 0x0B)
    palette = bytes((n * 5 + seed) % 64 for n in range(48))
    font = bytes((n * 13) & 0xFF for n in range(256 * 16))
    return header + palette + font + cells(80 * lines, seed)

def artworx(seed): return b"\x01" + bytes((n + seed) % 64 for n in range(192 + 4096)) + cells(80 * lines, seed)

def icedraw(seed):
    header = b"\x041.4" + struct.pack("<HHHH", 0, 0, 79, lines - 1)
    return header + cells(80 * lines, seed) + bytes((n + seed) % 64 for n in range(4096 + 48))

formats = [("ans", ansi), ("bin", wide_binary), ("xb", xbin), ("adf", artworx), ("idf", icedraw)]
for n in range(count):
    extension, make = formats[n % len(formats)]
    with open(f"{directory}/ART{n}.{extension}", "wb") as file:
        file.write(make(n))
EOF

files=$(find "$dir/art" -type f | wc -l)
bytes=$(du -cb "$dir"/art/* | tail -n 1 | cut -f 1)
echo "$files files, $bytes bytes, on $(nproc) cores"

# ansilove_one_by_one: as galleries run it, a run a file; textdeck-make's too, for the cost of a
# start beside that of a picture.
ansilove_one_by_one="for f in $dir/art/*; do ansilove -q -o $dir/ansilove/\${f##*/}.png \$f >/dev/null || exit 1; done"
textdeck_one_by_one="for f in $dir/art/*; do $make snapshot \$f -o $dir/textdeck/\${f##*/}.png || exit 1; done"
clear_out="rm -rf $dir/textdeck && mkdir $dir/textdeck"
# One --prepare a command, in the commands' order.
hyperfine --style basic --warmup 1 --runs 5 --export-json "$dir/times.json" \
    --prepare "rm -f $dir/ansilove/*" --command-name "ansilove, a run a file, core 0" \
    "taskset -c 0 sh -c '$ansilove_one_by_one'" \
    --prepare "$clear_out" --command-name "textdeck-make snapshot, a run a file, core 0" \
    "taskset -c 0 sh -c '$textdeck_one_by_one'" \
    --prepare "$clear_out" --command-name "textdeck-make snapshot, core 0" \
    "taskset -c 0 $make snapshot $dir/art/* -o $dir/textdeck/" \
    --prepare "$clear_out" --command-name "textdeck-make snapshot, every core" \
    "$make snapshot $dir/art/* -o $dir/textdeck/"

python3 - "$dir/times.json" "$files" "$bytes" <<'EOF'
import json, sys

results = json.load(open(sys.argv[1]))["results"]
files, megabytes = int(sys.argv[2]), int(sys.argv[3]) / 1e6
for result in results:
    mean = result["mean"]
    print(f"{result['command']:<46} {mean:8.3f} s  {files / mean:9.1f} files/s  {megabytes / mean:8.2f} MB/s")
EOF
