# Shared by the end-to-end tests: a shell in a private tmux server (its own socket, no
# configuration), 100x30, true colour, whose screen, cursor and modes are read back with
# capture-pane and display-message. Every wait polls with a bounded timeout. Source it; it
# exits 77 (the test is skipped) when tmux is not installed.

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit 77
fi

dir=$(mktemp -d)
socket=$dir/socket
tm() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

export LC_ALL=C.UTF-8

# The screen with trailing blanks dropped, as text and with its colours.
plain() { tm capture-pane -p -t pane | sed 's/ *$//'; }
coloured() { tm capture-pane -p -e -t pane; }
row() { plain | sed -n "$1p"; }
state() { tm display-message -p -t pane "$1"; }

fail() {
    echo "FAIL: $*"
    echo "--- screen (alternate: $(state '#{alternate_on}'), cursor: $(state '#{cursor_x},#{cursor_y}')):"
    coloured | cat -v
    exit 1
}

# shellcheck source=testing/wait_until.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"
shows() { plain | grep -qF -- "$1"; }
shows_line() { plain | grep -qxF -- "$1"; }
shows_coloured() { coloured | grep -qF -- "$1"; }
state_is() { [[ $(state "$1") == "$2" ]]; }

# Types a command line into the pane's shell; presses one key.
run() { tm send-keys -t pane -l "$1" && tm send-keys -t pane Enter; }
key() { tm send-keys -t pane "$1"; }

# The terminal as the shell had it: normal screen, its earlier text, cursor, wrap and modes.
expect_restored() {
    local context=$1
    wait_until "the normal screen after $context" state_is '#{alternate_on}' 0
    shows "before-" || fail "$context: the shell's screen is not back"
    state_is '#{cursor_flag}' 1 || fail "$context: cursor hidden"
    state_is '#{wrap_flag}' 1 || fail "$context: auto-wrap left off"
    run "clear; stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icrnl|opost|isig|icanon|echo)' | paste -sd' '"
    wait_until "terminal modes after $context" shows "icrnl opost isig icanon echo"
}

tm new-session -d -x 100 -y 30 -s pane \
    "env -u TMUX TERM=xterm-256color COLORTERM=truecolor PS1='$ ' bash --norc --noprofile" \; \
    set -g escape-time 0 \; set -g window-size manual
wait_until "the shell" shows '$'
