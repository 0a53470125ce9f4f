#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted by the tree's .clang-format.
# Prints the files that are not, and how to fix them.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/tracked-files.sh
tracked_files '*.cpp' '*.h'
files=("${tracked[@]}")
if ! clang-format --dry-run --Werror "${files[@]}" 2>/dev/null; then
    clang-format --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*\.\(cpp\|h\)' | sort -u >&2
    echo "These files are not formatted: run clang-format -i on them." >&2
    exit 1
fi
echo "formatting: all ${#files[@]} files match .clang-format"
