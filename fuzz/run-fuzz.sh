#!/usr/bin/env bash
# Fuzzes the bitmap reader for a bounded time.
#
#   fuzz/run-fuzz.sh BUILD_DIR SECONDS [LIBFUZZER_FLAG...]
#
# BUILD_DIR is a build folder configured with -DKORVANIX_FUZZ=ON (clang) in
# which fuzz_load_bitmap has been built. The seed bitmaps of fuzz/corpus (and
# the public collection ../shared/bmpsuite when it lies beside the project) are
# copied into a scratch corpus in BUILD_DIR/fuzz-corpus, each prefixed with the
# byte that picks the icon size; the corpus grows there from run to run and
# never touches the checkout. Exits non-zero when the fuzzer finds a crash,
# sanitizer report, leak, timeout or unexpected exception; the reproducer is
# then in BUILD_DIR/fuzz-findings (drop its first byte to get the bitmap).
# Further flags go to the fuzzer as they are (for example -fork=1
# -ignore_timeouts=1 to go on collecting after a first finding).
set -euo pipefail

if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 BUILD_DIR SECONDS [LIBFUZZER_FLAG...]" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2

fuzzer=""
for candidate in "$build/fuzz/fuzz_load_bitmap" "$build/fuzz_load_bitmap"; do
    if [ -x "$candidate" ]; then
        fuzzer="$candidate"
        break
    fi
done
if [ -z "$fuzzer" ]; then
    echo "$0: no fuzz_load_bitmap in $build (configure with -DKORVANIX_FUZZ=ON and build it)" >&2
    exit 2
fi

corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$corpus" "$findings"

# Copies one bitmap into the scratch corpus once per icon size: the size byte
# (0..3 picks 16, 32, 48, 64), then the file.
add_seed() {
    local file="$1" name="$2" size_byte
    for size_byte in 0 1 2 3; do
        { printf "\\x0$size_byte"; cat "$file"; } > "$corpus/$name-$size_byte"
    done
}

for seed in "$root"/fuzz/corpus/*.bmp; do
    add_seed "$seed" "seed-$(basename "$seed" .bmp)"
done
suite="$root/../shared/bmpsuite"
if [ -d "$suite" ]; then
    for file in "$suite"/*/*.bmp; do
        folder="$(basename "$(dirname "$file")")"
        add_seed "$file" "bmpsuite-$folder-$(basename "$file" .bmp)"
    done
else
    echo "$0: $suite not found; fuzzing from the project's own seeds only"
fi

echo "$0: fuzzing for $seconds s from $(find "$corpus" -type f | wc -l) inputs in $corpus"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
"$fuzzer" "$corpus" \
    -dict="$root/fuzz/bitmap.dict" \
    -max_total_time="$seconds" \
    -rss_limit_mb=2048 \
    -max_len=65536 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$findings/" \
    "$@" || status=$?

if [ "$status" -ne 0 ]; then
    echo "$0: the fuzzer stopped with status $status; reproducers in $findings:" >&2
    ls -l "$findings" >&2 || true
    echo "$0: replay one with: $fuzzer FILE" >&2
    exit 1
fi
echo "$0: no findings in $seconds s"
