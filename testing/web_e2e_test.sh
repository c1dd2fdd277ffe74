#!/usr/bin/env bash
# The web page and player in headless Chromium: installs the locked browser driver
# (playwright-core, no browser download) and axe-core into the build directory with npm ci, then
# runs web_e2e_test.js.
#
# usage: web_e2e_test.sh TEXTDECK-MAKE E2E-PRESENTATION DEMO.DAT BUILD-DIRECTORY
#        (exit 77: no Chromium, node or npm, or no page template (no Emscripten): skipped)

set -u
usage="usage: web_e2e_test.sh TEXTDECK-MAKE E2E-PRESENTATION DEMO.DAT BUILD-DIRECTORY"
make=${1:?$usage}
presentation=${2:?$usage}
demo=${3:?$usage}
build=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=testing/browser_test_setup.sh
source "$here/browser_test_setup.sh"
browser_test_setup "$(dirname "$make")/textdeck-page.html" "page template" "$build/web_e2e"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TEXTDECK_CHROMIUM=$chromium NODE_PATH=$driver/node_modules \
    node "$here/web_e2e_test.js" "$make" "$presentation" "$demo" "$work"
