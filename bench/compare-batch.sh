#!/usr/bin/env bash
# Files per second of a whole batch: korvanix-convert against ImageMagick's
# mogrify and a Pillow loop, side by side in one run.
#
#   bench/compare-batch.sh [BUILD_DIR] [COUNT] [RUNS]
#
# Writes COUNT (default 1000) distinct 24-bit bitmaps of 256 x 256 into a
# scratch folder, then makes a 64 x 64 icon of each with
#   korvanix-convert -s 64 -o OUT BITMAP...            (one process, -j default)
#   mogrify -path OUT -format ico -sample 64x64! BITMAP... (one process)
#   python3: Image.open(b).resize((64, 64), NEAREST).save(OUT/b.ico) per bitmap
# The three take turns for RUNS rounds (default 3), each run into an emptied
# folder; each program's best round is reported. The bitmaps are read from the page cache. korvanix-convert makes
# every icon durable on disk before it ends (one sync per group of icons);
# the other two leave theirs to the system's write-back.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
count="${2:-1000}"
runs="${3:-3}"
ours="$build/korvanix-convert"
if [ ! -x "$ours" ]; then
    echo "$0: $ours is missing; build it first (cmake --build $build --target korvanix-convert)" >&2
    exit 2
fi
mogrify="$(command -v mogrify || true)"
if [ -z "$mogrify" ]; then
    echo "$0: ImageMagick's mogrify is not installed (apt-get install imagemagick)" >&2
    exit 2
fi
# The system's Python carries Debian's Pillow (python3-pil).
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3)"
if ! "$python" -c 'import PIL' 2> /dev/null; then
    echo "$0: Pillow is not installed (apt-get install python3-pil)" >&2
    exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvanix-batch-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bitmaps" "$scratch/out"

# Distinct pictures: windows onto one large pattern at a different offset each.
"$python" - "$scratch/bitmaps" "$count" << 'PYTHON'
import struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
side = 256
row = side * 3
pattern = bytes(((x * 7 + y) & 255) for y in range(2 * side) for x in range(row))
header = b"BM" + struct.pack("<IHHI", 54 + row * side, 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, row * side, 2835, 2835, 0, 0)
for i in range(count):
    start = (i * 3 * 97) % (row * side)
    with open(f"{folder}/b{i:05d}.bmp", "wb") as out:
        out.write(header + info + pattern[start:start + row * side])
PYTHON
cat "$scratch"/bitmaps/*.bmp > /dev/null  # into the page cache

pillow_loop='
import os, sys
from PIL import Image
out = sys.argv[1]
for path in sys.argv[2:]:
    name = os.path.splitext(os.path.basename(path))[0] + ".ico"
    Image.open(path).resize((64, 64), Image.NEAREST).save(os.path.join(out, name), sizes=[(64, 64)])
'

# Wall time of one run in nanoseconds, into an emptied output folder;
# "failed" when the run fails or leaves other than COUNT icons.
run_time() {
    local start end
    rm -rf "$scratch/out" && mkdir "$scratch/out"
    start="$(date +%s%N)"
    if ! "$@" > /dev/null 2> "$scratch/error"; then
        echo "$0: $1 failed:" >&2
        sed 's/^/  /' "$scratch/error" | head -n 5 >&2
        echo failed
        return
    fi
    end="$(date +%s%N)"
    if [ "$(find "$scratch/out" -name '*.ico' | wc -l)" -ne "$count" ]; then
        echo "$0: $1 did not write $count icons" >&2
        echo failed
        return
    fi
    echo $((end - start))
}

# The smaller of two times, "failed" winning.
best_of() {
    if [ "$1" = failed ] || [ "$2" = failed ]; then
        echo failed
    elif [ -z "$1" ] || [ "$2" -lt "$1" ]; then
        echo "$2"
    else
        echo "$1"
    fi
}

# The programs take turns, round after round, so that a change in the
# machine's load falls on all of them alike; each keeps its best round.
cd "$scratch/bitmaps"
ours_ns="" mogrify_ns="" pillow_ns=""
for ((round = 0; round < runs; round++)); do
    ours_ns="$(best_of "$ours_ns" "$(run_time "$ours" -s 64 -o "$scratch/out" ./*.bmp)")"
    mogrify_ns="$(best_of "$mogrify_ns" "$(run_time "$mogrify" -path "$scratch/out" -format ico -sample '64x64!' ./*.bmp)")"
    pillow_ns="$(best_of "$pillow_ns" "$(run_time "$python" -c "$pillow_loop" "$scratch/out" ./*.bmp)")"
done
seconds() {
    if [ "$1" = failed ]; then echo failed; else awk -v ns="$1" 'BEGIN { printf "%.3f\n", ns / 1e9 }'; fi
}
ours_s="$(seconds "$ours_ns")" mogrify_s="$(seconds "$mogrify_ns")" pillow_s="$(seconds "$pillow_ns")"

echo "bitmaps:          $count of 256 x 256 at 24 bits, icons of 64 x 64; best of $runs rounds"
echo "korvanix-convert: $ours (jobs: one per core, $(nproc) cores)"
echo "mogrify:          $mogrify ($("$mogrify" -version | head -n 1))"
echo "Pillow:           $("$python" -c 'import PIL; print(PIL.__version__)') on $("$python" --version)"
printf '%-18s %10s %12s %14s\n' program seconds "files/s" "vs mogrify"
for entry in "korvanix-convert:$ours_s" "mogrify:$mogrify_s" "Pillow loop:$pillow_s"; do
    name="${entry%%:*}" seconds="${entry#*:}"
    if [ "$seconds" = failed ]; then
        printf '%-18s %10s %12s %14s\n' "$name" failed - -
        continue
    fi
    rate="$(awk -v n="$count" -v s="$seconds" 'BEGIN { printf "%.0f", n / s }')"
    ratio="-"
    if [ "$mogrify_s" != failed ]; then
        ratio="$(awk -v m="$mogrify_s" -v s="$seconds" 'BEGIN { printf "%.1fx", m / s }')"
    fi
    printf '%-18s %10s %12s %14s\n' "$name" "$seconds" "$rate" "$ratio"
done
