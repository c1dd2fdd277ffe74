#!/usr/bin/env bash
# The terminal front end on a real terminal: the probe runs in a shell inside a private tmux
# server (its own socket, no configuration), and the pane's screen, cursor and modes are read
# back with capture-pane and display-message. Every wait polls with a bounded timeout.
#
# usage: terminal_e2e_test.sh PATH-TO-terminal_probe     (exit 77: no tmux here, skipped)

set -u

probe=${1:?usage: terminal_e2e_test.sh PATH-TO-terminal_probe}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/tmux_session.sh
source "$here/tmux_session.sh"
pid_file=$dir/pid

start_probe() {
    rm -f "$pid_file"
    run "clear; echo before-$1; ${probe_environment:-} $probe $1 $pid_file; echo status=\$?"
    wait_until "the probe page ($1)" shows "textdeck terminal probe"
    wait_until "the alternate screen ($1)" state_is '#{alternate_on}' 1
}
probe_pid() { cat "$pid_file"; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# --- The page: glyphs, colours, cursor, blink, the bottom-right cell, keys, normal exit ------
start_probe page
[[ $(row 3) == "    ╔══╗"* ]] || fail "box top on row 3: '$(row 3)'"
[[ $(row 4) == "    ║☺♥║"* ]] || fail "face and heart on row 4: '$(row 4)'"
[[ $(row 6) == "    ░▒▓█é"* ]] || fail "shades on row 6: '$(row 6)'"
[[ $(row 1) == "textdeck terminal probe"* ]] || fail "title scrolled away from row 1"
[[ $(row 25) == *Z ]] || fail "bottom-right cell: '$(row 25)'"
shows_coloured $'\e[38;2;255;255;85m\e[48;2;0;0;170mtextdeck' || fail "title not yellow on blue"
shows_coloured $'\e[38;2;255;85;85m♥' || fail "heart not light red"
state_is '#{cursor_x},#{cursor_y},#{cursor_flag}' "9,19,1" || fail "cursor not at column 10, row 20"
# In the phase that hides it, the word is blanks: only their background is sent.
blink_off() { [[ $(row 8) == "" ]] && [[ $(row 1) == "textdeck terminal probe"* ]]; }
blink_on() { coloured | grep -qF $'\e[38;2;255;255;85m\e[48;2;0;0;0mblink'; }
wait_until "blinking text hidden" blink_off
wait_until "blinking text shown" blink_on

number=0
key() {
    number=$((number + 1))
    tm send-keys -t pane "$1"
    wait_until "key $1" shows_line "key $number: char $2 scan $3"
}
key Up 0 72
key F1 0 59
key C-Home 0 119
key M-Home 0 151
key a 97 30
key Enter 13 28
tm send-keys -t pane Escape
wait_until "status 0 after Esc" shows "status=0"
expect_restored "a normal exit"

# --- Too small a window: a notice, then the page again ---------------------------------------
# Keys typed while the notice shows are dropped: the first key after it is key 1.
start_probe page
tm resize-window -t pane -x 60 -y 20
wait_until "the size notice" shows "this one is 60 x 20."
shows "textdeck needs a terminal of at least 80 x 25" || fail "notice text"
shows "Make the window 20 columns wider and 5 rows taller to go on," || fail "notice says how to go on"
shows "or press Ctrl-C to leave." || fail "notice says how to leave"
tm send-keys -t pane Enter Down Escape b
tm resize-window -t pane -x 80 -y 24
wait_until "the size notice at 80 x 24" shows "Make the window 1 row taller to go on, or press Ctrl-C to leave."
tm resize-window -t pane -x 20 -y 8
# Shortened to fit, and nothing of it cut off at the edge.
notice_read() { plain | sed -e 's/^ *//' -e '/^$/d' | paste -sd' '; }
short_notice="Needs 80 x 25; this is 20 x 8. Make it 60 columns wider and 17 rows taller, or Ctrl-C to leave."
wait_until "the size notice at 20 x 8" shows "Ctrl-C"
[[ $(notice_read) == "$short_notice" ]] || fail "the notice at 20 x 8: '$(notice_read)'"
tm resize-window -t pane -x 100 -y 30
wait_until "the page after growing" shows "textdeck terminal probe"
shows "needs a terminal" && fail "notice left behind"
shows "key 1:" && fail "a key typed under the notice reached the page"
number=0
key a 97 30
tm send-keys -t pane Escape
wait_until "status 0 after the resize" shows "status=0"

# The break key still ends the program under the notice.
start_probe page
tm resize-window -t pane -x 80 -y 24
wait_until "the size notice before the break" shows "1 row taller"
tm send-keys -t pane C-c
wait_until "status 255 after Ctrl-C under the notice" shows "status=255"
tm resize-window -t pane -x 100 -y 30
expect_restored "the break key under the notice"

# --- A fade reaches the screen through the DAC -----------------------------------------------
start_probe fade
tm send-keys -t pane x
# Faded out, every glyph is in its own background colour: blanks.
faded_out() { ! shows "textdeck" && [[ $(state '#{alternate_on}') == 1 ]]; }
wait_until "the faded-out page" faded_out
tm send-keys -t pane x
wait_until "the faded-in page" shows_coloured $'\e[38;2;255;255;85m\e[48;2;0;0;170mtextdeck'
tm send-keys -t pane x
wait_until "status 0 after the fade" shows "status=0"

# --- Scrolling: a line on in a framed window, the whole page up and down --------------------
# The probe's checker compares tmux's picture of the pane with each step's page, cell by cell.
scroll_step_shown() {
    local step=$1 deadline=$((SECONDS + wait_seconds))
    until coloured | "$probe" check-scroll "$step" >"$dir/check" 2>&1; do
        ((SECONDS < deadline)) || fail "scroll step $step: $(cat "$dir/check")"
        sleep 0.01
    done
}
start_probe scroll
scroll_step_shown 0
for step in 1 2 3; do
    tm send-keys -t pane x
    scroll_step_shown "$step"
done
tm send-keys -t pane x
wait_until "status 0 after the scroll steps" shows "status=0"

# --- A fade in the terminal's palette, forced (tmux sets its palette but answers no query) ---
# The probe runs under script, which records every byte it writes; a small script asks tmux
# itself, in raw mode, and keeps the answers up to its device attributes, which tmux always
# sends (ask.sh WHAT REPLY-FILE SECONDS: SECONDS bounds the wait for each character).
cat >"$dir/ask.sh" <<'ASK'
case $1 in
sync) query='\033[?2026$p' ;;
palette) query='\033]4;1;?\033\\' ;;
esac
saved=$(stty -g)
stty raw -echo
printf "$query\033[c"
reply=
while IFS= read -r -s -N 1 -t "$3" char; do
    reply+=$char
    [[ $reply == *$'\e[?'*c ]] && break
