#!/usr/bin/env bash
# Fuzzes the bitmap reader and the sampled readings of the converter and the
# window for a bounded time.
#
#   fuzz/run-fuzz.sh BUILD_DIR SECONDS [LIBFUZZER_FLAG...]
#
# BUILD_DIR is a build folder configured with -DKORVANIX_FUZZ=ON (clang) in
# which the fuzz targets have been built. SECONDS is shared evenly between the
# targets: fuzz_load_bitmap (load, convert and encode; its inputs start with a
# byte that picks the icon size) and fuzz_sampled_conversion (the converter's
# and the window's sampled readings against the whole load at every icon size;
# its inputs are bitmaps as they are). KORVANIX_FUZZ_TARGETS="NAME..." runs only those targets.
#
# The seed bitmaps of fuzz/corpus (and the public collection ../shared/bmpsuite
# when it lies beside the project) are copied into a scratch corpus per target
# in BUILD_DIR/fuzz-corpus/TARGET; the corpus grows there from run to run and
# never touches the checkout. Exits non-zero when a fuzzer finds a crash,
# sanitizer report, leak, difference, hang or unexpected exception; the
# reproducer is then in BUILD_DIR/fuzz-findings (for fuzz_load_bitmap, drop
# its first byte to get the bitmap). Further flags go to the fuzzers as they
# are (for example -fork=1 -ignore_timeouts=1 to go on after a first finding).
#
# Limits: an input that runs for 25 s is a hang, not a slow machine (every
# seed runs in milliseconds); no input may take more than 512 MiB, and no
# single allocation more than 128 MiB: pixel storage follows the bytes in the
# file, so an input of at most 64 KiB never needs that much. After the
# fuzzing, fuzz_sampled_conversion runs once on a whole bitmap of over 1 GiB
# under limits of its own.
set -euo pipefail

if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 BUILD_DIR SECONDS [LIBFUZZER_FLAG...]" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
targets=(${KORVANIX_FUZZ_TARGETS:-fuzz_load_bitmap fuzz_sampled_conversion})
per_target=$(( seconds / ${#targets[@]} ))
if [ "$per_target" -lt 1 ]; then
    per_target=1
fi

find_fuzzer() {
    local candidate
    for candidate in "$build/fuzz/$1" "$build/$1"; do
        if [ -x "$candidate" ]; then
            echo "$candidate"
            return
        fi
    done
    echo "$0: no $1 in $build (configure with -DKORVANIX_FUZZ=ON and build it)" >&2
    exit 2
}

# Copies one bitmap into a target's scratch corpus: once per icon size, after
# the byte that picks it (0..3: 16, 32, 48, 64), for fuzz_load_bitmap; as it
# is for fuzz_sampled_conversion, which tries every size itself.
add_seed() {
    local target="$1" file="$2" name="$3" corpus="$4" size_byte
    if [ "$target" = fuzz_load_bitmap ]; then
        for size_byte in 0 1 2 3; do
            { printf "\\x0$size_byte"; cat "$file"; } > "$corpus/$name-$size_byte"
        done
    else
        cp "$file" "$corpus/$name"
    fi
}

suite="$root/../shared/bmpsuite"
if [ ! -d "$suite" ]; then
    echo "$0: $suite not found; fuzzing from the project's own seeds only"
fi
findings="$build/fuzz-findings"
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
    fuzzer="$(find_fuzzer "$target")"
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    for seed in "$root"/fuzz/corpus/*.bmp; do
        add_seed "$target" "$seed" "seed-$(basename "$seed" .bmp)" "$corpus"
    done
    if [ -d "$suite" ]; then
        for file in "$suite"/*/*.bmp; do
            folder="$(basename "$(dirname "$file")")"
            add_seed "$target" "$file" "bmpsuite-$folder-$(basename "$file" .bmp)" "$corpus"
        done
    fi

    echo "$0: $target for $per_target s from $(find "$corpus" -type f | wc -l) inputs in $corpus"
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=16}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    "$fuzzer" "$corpus" \
        -dict="$root/fuzz/bitmap.dict" \
        -max_total_time="$per_target" \
        -timeout=25 \
        -rss_limit_mb=512 \
        -malloc_limit_mb=128 \
        -max_len=65536 \
        -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" \
        "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$0: $target stopped with status $status; reproducers in $findings:" >&2
        ls -l "$findings" >&2 || true
        echo "$0: replay one with: $fuzzer FILE" >&2
        exit 1
    fi
done
# The differential target once more on a whole bitmap of over 1 GiB (written
# sparse, so it takes no disk): the converter and the window take it, and so
# must the whole load. libFuzzer holds the input twice, so this run takes
# about 2.5 GiB; it is left out, and said so, where less memory is free.
if [[ " ${targets[*]} " == *" fuzz_sampled_conversion "* ]]; then
    available_kib="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)"
    if [ "${available_kib:-0}" -ge $((4 * 1024 * 1024)) ]; then
        whole="$build/fuzz-corpus/whole-over-1gib.bmp"
        python3 "$root/fuzz/make-corpus.py" --whole-over-1gib "$whole"
        echo "$0: fuzz_sampled_conversion on a whole bitmap of $(stat -c %s "$whole") bytes"
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        "$(find_fuzzer fuzz_sampled_conversion)" -rss_limit_mb=6144 -malloc_limit_mb=4096 -timeout=300 \
            "$whole" || status=$?
        rm -f "$whole"
        if [ "$status" -ne 0 ]; then
            echo "$0: fuzz_sampled_conversion stopped on the whole bitmap of over 1 GiB" >&2
            exit 1
        fi
    else
        echo "$0: less than 4 GiB of memory free: the whole bitmap of over 1 GiB is left out"
    fi
fi
echo "$0: no findings in $seconds s"
