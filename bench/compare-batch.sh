#!/usr/bin/env bash
# Files per second of a whole batch: korvanix-convert against the file
# system's floor, ImageMagick's mogrify and a Pillow loop, side by side in one
# run.
#
#   bench/compare-batch.sh [BUILD_DIR] [COUNT] [RUNS]
#
# Writes COUNT (default 1000) distinct 24-bit bitmaps of 256 x 256 into a
# scratch folder, then makes a 64 x 64 icon of each with
#   korvanix-convert -s 64 -o OUT BITMAP...            (one process, -j default)
#   bench-file-system-floor OUT BYTES BITMAP...         (creates, writes and
#       renames files of an icon's size as BITMAP.ico, with one sync)
#   mogrify -path OUT -format ico -sample 64x64! BITMAP... (one process)
#   python3: Image.open(b).resize((64, 64), NEAREST).save(OUT/b.ico) per bitmap
# The three take turns for RUNS rounds (default 3), each run into an emptied
# folder; each program's best round (by wall time) is reported with its
# files per second and, less dependent on the machine's load, the processor
# time it took (user and system). The bitmaps are read from the page cache. korvanix-convert makes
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
floor="$build/bench-file-system-floor"
if [ ! -x "$floor" ]; then
    echo "$0: $floor is missing; build it first (cmake --build $build --target bench-file-system-floor)" >&2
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
# The size of one icon, for the floor's files.
"$ours" -s 64 -o "$scratch/out/one.ico" "$scratch/bitmaps/b00000.bmp"
icon_bytes="$(stat -c %s "$scratch/out/one.ico")"

pillow_loop='
import os, sys
from PIL import Image
out = sys.argv[1]
for path in sys.argv[2:]:
    name = os.path.splitext(os.path.basename(path))[0] + ".ico"
    Image.open(path).resize((64, 64), Image.NEAREST).save(os.path.join(out, name), sizes=[(64, 64)])
'

# Wall and processor seconds (user and system, children included) of one
# run into an emptied output folder, as "WALL CPU"; "failed" when the run
# fails or leaves other than COUNT icons.
run_time() {
    local TIMEFORMAT='%3R %3U %3S' times
    rm -rf "$scratch/out" && mkdir "$scratch/out"
    if ! times="$( { time "$@" > /dev/null 2> "$scratch/error"; } 2>&1)"; then
        echo "$0: $1 failed:" >&2
        sed 's/^/  /' "$scratch/error" | head -n 5 >&2
        echo failed
        return
    fi
    if [ "$(find "$scratch/out" -name '*.ico' | wc -l)" -ne "$count" ]; then
        echo "$0: $1 did not write $count icons" >&2
        echo failed
        return
    fi
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<< "$times"
}

# Of two runs, the one with the smaller wall time; "failed" wins.
best_of() {
    if [ "$1" = failed ] || [ "$2" = failed ]; then
        echo failed
    elif [ -z "$1" ] || awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { exit !(b < a) }'; then
        echo "$2"
    else
        echo "$1"
    fi
}

# The programs take turns, round after round, so that a change in the
# machine's load falls on all of them alike; each keeps its best round.
cd "$scratch/bitmaps"
ours_run="" floor_run="" mogrify_run="" pillow_run=""
for ((round = 0; round < runs; round++)); do
    ours_run="$(best_of "$ours_run" "$(run_time "$ours" -s 64 -o "$scratch/out" ./*.bmp)")"
    floor_run="$(best_of "$floor_run" "$(run_time "$floor" "$scratch/out" "$icon_bytes" ./*.bmp)")"
    mogrify_run="$(best_of "$mogrify_run" "$(run_time "$mogrify" -path "$scratch/out" -format ico -sample '64x64!' ./*.bmp)")"
    pillow_run="$(best_of "$pillow_run" "$(run_time "$python" -c "$pillow_loop" "$scratch/out" ./*.bmp)")"
done

echo "bitmaps:          $count of 256 x 256 at 24 bits, icons of 64 x 64; best of $runs rounds"
echo "korvanix-convert: $ours (jobs: one per core, $(nproc) cores)"
echo "mogrify:          $mogrify ($("$mogrify" -version | head -n 1))"
echo "Pillow:           $("$python" -c 'import PIL; print(PIL.__version__)') on $("$python" --version)"
echo "load average:     $(cut -d ' ' -f 1-3 /proc/loadavg)"
printf '%-18s %8s %9s %11s %8s %11s\n' program "wall s" "files/s" "vs mogrify" "cpu s" "cpu vs mog"
for entry in "korvanix-convert:$ours_run" "file system floor:$floor_run" "mogrify:$mogrify_run" "Pillow loop:$pillow_run"; do
    name="${entry%%:*}" run="${entry#*:}"
    if [ "$run" = failed ] || [ "$mogrify_run" = failed ]; then
        printf '%-18s %8s\n' "$name" "${run%% *}"
        continue
    fi
    awk -v name="$name" -v n="$count" -v wall="${run%% *}" -v cpu="${run##* }" \
        -v mwall="${mogrify_run%% *}" -v mcpu="${mogrify_run##* }" 'BEGIN {
            printf "%-18s %8.3f %9.0f %10.1fx %8.3f %10.1fx\n", name, wall, n / wall, mwall / wall, cpu, mcpu / cpu
        }'
done
