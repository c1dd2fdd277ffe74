# Shared by the end-to-end tests: wait_until WHAT COMMAND... polls until the command succeeds,
# for at most wait_seconds, and then calls the test's own `fail` with WHAT. A minute is far
# longer than anything a test waits for takes, however busy the machine: a wait ends when what
# it waits for comes, and only a fault lets the bound run out. A test whose look is costly (one
# that asks an X server each time) may poll less often: poll_seconds. Source it.

wait_seconds=60
poll_seconds=0.01

wait_until() {
    local what=$1 deadline=$((SECONDS + wait_seconds))
    shift
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep "$poll_seconds"
    done
    "$@" || fail "timed out waiting for $what"
}
