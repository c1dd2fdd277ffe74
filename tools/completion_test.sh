#!/bin/bash
# textdeck-make's bash completion, called as bash calls it (COMP_WORDS, COMP_CWORD), in a
# directory of files of every kind it completes; and its commands and options against those
# that textdeck-make's own help lists.
#
# completion_test.sh COMPLETION_SCRIPT TEXTDECK_MAKE
set -u
script=$(realpath "$1")
make=$(realpath "$2")
# shellcheck source=textdeck-make.bash
source "$script"

directory=$(mktemp -d)
trap 'rm -rf "$directory"' EXIT
cd "$directory" || exit 1
mkdir decks
touch KALTO.DAT show.dat deck.toml DECK.TOML KALTO1.bin KALTO2.TXT notes.md player logo.ANS pic.xb
touch decks/IN.DAT decks/in.toml tour.gif tour.cast

failures=0

# The completions of the last word of a command line, sorted, one line.
completions() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _textdeck_make textdeck-make "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# expect EXPECTED WORD...: the words after textdeck-make, the last one being completed.
expect() {
    local expected=$1
    shift
    local got
    got=$(completions textdeck-make "$@")
    if [[ $got != "$expected" ]]; then
        echo "textdeck-make $*|: expected [$expected], got [$got]"
        failures=$((failures + 1))
    fi
}

expect "bind build" b
expect "--help --version" --
expect "inspect" ins
expect "bind build help inspect new play record show site snapshot text unbind unpack web" help ""
expect "" help play ""
expect "--force --help --player --window -h" play -
expect "--force" play --f
expect "--help --output --player -h -o" bind KALTO.DAT -
expect "KALTO.DAT decks show.dat" play ""
expect "KALTO.DAT" play K
expect "decks/IN.DAT" play decks/
expect "KALTO.DAT KALTO1.bin decks logo.ANS pic.xb show.dat" inspect ""
expect "KALTO.DAT decks show.dat" unpack ""
expect "KALTO.DAT decks show.dat" bind ""
expect "KALTO.DAT KALTO1.bin decks logo.ANS pic.xb show.dat" snapshot ""
expect "logo.ANS" snapshot pic.xb l
expect "KALTO.DAT decks show.dat" record ""
expect "decks tour.cast tour.gif" record KALTO.DAT -o ""
expect "" record KALTO.DAT --pace ""
expect "--tail --title" record KALTO.DAT --t
expect "--aspect --cells --font --help --keys --output --scale --whole -h -o" snapshot KALTO.DAT -
expect "8 9" snapshot logo.ANS --cells ""
expect "KALTO.DAT decks show.dat" web ""
expect "--font --help --output --player --title -h -o" web KALTO.DAT -
expect "decks" web --player ""
expect "" web KALTO.DAT --title ""
expect "KALTO.DAT decks show.dat" site ""
expect "KALTO.DAT decks show.dat" site KALTO.DAT ""
expect "--font --help --output --title -h -o" site KALTO.DAT -
expect "decks" site KALTO.DAT -o ""
expect "DECK.TOML deck.toml decks" build ""
expect "decks/in.toml" build decks/
expect "KALTO1.bin KALTO2.TXT decks" text ""
expect "KALTO1.bin decks logo.ANS pic.xb" show ""
expect "decks" unpack KALTO.DAT -o ""
expect "decks" new ""
expect "DECK.TOML" build deck.toml -o DECK
expect "player" play KALTO.DAT --player pl
expect "player" play KALTO.DAT --player = pl
expect "KALTO.DAT KALTO1.bin KALTO2.TXT" unbind KALTO
expect "" frob ""

# The same commands and options as the help lists.
program_commands=$("$make" --help | sed -n 's/^  textdeck-make \([a-z][a-z-]*\).*/\1/p' | LC_ALL=C sort | tr '\n' ' ')
completed_commands=$(completions textdeck-make help "" | tr ' ' '\n' | grep -vx help | tr '\n' ' ')
if [[ $program_commands != "$completed_commands" ]]; then
    echo "commands: textdeck-make --help lists [$program_commands], completion has [$completed_commands]"
    failures=$((failures + 1))
fi
for command in $program_commands; do
    # "  -o OUTPUT, --output OUTPUT" gives -o and --output.
    listed=$("$make" help "$command" | sed -n '/^Options:$/,$p' | grep '^  -' |
        tr ',' '\n' | awk '{print $1}' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
    completed=$(completions textdeck-make "$command" -)
    if [[ $listed != "$completed" ]]; then
        echo "options of $command: its help lists [$listed], completion has [$completed]"
        failures=$((failures + 1))
    fi
done

if ((failures > 0)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "all completion checks passed"
