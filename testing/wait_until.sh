# Shared by the end-to-end tests: wait_until WHAT COMMAND... polls until the command succeeds,
# for at most wait_seconds, and then calls the test's own `fail` with WHAT. A minute is far
# longer than anything a test waits for takes, however busy the machine: a wait ends when what
# it waits for comes, and only a fault lets the bound run out. Source it.

wait_seconds=60

wait_until() {
    local what=$1 deadline=$((SECONDS + wait_seconds))
    shift
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.01
    done
    "$@" || fail "timed out waiting for $what"
}
