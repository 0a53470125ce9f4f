#!/usr/bin/env bash
# Files per second of a whole batch on two pinned cores: korvanix-convert
# against the job's floor, the file system's floor, ImageMagick's mogrify
# (one process, and two through xargs -P 2) and Pillow (a loop, and a pool
# of two processes), side by side in one run.
#
#   bench/compare-batch.sh [BUILD_DIR] [COUNT] [RUNS]
#
# Writes COUNT (default 1000) distinct 24-bit bitmaps of 256 x 256 into a
# scratch folder, then makes a 64 x 64 icon of each with
#   korvanix-convert -s 64 -o OUT BITMAP...            (one process, -j default:
#       one thread per core it may use, here two)
#   bench-job-floor OUT 64 BITMAP...                    (reads the rows an icon
#       samples, builds the same icon bytes, writes them, one sync: plain C)
#   bench-file-system-floor OUT BYTES BITMAP...         (creates, writes and
#       renames files of an icon's size as BITMAP.ico, with one sync)
#   mogrify -path OUT -format ico -sample 64x64! BITMAP... (one process)
#   xargs -P 2 -n COUNT/2 mogrify ...                   (two processes)
#   python3: Image.open(b).resize((64, 64), NEAREST).save(OUT/b.ico) per bitmap,
#       in one loop and in a multiprocessing pool of two
# All take turns for RUNS rounds (default 3), each run into an emptied
# folder; each program's best round (by wall time) is reported with its
# files per second, its wall time over the job's floor and, less dependent
# on the machine's load, the processor time it took (user and system). The
# bitmaps are read from the page cache. korvanix-convert and both floors
# make every icon durable on disk before they end; mogrify and Pillow leave
# theirs to the system's write-back, which is synced, untimed, before the
# next program's run, so that no program's sync pays for another's icons.
# The script runs on two cores (bench/PinTwoCores.sh).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/bench/PinTwoCores.sh"
build="$(cd "${1:-$root/build}" && pwd)"
count="${2:-1000}"
runs="${3:-3}"
ours="$build/korvanix-convert"
if [ ! -x "$ours" ]; then
    echo "$0: $ours is missing; build it first (cmake --build $build --target korvanix-convert)" >&2
    exit 2
fi
floor="$build/bench-file-system-floor"
job_floor="$build/bench-job-floor"
for program in "$floor" "$job_floor"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build it first (cmake --build $build --target $(basename "$program"))" >&2
        exit 2
    fi
done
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
pillow_pool='
import os, sys
from multiprocessing import Pool
from PIL import Image
out = sys.argv[1]
def convert(path):
    name = os.path.splitext(os.path.basename(path))[0] + ".ico"
    Image.open(path).resize((64, 64), Image.NEAREST).save(os.path.join(out, name), sizes=[(64, 64)])
if __name__ == "__main__":
    with Pool(2) as pool:
        pool.map(convert, sys.argv[2:], chunksize=50)
'
half=$(((count + 1) / 2))

# Wall and processor seconds (user and system, children included) of one
# run into an emptied output folder, as "WALL CPU"; "failed" when the run
# fails or leaves other than COUNT icons.
run_time() {
    local TIMEFORMAT='%3R %3U %3S' times
    rm -rf "$scratch/out" && mkdir "$scratch/out"
    # What the program before left to the write-back (mogrify's and
    # Pillow's icons, the removal of the last icons) is written out first,
    # untimed: a program that syncs would otherwise pay for it.
    sync -f "$scratch"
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
ours_run="" job_run="" floor_run="" mogrify_run="" mogrify2_run="" pillow_run="" pool_run=""
for ((round = 0; round < runs; round++)); do
    ours_run="$(best_of "$ours_run" "$(run_time "$ours" -s 64 -o "$scratch/out" ./*.bmp)")"
    job_run="$(best_of "$job_run" "$(run_time "$job_floor" "$scratch/out" 64 ./*.bmp)")"
    floor_run="$(best_of "$floor_run" "$(run_time "$floor" "$scratch/out" "$icon_bytes" ./*.bmp)")"
    mogrify_run="$(best_of "$mogrify_run" "$(run_time "$mogrify" -path "$scratch/out" -format ico -sample '64x64!' ./*.bmp)")"
    mogrify2_run="$(best_of "$mogrify2_run" "$(run_time bash -c 'printf "%s\0" ./*.bmp | xargs -0 -P 2 -n "$1" "$2" -path "$3" -format ico -sample 64x64!' \
        - "$half" "$mogrify" "$scratch/out")")"
    pillow_run="$(best_of "$pillow_run" "$(run_time "$python" -c "$pillow_loop" "$scratch/out" ./*.bmp)")"
    pool_run="$(best_of "$pool_run" "$(run_time "$python" -c "$pillow_pool" "$scratch/out" ./*.bmp)")"
done

echo "bitmaps:          $count of 256 x 256 at 24 bits, icons of 64 x 64; best of $runs rounds"
echo "cores:            $KORVANIX_BENCH_PINNED (taskset), $(nproc) usable"
echo "korvanix-convert: $ours (jobs: one per usable core)"
echo "mogrify:          $mogrify ($("$mogrify" -version | head -n 1))"
echo "Pillow:           $("$python" -c 'import PIL; print(PIL.__version__)') on $("$python" --version)"
echo "load average:     $(cut -d ' ' -f 1-3 /proc/loadavg) (the machine may be shared: compare within this run)"
printf '%-20s %8s %9s %10s %8s %10s\n' program "wall s" "files/s" "x job floor" "cpu s" "x mogrify"
for entry in "korvanix-convert:$ours_run" "job floor:$job_run" "file system floor:$floor_run" \
    "mogrify:$mogrify_run" "xargs -P 2 mogrify:$mogrify2_run" "Pillow loop:$pillow_run" "Pillow pool of 2:$pool_run"; do
    name="${entry%%:*}" run="${entry#*:}"
    if [ "$run" = failed ] || [ "$job_run" = failed ] || [ "$mogrify_run" = failed ]; then
        printf '%-20s %8s\n' "$name" "${run%% *}"
        continue
    fi
    awk -v name="$name" -v n="$count" -v wall="${run%% *}" -v cpu="${run##* }" \
        -v jwall="${job_run%% *}" -v mwall="${mogrify_run%% *}" 'BEGIN {
            printf "%-20s %8.3f %9.0f %10.2fx %8.3f %9.1fx\n", name, wall, n / wall, wall / jwall, cpu, mwall / wall
        }'
done
echo "x job floor: wall time over the job floor's (lower is better); x mogrify: mogrify's wall time over this one's."
echo "Target: korvanix-convert within 1.3x of the job floor."
