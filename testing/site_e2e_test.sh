#!/usr/bin/env bash
# The site of textdeck-make site in headless Chromium: installs the locked browser driver and
# axe-core (npm ci, no browser download) into the build directory, then runs site_e2e_test.js.
#
# usage: site_e2e_test.sh TEXTDECK-MAKE E2E-PRESENTATION BUILD-DIRECTORY
#        (exit 77: no Chromium, node or npm, or no web player (no Emscripten): skipped)

set -u
usage="usage: site_e2e_test.sh TEXTDECK-MAKE E2E-PRESENTATION BUILD-DIRECTORY"
make=${1:?$usage}
presentation=${2:?$usage}
build=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=testing/browser_test_setup.sh
source "$here/browser_test_setup.sh"
browser_test_setup "$(dirname "$make")/textdeck.wasm" "web player" "$build/site_e2e"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TEXTDECK_CHROMIUM=$chromium NODE_PATH=$driver/node_modules node "$here/site_e2e_test.js" "$make" "$presentation" "$work"
