# Sourced by the comparison scripts: runs the rest of the script, and every
# program it starts, on two cores, so that programs with threads or worker
# processes meet the same two cores and a busy machine's other work is kept
# off them as far as the system allows. KORVANIX_BENCH_CORES names the two
# (default 2,3, or the first two this process may use when those are not
# among them). Needs "$0" and the script's arguments as "$@".
korvanix_pin_two_cores() {
    [ -n "${KORVANIX_BENCH_PINNED:-}" ] && return 0
    local cores="${KORVANIX_BENCH_CORES:-}"
    if [ -z "$cores" ]; then
        cores="$(/usr/bin/python3 -c '
import os
usable = sorted(os.sched_getaffinity(0))
print("2,3" if {2, 3} <= set(usable) else ",".join(map(str, usable[:2])))')"
    fi
    export KORVANIX_BENCH_PINNED="$cores"
    exec taskset -c "$cores" "$0" "$@"
}
korvanix_pin_two_cores "$@"