done
stty "$saved"
printf '%s' "$reply" >"$2"
ASK
ask_tmux() {
    run "clear; bash $dir/ask.sh $1 $dir/reply $wait_seconds; echo asked-$1"
    wait_until "tmux's answer ($1)" shows "asked-$1"
}
log=$dir/palette-log
logged() { grep -qaF -- "$1" "$log"; }
logged_times() { [[ $(grep -aoF -- "$1" "$log" | wc -l) -ge $2 ]]; }
offsets() { grep -aobF -- "$1" "$log" | cut -d: -f1; }

ask_tmux sync
synchronized=0
grep -qaE $'\e\\[\\?2026;[12]\\$y' "$dir/reply" && synchronized=1
run "clear; TEXTDECK_PALETTE=terminal script -qefc '$probe fade' $log; echo status=\$?"
wait_until "the probe page (palette)" shows "textdeck terminal probe"
shows_coloured $'\e[93m\e[44mtextdeck' || fail "title not in the indexed yellow on blue"
shows_coloured "38;2;" && fail "true colour with the terminal's palette"
tm send-keys -t pane x
fade_out_end=$'\e]4;15;rgb:00/00/00\e\\'
wait_until "the faded-out palette" logged "$fade_out_end"
tm send-keys -t pane x
fade_in_end=$'\e]4;15;rgb:ff/ff/ff\e\\'
wait_until "the faded-in palette" logged_times "$fade_in_end" 2
tm send-keys -t pane x
wait_until "status 0 after the palette fade" shows "status=0"

