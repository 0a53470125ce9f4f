# Lists the tracked files that match the given patterns (all of them without
# one) into the array `tracked`. Sourced by the checks. A check that finds
# nothing to check has not passed: when git cannot list the files, or none
# match, the calling script stops with an error.
tracked_files() {
    mapfile -d '' tracked < <(git ls-files -z -- "$@")
    if ! wait $!; then
        echo "$0: git could not list the tracked files" >&2
        exit 1
    fi
    if [ ${#tracked[@]} -eq 0 ]; then
        echo "$0: no tracked files to check${*:+ (matching $*)}" >&2
        exit 1
    fi
}
