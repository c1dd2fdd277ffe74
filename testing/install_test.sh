#!/bin/bash
# `make install`, as the Makefile runs it after its release build, from the build under test
# into a temporary DESTDIR: the programs, their manual pages, the README, the demo presentation
# and the bash completion land under PREFIX and nowhere else, and the installed programs work
# together.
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
$prefix/share/doc/textdeck/README.md
$prefix/share/man/man1/textdeck-make.1
$prefix/share/man/man1/textdeck.1
$prefix/share/man/man5/textdeck-manifest.5
$prefix/share/textdeck/demo/DEMO.DAT"
# The web page's template and the web player, where the build had Emscripten to make them.
[[ -f $build_directory/textdeck-page.html ]] && expected+="
$prefix/share/textdeck/textdeck-page.html
$prefix/share/textdeck/textdeck-player.js
$prefix/share/textdeck/textdeck.wasm"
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
    cp "$root$prefix/share/textdeck/demo/DEMO.DAT" "$root/KALTO.DAT"
    "$root$prefix/bin/textdeck-make" web "$root/KALTO.DAT" -o "$root/kalto.html" ||
        fail "the installed textdeck-make does not find its page template"
    grep -q 'data-name="KALTO.DAT"' "$root/kalto.html" || fail "the installed page does not name its presentation"
    "$root$prefix/bin/textdeck-make" web --player "$root/site" || fail "the installed textdeck-make writes no web player"
    [[ $(cd "$root/site" && ls | tr '\n' ' ') == "textdeck.js textdeck.wasm textdeck.wasm.js " ]] ||
        fail "the web player is not textdeck.js, textdeck.wasm and textdeck.wasm.js"
    rm -rf "$root/site"
fi

# The README and the demo as they are in the source and the build; the demo plays as it is.
cmp -s "$source_directory/README.md" "$root$prefix/share/doc/textdeck/README.md" ||
    fail "the installed README differs from the source's"
cmp -s "$build_directory/demo/DEMO.DAT" "$root$prefix/share/textdeck/demo/DEMO.DAT" ||
    fail "the installed demo differs from the built one"
"$root$prefix/bin/textdeck-make" inspect "$root$prefix/share/textdeck/demo/DEMO.DAT" >"$root.log" 2>&1 ||
    { cat "$root.log"; rm -f "$root.log"; fail "the installed demo does not pass inspect"; }
rm -f "$root.log"

# The version is the project's, as CMake has it: textdeck-make --version, the page template and
# every manual page give it. The pages read without warnings and name one another.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_directory/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build_directory/CMakeCache.txt"
said=$("$root$prefix/bin/textdeck-make" --version)
[[ $said == "textdeck-make $version" ]] || fail "textdeck-make --version says [$said], not textdeck-make $version"
if [[ -f $build_directory/textdeck-page.html ]]; then
    grep -qF "<meta name=\"generator\" content=\"textdeck $version\">" "$root$prefix/share/textdeck/textdeck-page.html" ||
        fail "the installed page template does not give the version $version"
fi
pages="textdeck.1 textdeck-make.1 textdeck-manifest.5"
for page in $pages; do
    file=$root$prefix/share/man/man${page##*.}/$page
    grep -q "\"textdeck $version\"" "$file" || fail "$page does not give the version $version"
    if command -v groff >/dev/null; then
        warnings=$(groff -man -ww -z "$file" 2>&1)
        [[ -z $warnings ]] || fail "$page: $warnings"
    fi
    see_also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$file")
    for other in $pages; do
        [[ $other == "$page" ]] && continue
        name=${other%.*}
        grep -qF ".BR ${name//-/\\-} (${other##*.})" <<<"$see_also" || fail "$page does not refer to $other"
    done
done
# The manifest's page names every key, action and art format that the manifest reader takes.
manifest_page=$root$prefix/share/man/man5/textdeck-manifest.5
words=$(sed -n '/^const std::set<std::string> [a-z_]*_keys = {/,/};/p; /^const std::map<std::string, ItemAction> action_names/,/};/p' \
    "$source_directory"/authoring/manifest*.cpp | grep -o '"[a-z_]*"' | tr -d '"')
words+=" $(grep -o '{ArtFormat::[a-z]*, "[a-z]*"}' "$source_directory/authoring/art_formats.cpp" | grep -o '"[a-z]*"' | tr -d '"')"
(($(wc -w <<<"$words") > 40)) || fail "the manifest reader's keys were not found in its source"
for word in $words; do
    grep -qE "^\.[A-Z]+ (.*[^a-z_])?${word}([^a-z_]|\$)" "$manifest_page" ||
        fail "textdeck-manifest.5 does not name $word"
done
for command in $("$root$prefix/bin/textdeck-make" --help | sed -n 's/^  textdeck-make \([a-z][a-z-]*\).*/\1/p'); do
    grep -q "^\.B textdeck\\\\-make $command\$" "$root$prefix/share/man/man1/textdeck-make.1" ||
        fail "textdeck-make.1 does not show the command $command"
done

# PREFIX is /usr/local unless given.
make -s -n -C "$source_directory" install-built RELEASE_DIR="$build_directory" | grep -q -- '--prefix "/usr/local"' ||
    fail "the default PREFIX is not /usr/local"
echo "make install checks passed"