# From the first step (level 62) to the end of the last (63 again): 126 steps that change the
# palette, and nothing else but the blinking word's turns: its five cells written, or erased in
# their background, and the cursor back on its cell.
start=$(offsets $'\e]4;1;rgb:a6/00/00\e\\' | head -n 1)
end=$(($(offsets "$fade_in_end" | tail -n 1) + ${#fade_in_end}))
[[ -n $start ]] || fail "no first fade step in the log"
fade_bytes=$((end - start))
echo "palette fade: $fade_bytes bytes for 126 steps"
((fade_bytes <= 126 * 400)) || fail "the fade took $fade_bytes bytes"
entry=$'\e]4;[0-9]*;rgb:[0-9a-f/]*\e\\\\'
blink=$'\e\\[\\?25l\e\\[8;5H(\e\\[[0-9;]*m)?(blink|\e\\[5X)(\e\\[20;10H|\e\\[12B)\e\\[\\?25h'
brackets=$'\e\\[?2026[hl]'
rest=$(tail -c +$((start + 1)) "$log" | head -c "$fade_bytes" | sed -e "s#$entry##g" -e "s#$brackets##g" | sed -E "s#$blink##g")
[[ -z $rest ]] || fail "the fade wrote more than palette entries: $(cat -v <<<"$rest")"
[[ $(grep -aoF "textdeck terminal probe" "$log" | wc -l) == 1 ]] || fail "the page was drawn again"
if ((synchronized)); then
    logged $'\e[?2026h' || fail "tmux reports synchronized output, but it was not used"
else
    logged $'\e[?2026h' && fail "synchronized output used though tmux does not report it"
fi
# tmux reported no entry, so each is reset; after that tmux has none of its own to report.
restore=
for index in {0..15}; do restore+=$'\e]104;'$index$'\e\\'; done
restore+=$'\e[0m\e[?25h\e[?7h\e[?1049l'
(($(offsets "$restore" | head -n 1) >= end)) || fail "the palette was not given back after the fade"
ask_tmux palette
grep -qaF ']4;' "$dir/reply" && fail "tmux still has a palette entry set: $(cat -v "$dir/reply")"

# --- An error stop leaves its coloured line on the normal screen -----------------------------
start_probe error
tm send-keys -t pane x
wait_until "status 2 after the error stop" shows "status=2"
shows "(2) - File not found!" || fail "error line not on the normal screen"
shows_coloured $'\e[91m(\e[39m2\e[91m) -\e[39m File not found!' || fail "error line not in its colours"
state_is '#{alternate_on}' 0 || fail "alternate screen left on after the error stop"

# --- The break key -----------------------------------------------------------------------------
start_probe page
tm send-keys -t pane C-c
wait_until "status 255 after Ctrl-C" shows "status=255"
shows "^C" || fail "^C line not on the normal screen"
expect_restored "the break key"

# In the middle of a fade of 128 s, which reads no key, the break key still ends the program at
# once: the end comes within the wait's bound, long before the fade would have ended.
start_probe slow-fade
tm send-keys -t pane x
dimmed() { shows "textdeck terminal probe" && ! shows_coloured $'\e[38;2;255;255;85m\e[48;2;0;0;170mtextdeck'; }
wait_until "the fade under way" dimmed
tm send-keys -t pane C-c
wait_until "status 255 after Ctrl-C in a fade" shows "status=255"
shows "^C" || fail "^C line not on the normal screen after the fade"
expect_restored "the break key in a fade"

# --- Signals: terminate, hang up, crash, stop and continue -----------------------------------
for signal in TERM:143 HUP:129 USR1:138 ALRM:142 RTMIN:$((128 + $(kill -l RTMIN))); do
    start_probe wait
    kill -s "${signal%%:*}" "$(probe_pid)"
    wait_until "status ${signal##*:} after SIG${signal%%:*}" shows "status=${signal##*:}"
    expect_restored "SIG${signal%%:*}"
done

# A crash handler set up by a sanitizer may report and pick its own status: any failure will do.
# Its report goes to a file: as long as the stack the signal lands on, it could scroll the
# shell's screen out of sight.
probe_environment="ASAN_OPTIONS=log_path=$dir/sanitizer UBSAN_OPTIONS=log_path=$dir/sanitizer" start_probe wait
kill -s SEGV "$(probe_pid)"
wait_until "the end after SIGSEGV" shows "status="
shows "status=0" && fail "SIGSEGV ended with status 0"
expect_restored "SIGSEGV"

# A stopped job ends its command list, so this one is started alone and asked for its status
# after fg has brought it back and it has ended.
rm -f "$pid_file"
run "clear; echo before-wait"
run "$probe wait $pid_file"
wait_until "the probe page (stop)" shows "textdeck terminal probe"
kill -s TSTP "$(probe_pid)"
wait_until "the normal screen while stopped" state_is '#{alternate_on}' 0
wait_until "the shell's stopped notice" shows "Stopped"
run "fg"
wait_until "the page again after fg" state_is '#{alternate_on}' 1
wait_until "the page content after fg" shows "textdeck terminal probe"
kill -s TERM "$(probe_pid)"
wait_until "the normal screen after SIGTERM" state_is '#{alternate_on}' 0
run "echo status=\$?"
wait_until "status 143 after SIGTERM" shows "status=143"
expect_restored "a stop and continue"

# Started with SIGHUP ignored, the probe outlives the hang-up signal when its terminal goes away
# (a tmux server of its own is killed); the end of its input ends it all the same.
rm -f "$pid_file"
other() { tmux -S "$dir/other-socket" -f /dev/null "$@"; }
other_alternate_on() { [[ $(other display-message -p -t other '#{alternate_on}') == 1 ]]; }
other new-session -d -x 100 -y 30 -s other \
    "env -u TMUX TERM=xterm-256color bash --norc --noprofile -c \"trap '' HUP; exec $probe wait $pid_file\""
trap 'other kill-server >/dev/null 2>&1; cleanup' EXIT
wait_until "the probe on the terminal to hang up" other_alternate_on
hung_up_pid=$(probe_pid)
trap 'kill -KILL "$hung_up_pid" 2>/dev/null; cleanup' EXIT
other kill-server
wait_until "the probe's end after its terminal went away" gone "$hung_up_pid"
trap cleanup EXIT

# --- Console text before any screen: a stream, in colour -------------------------------------
run "clear; $probe stream; echo status=\$?"
wait_until "status 0 after the stream" shows "status=0"
shows_coloured $'\e[91mstream \e[39mtext' || fail "stream text not in its colours"
state_is '#{alternate_on}' 0 || fail "stream mode took the screen"

# --- No terminal: the full screen is refused with a clear message ----------------------------
"$probe" page </dev/null >"$dir/out" 2>"$dir/err"
status=$?
[[ $status == 1 ]] || fail "status $status without a terminal"
grep -qF "needs a terminal" "$dir/err" || fail "no message without a terminal: $(cat "$dir/err")"
[[ ! -s $dir/out ]] || fail "the page's text went out as a stream without a terminal: $(cat -v "$dir/out")"

echo "all terminal end-to-end checks passed"
