#!/usr/bin/env bash
# The real player on a real terminal: bound copies of textdeck, textdeck-make play and show, run in a
# shell inside a private tmux server (its own socket, no configuration) on a presentation that
# e2e_presentation writes; the pane's screen, cursor and modes are read back with capture-pane
# and display-message, the export files from the disk. Every wait polls with a bounded timeout.
#
# usage: player_e2e_test.sh TEXTDECK TEXTDECK-MAKE E2E-PRESENTATION   (exit 77: no tmux, skipped)

set -u

usage="usage: player_e2e_test.sh TEXTDECK TEXTDECK-MAKE E2E-PRESENTATION"
player=${1:?$usage}
make=${2:?$usage}
presentation=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/tmux_session.sh
source "$here/tmux_session.sh"
row_is() { [[ $(row "$1") == "$2" ]]; }
# Rows first..last read PREFIX<n>, n counting up from number.
rows_count() {
    local first=$1 last=$2 prefix=$3 number=$4 expected="" r
    for ((r = first; r <= last; r++)); do expected+="$prefix$((number + r - first))"$'\n'; done
    [[ $(plain | sed -n "${first},${last}p")$'\n' == "$expected" ]]
}
has_size() { [[ -f $1 && $(stat -c %s "$1") == "$2" ]]; }

q() { printf '%q' "$1"; }

# The intro on bright red (bright backgrounds on), Enter, the main menu with its first item
# selected and the cursor hidden.
intro_to_menu() {
    wait_until "the intro ($1)" shows "INTRO SCREEN"
    state_is '#{alternate_on}' 1 || fail "$1: the player is not on the alternate screen"
    shows_coloured $'\e[38;2;255;255;255m\e[48;2;255;85;85mINTRO SCREEN' || fail "$1: intro not white on bright red"
    key Enter
    wait_until "the main menu ($1)" row_is 1 "MAIN MENU"
    wait_until "the first item selected ($1)" shows_line "         > Long screen"
    state_is '#{cursor_flag}' 0 || fail "$1: cursor shown in the menu"
}

# Quit from the main menu: the last item, the exit screen, Enter, status 0.
quit_from_menu() {
    key End
    wait_until "the quit item selected ($1)" shows_line "         > Quit"
    key Enter
    wait_until "the exit screen ($1)" row_is 1 "GOODBYE"
    key Enter
    wait_until "status 0 ($1)" shows "status=0"
}

# The exports' expected bytes: the 60 lines "L<n>" of 80 cells in attribute 0x1F, raw, and as
# text with CR LF line ends.
for ((n = 1; n <= 60; n++)); do printf '%-80s' "L$n"; done | sed 's/./&\x1f/g' >"$dir/expected.bin"
for ((n = 1; n <= 60; n++)); do printf '%-80s\r\n' "L$n"; done >"$dir/expected.txt"

# --- A whole session with a bound copy ----------------------------------------------------
session=$dir/session
mkdir "$session"
"$presentation" "$session/KALTO.DAT" || fail "e2e_presentation could not write the presentation"
"$make" bind KALTO.DAT -o "$session/kalto" --player "$player" || fail "textdeck-make bind failed"
run "clear; echo before-session; cd $(q "$session") && ./kalto; echo status=\$?"
intro_to_menu "session"

key Down
wait_until "the sub-menu item selected" shows_line "         > Sub menu"
shows_line "           Long screen" || fail "the first item still selected after Down"
key Up
wait_until "the first item selected again" shows_line "         > Long screen"
key Enter
wait_until "lines 1-25 of the long screen" rows_count 1 25 L 1
key PageDown
wait_until "lines 26-50 after PgDn" rows_count 1 25 L 26
key End
wait_until "lines 36-60 after End" rows_count 1 25 L 36

key b
wait_until "KALTO1.bin of 60 lines" has_size "$session/KALTO1.bin" 9600
cmp -s "$session/KALTO1.bin" "$dir/expected.bin" || fail "KALTO1.bin is not the long screen's image"
key T
wait_until "KALTO2.txt of 60 lines" has_size "$session/KALTO2.txt" 4920
cmp -s "$session/KALTO2.txt" "$dir/expected.txt" || fail "KALTO2.txt is not the long screen's text"
rows_count 1 25 L 36 || fail "the exports changed the screen"

key Escape
wait_until "the main menu after the viewer" row_is 1 "MAIN MENU"
shows_line "         > Long screen" || fail "the selection moved during the view"

key Down
wait_until "the sub-menu item selected" shows_line "         > Sub menu"
key Enter
wait_until "the sub-menu" row_is 1 "SUB MENU"
key Enter
wait_until "the framed screen" row_is 4 "F1"
row_is 1 "                                       FRAME" || fail "frame screen not on row 1"
row_is 2 "  Framed Title" || fail "title not at column 3 of row 2"
row_is 3 "  The Subtitle" || fail "subtitle not at column 3 of row 3"
rows_count 4 24 F 1 || fail "window rows 4-24 do not show lines 1-21"
row_is 25 "Bar: ##########----------" || fail "bar not half full"
shows_coloured $'\e[38;2;255;255;85m\e[48;2;0;0;0mFramed Title' || fail "title not in yellow"
key End
wait_until "the framed screen's end" rows_count 4 24 F 22
row_is 25 "Bar: ####################" || fail "bar not full at the end"
key Escape
wait_until "the sub-menu after the viewer" row_is 1 "SUB MENU"
key Escape
wait_until "the main menu after Esc in the sub-menu" row_is 1 "MAIN MENU"
wait_until "the first item selected after Esc" shows_line "         > Long screen"
key Down
wait_until "the sub-menu item selected" shows_line "         > Sub menu"
key Enter
wait_until "the sub-menu again" row_is 1 "SUB MENU"
key Down
wait_until "the back item selected" shows_line "         > Back"
key Enter
wait_until "the main menu after the back item" row_is 1 "MAIN MENU"
wait_until "the first item selected after back" shows_line "         > Long screen"

