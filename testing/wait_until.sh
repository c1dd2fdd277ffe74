# Shared by the end-to-end tests: wait_until WHAT COMMAND... polls until the command succeeds,
# about 10 s at most, for a loaded machine, and then calls the test's own `fail` with WHAT.
# Source it.

wait_until() {
    local what=$1 deadline=$((SECONDS + 10))
    shift
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.01
    done
    "$@" || fail "timed out waiting for $what"
}
