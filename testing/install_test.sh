#!/bin/bash
# `make install`, as the Makefile runs it after its release build, from the build under test
# into a temporary DESTDIR: the programs, their manual pages and the bash completion land under
# PREFIX and nowhere else, and the installed programs work together.
#
# install_test.sh SOURCE_DIRECTORY BUILD_DIRECTORY
set -u
# Only what this script gives reaches make, not what a make that runs the tests was given.
unset MAKEFLAGS MFLAGS MAKELEVEL PREFIX DESTDIR
source_directory=$1
build_directory=$(realpath "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

prefix=/opt/textdeck
make -s -C "$source_directory" install-built RELEASE_DIR="$build_directory" DESTDIR="$root" PREFIX="$prefix" \
    >"$root.log" 2>&1 || { cat "$root.log"; rm -f "$root.log"; fail "make install-built failed"; }
rm -f "$root.log"

expected="$prefix/bin/textdeck
$prefix/bin/textdeck-make
$prefix/share/bash-completion/completions/textdeck-make
$prefix/share/man/man1/textdeck-make.1
$prefix/share/man/man1/textdeck.1"
# The web page's template, where the build had Emscripten to make it.
[[ -f $build_directory/textdeck-page.html ]] && expected+="
$prefix/share/textdeck/textdeck-page.html"
installed=$(cd "$root" && find . ! -type d | sed 's/^\.//' | LC_ALL=C sort)
[[ $installed == "$expected" ]] || fail "installed [$installed], expected [$expected]"
[[ -x $root$prefix/bin/textdeck && -x $root$prefix/bin/textdeck-make ]] || fail "the programs cannot be run"

# The player is installed byte for byte, its name tail with it: the installed textdeck-make
# binds the textdeck beside it.
cmp -s "$build_directory/textdeck" "$root$prefix/bin/textdeck" || fail "the installed player differs from the built one"
"$root$prefix/bin/textdeck-make" bind KALTO.DAT -o "$root/kalto" || fail "the installed textdeck-make cannot bind"
"$root$prefix/bin/textdeck-make" unbind "$root/kalto" -o "$root/unbound" || fail "cannot unbind the bound copy"
cmp -s "$root/unbound" "$root$prefix/bin/textdeck" || fail "unbinding the bound copy does not give the player back"
if [[ -f $build_directory/textdeck-page.html ]]; then
    printf 'not a presentation' >"$root/KALTO.DAT"
    "$root$prefix/bin/textdeck-make" web "$root/KALTO.DAT" -o "$root/kalto.html" ||
        fail "the installed textdeck-make does not find its page template"
    grep -q 'data-name="KALTO.DAT"' "$root/kalto.html" || fail "the installed page does not name its presentation"
fi

# The manual pages carry the version and read without warnings; textdeck-make's names every command.
version=$("$root$prefix/bin/textdeck-make" --version | sed 's/^textdeck-make //')
for page in textdeck textdeck-make; do
    file=$root$prefix/share/man/man1/$page.1
    grep -q "\"textdeck $version\"" "$file" || fail "$page.1 does not give the version $version"
    if command -v groff >/dev/null; then
        warnings=$(groff -man -ww -z "$file" 2>&1)
        [[ -z $warnings ]] || fail "$page.1: $warnings"
    fi
done
for command in $("$root$prefix/bin/textdeck-make" --help | sed -n 's/^  textdeck-make \([a-z][a-z-]*\).*/\1/p'); do
    grep -q "^\.B textdeck\\\\-make $command\$" "$root$prefix/share/man/man1/textdeck-make.1" ||
        fail "textdeck-make.1 does not show the command $command"
done

# PREFIX is /usr/local unless given.
make -s -n -C "$source_directory" install-built RELEASE_DIR="$build_directory" | grep -q -- '--prefix "/usr/local"' ||
    fail "the default PREFIX is not /usr/local"
echo "make install checks passed"
