#!/usr/bin/env bash
# What a first run costs on a machine with nothing installed: the packages that apt-get would
# install for one of the Makefile's package lists, counted against an empty package status, with
# their download and installed sizes. Usage: testing/package_cost.sh play|release|test|bench
# (the Makefile's PLAY_PACKAGES, ...). Needs apt's package lists (apt-get update).
set -euo pipefail
cd "$(dirname "$0")/.."
list=$(echo "$1" | tr a-z A-Z)_PACKAGES
packages=$(make -s --no-print-directory print-packages LIST="$list")
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
: >"$empty/status"
# shellcheck disable=SC2086
installs=$(apt-get -s -o Dir::State::status="$empty/status" install --no-install-recommends $packages |
           awk '/^Inst /{print $2}')
# shellcheck disable=SC2086
apt-cache show --no-all-versions $installs | awk -v count="$(echo "$installs" | wc -w)" '
    /^Size: /{download += $2}
    /^Installed-Size: /{installed += $2}
    END {printf "%d packages, %.0f MiB to download, %.0f MiB installed\n", count, download / 1048576, installed / 1024}'
