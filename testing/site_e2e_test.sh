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

chromium=$(command -v chromium || command -v chromium-browser)
if [[ -z $chromium ]]; then
    echo "chromium is not installed: skipped"
    exit 77
fi
for tool in node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done
if [[ ! -f $(dirname "$make")/textdeck.wasm ]]; then
    echo "there is no web player (Emscripten is not installed): skipped"
    exit 77
fi

# The driver once per lock file, offline when npm's cache has it; a directory apart from the
# web page test's, which may be installing its own at the same time.
driver=$build/site_e2e
if ! cmp -s "$here/web_e2e/package-lock.json" "$driver/package-lock.json" || [[ ! -d $driver/node_modules ]]; then
    rm -rf "$driver"
    mkdir -p "$driver"
    cp "$here/web_e2e/package.json" "$here/web_e2e/package-lock.json" "$driver/"
    (cd "$driver" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --prefer-offline) \
        >"$build/site_e2e.log" 2>&1 || {
        cat "$build/site_e2e.log"
        echo "FAIL: npm ci could not install the browser driver"
        exit 1
    }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TEXTDECK_CHROMIUM=$chromium NODE_PATH=$driver/node_modules node "$here/site_e2e_test.js" "$make" "$presentation" "$work"
