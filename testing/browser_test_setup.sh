# shellcheck shell=bash
# Shared by the tests in headless Chromium. Source it, then call
#   browser_test_setup BUILT-FILE WHAT DRIVER-DIRECTORY
# which skips the test (exit 77) when Chromium, node or npm is missing, or when the build has no
# BUILT-FILE (named WHAT: Emscripten makes it); else it installs the locked browser driver
# (playwright-core, no browser download) and axe-core with npm ci of web_e2e/ into
# DRIVER-DIRECTORY, and sets `chromium` to the browser and `driver` to DRIVER-DIRECTORY.
#
# Each test installs into a directory of its own, for another may be installing at the same time;
# once per lock file, offline when npm's cache has it.

browser_test_setup() {
    local built_file=$1 what=$2 log=$3.log
    driver=$3
    chromium=$(command -v chromium || command -v chromium-browser)
    if [[ -z $chromium ]]; then
        echo "chromium is not installed: skipped"
        exit 77
    fi
    local tool
    for tool in node npm; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed: skipped"
            exit 77
        fi
    done
    if [[ ! -f $built_file ]]; then
        echo "there is no $what (Emscripten is not installed): skipped"
        exit 77
    fi

    local locked
    locked=$(dirname "${BASH_SOURCE[0]}")/web_e2e
    if ! cmp -s "$locked/package-lock.json" "$driver/package-lock.json" || [[ ! -d $driver/node_modules ]]; then
        rm -rf "$driver"
        mkdir -p "$driver"
        cp "$locked/package.json" "$locked/package-lock.json" "$driver/"
        (cd "$driver" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --prefer-offline) \
            >"$log" 2>&1 || {
            cat "$log"
            echo "FAIL: npm ci could not install the browser driver"
            exit 1
        }
    fi
}
