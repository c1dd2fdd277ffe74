#!/usr/bin/env bash
# The real player in a window: a bound copy of textdeck, and textdeck-make play --window, show the
# presentation that e2e_presentation writes, in a window on a private X server (Xvfb, on a display
# number it picks itself). Keys go in through xdotool; the window must show the picture that
# textdeck-make snapshot writes for the same keys, pixel for pixel, enlarged by the largest whole
# factor that fits the window (x_window reads it back, png_pixels.py reads the snapshot); closing
# the window ends the player with status 143, as SIGTERM would. Every wait polls with a bounded
# timeout.
#
# usage: window_e2e_test.sh TEXTDECK TEXTDECK-MAKE E2E-PRESENTATION PYTHON3 X-WINDOW
#        (exit 77: no Xvfb or no xdotool, skipped)

set -u

usage="usage: window_e2e_test.sh TEXTDECK TEXTDECK-MAKE E2E-PRESENTATION PYTHON3 X-WINDOW DEMO.DAT"
player=${1:?$usage}
make=${2:?$usage}
presentation=${3:?$usage}
python=${4:?$usage}
x_window=${5:?$usage}
demo=${6:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/wait_until.sh
source "$here/wait_until.sh"
# Each look asks the X server (xdotool, x_window): often enough, and not so often that a busy
# server is kept from answering the player.
poll_seconds=0.1

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done

dir=$(mktemp -d)
server=""
running=""
cleanup() {
    [[ -n $running ]] && kill -KILL "$running" 2>/dev/null
    [[ -n $server ]] && kill "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The window is chosen by play's --window and by nothing inherited.
unset TEXTDECK_DISPLAY TEXTDECK_SCALING
# The system's SDL, D-Bus and GL libraries leave allocations behind at exit, which LeakSanitizer
# would report in a sanitized build as the player's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

window=""
fail() {
    echo "FAIL: $*"
    [[ -s $dir/x_window.err ]] && cat "$dir/x_window.err"
    [[ -f $dir/shown.ppm && -f $dir/last_expected ]] && cmp "$dir/shown.ppm" "$(cat "$dir/last_expected")"
    for log in "$dir"/*.err; do
        [[ -s $log ]] && echo "--- $(basename "$log"):" && cat "$log"
    done
    exit 1
}


# Room for the picture twice over: the window first opens at the largest whole factor that fits.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.err" &
server=$!
wait_until "the X server" test -s "$dir/display"
export DISPLAY=:$(head -n 1 "$dir/display")

# start NAME DIRECTORY COMMAND...: runs the command in the background, its output in NAME.out and
# NAME.err; `running` is its process.
start() {
    local name=$1 directory=$2
    shift 2
    (cd "$directory" && exec "$@") >"$dir/$name.out" 2>"$dir/$name.err" &
    running=$!
}
ended() { ! kill -0 "$running" 2>/dev/null; }
# Waits for the running command to end and checks its status.
expect_status() {
    local status
    wait_until "the player to end" ended
    wait "$running"
    status=$?
    running=""
    ((status == $1)) || fail "status $status, not $1"
}

# window_shown NAME: the window titled after the presentation NAME (a regular expression).
window_shown() {
    window=$(xdotool search --onlyvisible --name "^$1 .* textdeck\$" 2>/dev/null | head -n 1)
    [[ -n $window ]]
}
# Asked again until it holds: a focus asked for while the window is still being mapped is lost.
focus_taken() {
    xdotool windowfocus "$window" 2>/dev/null
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]
}
# take_window WHAT NAME: the window of the presentation NAME, focused.
take_window() {
    wait_until "the window ($1), titled after $2" window_shown "$2"
    wait_until "the window's focus ($1)" focus_taken
}

# expect NAME KEY...: the picture the window shows after these keys, as the snapshot of the same
# keys, into NAME.ppm.
# expect NAME KEY...: the snapshot of KALTO.DAT (or of $file where set) after the keys.
expect() {
    local name=$1
    shift
    "$make" snapshot "${file:-$session/KALTO.DAT}" --keys "$*" -o "$dir/$name.png" 2>"$dir/expected.err" ||
        fail "textdeck-make snapshot could not make $name"
    "$python" "$here/png_pixels.py" "$dir/$name.png" "$dir/$name.ppm" 2>"$dir/expected.err" ||
        fail "png_pixels.py could not read $name.png"
}
# The window shows NAME.ppm, pixel for pixel, enlarged.
shows() {
    echo "$dir/$1.ppm" >"$dir/last_expected"
    "$x_window" picture "$window" 720 400 "$dir/shown.ppm" 2>"$dir/x_window.err" &&
        cmp -s "$dir/shown.ppm" "$dir/$1.ppm"
}
shows_no() { ! shows "$1"; }
size_is() { [[ $(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p') == "$1" ]]; }
key() { xdotool key "$1"; }
close_window() { "$x_window" close "$window" || fail "x_window could not close the window"; }

# --- A bound copy: the intro twice over, Enter to the menu, Down, a smaller window, closed ----
session=$dir/session
mkdir "$session"
"$presentation" "$session/KALTO.DAT" || fail "e2e_presentation could not write the presentation"
"$make" bind KALTO.DAT -o "$session/kalto" --player "$player" || fail "textdeck-make bind failed"
expect intro
expect menu Enter
expect sub_menu_item Enter Down

start session "$session" env TEXTDECK_DISPLAY=window ./kalto
take_window "session" "KALTO\.DAT"
size_is 1440x800 || fail "the window is not twice the picture: $(xdotool getwindowgeometry "$window")"
wait_until "the intro in the window" shows intro
key Return
wait_until "the main menu in the window" shows menu
key Down
wait_until "the sub-menu item selected in the window" shows sub_menu_item
xdotool windowsize "$window" 1000 600
wait_until "the window made smaller" size_is 1000x600
wait_until "the picture once over in the smaller window" shows sub_menu_item
close_window
expect_status 143
[[ ! -s $dir/session.err ]] || fail "the player wrote to standard error"

# --- Killed from outside, as a window manager's kill does: the same end as a close --------------
# On the way, Alt+Enter with no window manager: the window itself covers the screen, the picture
# placed for it, and goes back to its place.
start killed "$session" env TEXTDECK_DISPLAY=window ./kalto
take_window "killed" "KALTO\.DAT"
wait_until "the intro in the window to be killed" shows intro
key alt+Return
wait_until "the window over the whole screen" size_is 1600x900
wait_until "the intro on the whole screen" shows intro
key alt+Return
wait_until "the window back to its size" size_is 1440x800
wait_until "the intro in the window again" shows intro
xdotool windowkill "$window"
expect_status 143
[[ ! -s $dir/killed.err ]] || fail "the player killed from outside wrote to standard error"

# --- textdeck-make play --window --------------------------------------------------------------
mkdir "$dir/elsewhere"
start play "$dir/elsewhere" "$make" play --window "$session/KALTO.DAT" --player "$player"
take_window "play" "KALTO\.DAT"
wait_until "the intro in play's window" shows intro
close_window
expect_status 143

# --- textdeck-make show --window: titled after the art, one q leaves ---------------------------
printf '\e[1;44mART\r\n' >"$dir/art.ans"
start show "$dir/elsewhere" "$make" show --window "$dir/art.ans"
take_window "show" "art\.ans"
key q
expect_status 0
[[ -z $(ls -A "$dir/elsewhere") ]] || fail "show --window wrote into the current directory: $(ls -A "$dir/elsewhere")"

# --- The demo in play's window, screen for screen as its snapshots -------------------------
# The main menu is left out: the stars by Showcase are random, drawn anew at each showing.
mkdir "$dir/demo"
cp "$demo" "$dir/demo/DEMO.DAT"
file=$dir/demo/DEMO.DAT
expect demo_intro
expect demo_about Enter Enter
expect demo_reference Enter Enter Esc Down Down Down Enter
expect demo_chart Enter Enter Esc Down Down Down Enter Enter
unset file
start demo "$dir/elsewhere" "$make" play --window "$dir/demo/DEMO.DAT" --player "$player"
take_window "the demo" "DEMO\.DAT"
wait_until "the demo's intro in the window" shows demo_intro
key Return
# The main menu cannot be compared (its stars are random): the second Enter goes once the intro
# has gone.
wait_until "the demo's intro to go" shows_no demo_intro
key Return
wait_until "the demo's About screen in the window" shows demo_about
key Escape
key Down
key Down
key Down
key Return
wait_until "the demo's reference menu in the window" shows demo_reference
key Return
wait_until "the demo's colour chart in the window" shows demo_chart
close_window
expect_status 143

# --- No display to open: a clear word, and the terminal --------------------------------------
# With SDL's driver named, and without: SDL's fallback to a driver that shows nothing is no window.
# no_window NAME ENV-ARGUMENT...: the bound copy under `env` with these, without a window.
no_window() {
    local name=$1
    shift
    start "$name" "$session" env -u WAYLAND_DISPLAY "$@" TEXTDECK_DISPLAY=window ./kalto
    expect_status 1
    grep -q "^textdeck: no window can be opened (.*): playing in the terminal\.$" "$dir/$name.err" ||
        fail "no word of the window that could not be opened ($name)"
    grep -qF "the full screen needs a terminal" "$dir/$name.err" || fail "the terminal was not tried ($name)"
}
no_window nowhere_x11 -u DISPLAY SDL_VIDEODRIVER=x11
no_window nowhere -u DISPLAY -u SDL_VIDEODRIVER
no_window no_server -u SDL_VIDEODRIVER DISPLAY=:65000

echo "all window end-to-end checks passed"
