#!/usr/bin/env bash
# The test command's checks refuse to pass over nothing: with no tracked
# files, outside a repository and where git itself fails, the formatting
# check and the README install check each stop non-zero and say why.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GIT_CEILING_DIRECTORIES="$work"
mkdir "$work/broken-git"
printf '#!/bin/sh\nexit 127\n' >"$work/broken-git/git"
chmod +x "$work/broken-git/git"

# case | how the tree is made | extra PATH | the complaint expected
cases=(
    "empty repository|git init -q .|     |no tracked files to check"
    "no repository   |true          |     |git could not list the tracked files"
    "git fails       |git init -q . && git add -A|$work/broken-git|git could not list the tracked files"
)
failures=0
for check in check-format.sh check-readme-install.sh; do
    for row in "${cases[@]}"; do
        IFS='|' read -r name make extra_path expected <<<"$row"
        name="$(echo $name)"
        extra_path="$(echo $extra_path)"
        tree="$work/$check.${name// /-}"
        mkdir -p "$tree/scripts"
        cp "$source_dir/scripts/$check" "$source_dir/scripts/tracked-files.sh" "$tree/scripts/"
        (cd "$tree" && eval "$make")
        status=0
        PATH="${extra_path:+$extra_path:}$PATH" "$tree/scripts/$check" </dev/null >"$tree.out" 2>&1 || status=$?
        if [ "$status" -eq 0 ] || ! grep -qF "$expected" "$tree.out"; then
            echo "FAIL: $check, $name: exit $status, expected \"$expected\"; printed:" >&2
            sed 's/^/    /' "$tree.out" >&2
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ] && echo "every check refused an empty file list"
exit $((failures > 0))
