#!/usr/bin/env bash
# What reading a bitmap costs when it comes through a pipe, and when it is a
# sparse file: korvanix-convert's wall time, CPU time and peak memory, side
# by side with the same bytes through a path, in one run on two pinned cores.
#
#   bench/piped-and-sparse.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default: build) holds korvanix-convert. KORVANIX_BASELINE=PATH
# adds rows for another korvanix-convert (an earlier build) run the same way.
# The bitmaps are written sparse into a scratch folder that is removed at the
# end, so they take almost no disk:
#   rgb24-1.06GiB  20000 x 19000 at 24 bits, the bottom row red, 1.06 GiB of
#                  pixels: through its path and piped in (cat FILE | ... -)
#   pal1-10GB      80000 x 1000000 at one bit, 10 GB apparent size and a few
#                  bytes of data: through its path (its rows are holes)
# Each command runs RUNS times (default 3) after one warm-up; the table shows
# the median wall time (for a pipe, until the converter ends), the mean CPU
# time of the converter (user and system) and its largest resident size.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
programs=("$build/korvanix-convert")
names=("korvanix")
if [ -n "${KORVANIX_BASELINE:-}" ]; then
    programs+=("$KORVANIX_BASELINE")
    names+=("baseline")
fi
for program in "${programs[@]}"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is missing; build it first" >&2
        exit 2
    fi
done
pin=()
if command -v taskset > /dev/null && taskset -c 2,3 true 2> /dev/null; then
    pin=(taskset -c 2,3)
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch" <<'EOF'
import struct, sys

def write(path, width, height, bits, palette, head_rows):
    row = ((width * bits + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, 0, 0)
    offset = 14 + len(header) + len(palette)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 0, 0, 0, offset) + header + palette)
        out.write(head_rows(row))
        out.truncate(offset + row * height)

folder = sys.argv[1]
write(folder + "/rgb24-1.06GiB.bmp", 20000, 19000, 24, b"",
      lambda row: (b"\x00\x00\xff" * 20000).ljust(row, b"\0"))
write(folder + "/pal1-10GB.bmp", 80000, 1000000, 1, b"\0\0\0\0\xff\xff\xff\0",
      lambda row: b"\xff" * 100)
EOF

# Runs the converter (the arguments after the input) RUNS times after a
# warm-up, its bitmap given by path, or piped in from cat when INPUT is
# "pipe:FILE"; prints the median wall ms, the mean CPU ms of the converter
# and its largest resident MiB (measured by GNU time around it alone).
measure() {
    python3 - "$runs" "$@" <<'EOF'
import statistics, subprocess, sys, tempfile, time
runs, source, command = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
walls, cpus, peak = [], [], 0
with tempfile.NamedTemporaryFile("r") as peak_file:
    timed = ["/usr/bin/time", "-f", "%M %U %S", "-o", peak_file.name] + command
    for i in range(runs + 1):
        start = time.monotonic()
        if source.startswith("pipe:"):
            cat = subprocess.Popen(["cat", source[5:]], stdout=subprocess.PIPE)
            status = subprocess.call(timed + ["-"], stdin=cat.stdout, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            cat.stdout.close()
            cat.wait()
        else:
            status = subprocess.call(timed + [source], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.monotonic() - start
        if status != 0:
            print("refused")
            sys.exit(0)
        peak_file.seek(0)
        kib, user, system = peak_file.read().split()[-3:]
        if i == 0:
            continue
        walls.append(wall * 1000)
        cpus.append((float(user) + float(system)) * 1000)
        peak = max(peak, int(kib) / 1024)
print(f"{statistics.median(walls):10.1f} ms {statistics.mean(cpus):10.1f} ms {peak:8.1f} MiB")
EOF
}

printf '%-10s %-28s %13s %13s %12s\n' program case wall cpu "peak rss"
for i in "${!programs[@]}"; do
    program="${programs[$i]}"
    name="${names[$i]}"
    printf '%-10s %-28s %s\n' "$name" "rgb24-1.06GiB path" \
        "$(measure "$scratch/rgb24-1.06GiB.bmp" "${pin[@]}" "$program" -o "$scratch/out.ico")"
    printf '%-10s %-28s %s\n' "$name" "rgb24-1.06GiB pipe" \
        "$(measure "pipe:$scratch/rgb24-1.06GiB.bmp" "${pin[@]}" "$program" -o "$scratch/out.ico")"
    printf '%-10s %-28s %s\n' "$name" "pal1-10GB path (sparse)" \
        "$(measure "$scratch/pal1-10GB.bmp" "${pin[@]}" "$program" -o "$scratch/out.ico")"
done
