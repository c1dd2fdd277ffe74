#!/usr/bin/env bash
# textdeck-make record stopped by Ctrl-C part way, in a shell inside a private tmux server: an
# asciicast of blinking text held for a day is still being written when the key comes. The recording
# ends at once, as the signal ends a program (status 130), its progress line taken off the
# screen and its temporary file off the disk. Every wait polls with a bounded timeout.
#
# usage: record_interrupt_test.sh TEXTDECK-MAKE RECORD-DECK   (exit 77: no tmux, skipped)

set -u

usage="usage: record_interrupt_test.sh TEXTDECK-MAKE RECORD-DECK"
make=${1:?$usage}
record_deck=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/tmux_session.sh
source "$here/tmux_session.sh"

recordings=$dir/recordings
mkdir "$recordings"
"$record_deck" "$recordings/DECK.DAT" || fail "record_deck failed"
q() { printf '%q' "$1"; }
files() { find "$recordings" -mindepth 1 -printf '%P\n' | sort | paste -sd' '; }
temporary_made() { [[ $(files) == *.held.* ]]; }

run "cd $(q "$recordings") && clear"
wait_until "the cleared screen" shows_line '$'
run "$(q "$make") record DECK.DAT -o held.cast --keys Enter --tail 86400s"
wait_until "the progress line" shows "recorded "
wait_until "the temporary file" temporary_made
key C-c
# The shell's prompt again, on a line of its own: the progress line and the ^C echoed after it
# are gone.
wait_until "the end of the recording" shows_line '$'
shows "recorded " && fail "the progress line is still on the screen"
shows "^C" && fail "the echoed ^C is still on the screen"
run 'echo "status $?"'
wait_until "the status" shows_line "status 130"
[[ $(files) == "DECK.DAT" ]] || fail "left behind: $(files)"
echo "all checks hold"