quit_from_menu "session"
expect_restored "the session"

# --- textdeck-make play: the file's directory is the player's, the copy goes away -----------
played=$dir/played
mkdir "$played" "$dir/elsewhere" "$dir/tmp"
"$presentation" "$played/KALTO.DAT" || fail "e2e_presentation could not write the presentation"
# The default player is the textdeck beside textdeck-make; use it when it is the one given.
player_option=""
[[ $(dirname "$make")/textdeck -ef $player ]] || player_option=" --player $(q "$player")"
run "clear; echo before-play; cd $(q "$dir/elsewhere") && TMPDIR=$(q "$dir/tmp") $(q "$make") play $(q "$played/KALTO.DAT")$player_option; echo status=\$?"
intro_to_menu "play"
key B
wait_until "KALTO1.bin beside the played file" has_size "$played/KALTO1.bin" 9600
quit_from_menu "play"
expect_restored "play"
[[ -z $(ls -A "$dir/elsewhere") ]] || fail "play wrote into the directory it was started from: $(ls -A "$dir/elsewhere")"
[[ -z $(ls -A "$dir/tmp") ]] || fail "play left its temporary copy behind: $(ls -A "$dir/tmp")"

# --- textdeck-make play killed outright: its player ends too and gives the terminal back ------
run "clear; echo before-orphan; cd $(q "$dir/elsewhere") && TMPDIR=$(q "$dir/tmp") bash -c 'echo \$\$ >$(q "$dir/make.pid"); exec \"\$@\"' play $(q "$make") play $(q "$played/KALTO.DAT")$player_option"
intro_to_menu "orphan"
make_pid=$(cat "$dir/make.pid")
player_pid=$(pgrep -P "$make_pid")
[[ -n $player_pid ]] || fail "no player under textdeck-make play"
kill -KILL "$make_pid"
wait_until "the player to end with textdeck-make" bash -c "! kill -0 $player_pid 2>/dev/null"
expect_restored "an orphaned player"
[[ -z $(ls -A "$dir/tmp") ]] || fail "play left its temporary copy behind when killed: $(ls -A "$dir/tmp")"

# --- textdeck-make show: the art in the viewer, one Esc or one q leaves ----------------------
for ((n = 1; n <= 40; n++)); do printf 'A%d\r\n' "$n"; done >"$dir/art.ans"
for leave in Escape q; do
    run "clear; echo before-show; cd $(q "$dir/elsewhere") && TMPDIR=$(q "$dir/tmp") $(q "$make") show $(q "$dir/art.ans"); echo status=\$?"
    wait_until "the art ($leave)" shows_line "A1"
    state_is '#{alternate_on}' 1 || fail "show ($leave): not on the alternate screen"
    key PageDown
    wait_until "the art's last page ($leave)" shows_line "A40"
    key "$leave"
    wait_until "status 0 after one $leave" shows "status=0"
    expect_restored "show left with $leave"
    [[ -z $(ls -A "$dir/elsewhere") ]] || fail "show ($leave) wrote into the current directory: $(ls -A "$dir/elsewhere")"
    [[ -z $(ls -A "$dir/tmp") ]] || fail "show ($leave) left its directory behind: $(ls -A "$dir/tmp")"
done
# Ended by a signal: the viewer gives the terminal back, show its directory.
run "clear; echo before-show; cd $(q "$dir/elsewhere") && TMPDIR=$(q "$dir/tmp") bash -c 'echo \$\$ >$(q "$dir/show.pid"); exec \"\$@\"' show $(q "$make") show $(q "$dir/art.ans"); echo status=\$?"
wait_until "the art (SIGTERM)" shows_line "A1"
kill -TERM "$(cat "$dir/show.pid")"
wait_until "status 143 after SIGTERM" shows "status=143"
expect_restored "show ended by SIGTERM"
[[ -z $(ls -A "$dir/tmp") ]] || fail "show left its directory behind on SIGTERM: $(ls -A "$dir/tmp")"

# --- A missing presentation file: the coloured error line on the normal screen, status 2 ----
mkdir "$dir/empty"
"$make" bind NOFILE.DAT -o "$dir/nofile" --player "$player" || fail "textdeck-make bind failed"
run "clear; echo before-missing; cd $(q "$dir/empty") && $(q "$dir/nofile"); echo status=\$?"
wait_until "status 2 for a missing file" shows "status=2"
shows_line "(2) - File not found!" || fail "error line not on the normal screen"
shows_coloured $'\e[91m(\e[39m2\e[91m) -\e[39m File not found!' || fail "error line not in its colours"
expect_restored "a missing file"

# --- The built player has no presentation bound ---------------------------------------------
run "clear; echo before-unbound; $(q "$player"); echo status=\$?"
wait_until "status 78 for an unbound player" shows "status=78"
shows "This program carries no presentation: none has been bound to it." || fail "no word of the missing binding"
shows "textdeck-make bind NAME -o PROGRAM" || fail "no word of how to bind one"
expect_restored "an unbound player"

echo "all player end-to-end checks passed"
