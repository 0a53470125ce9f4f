#!/usr/bin/env bash
# Builds Korvanix and runs every test: the test suite, the conversion tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing
# run of the bitmap reader. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages $KORVANIX_BUILD_PACKAGES $KORVANIX_TEST_PACKAGES
jobs="$(nproc)"
# Warnings are errors here, and a test run that finds no test fails; ccache
# lets the later builds of the same sources (the README's install check)
# reuse the first.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD"
werror=-DKORVANIX_WERROR=ON

echo "== formatting"
scripts/check-format.sh

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVANIX_TESTS=ON -DKORVANIX_BENCH=ON $werror
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$jobs")

echo "== the README's install lines, without the test packages"
scripts/check-readme-install.sh

echo "== conversion and file layer tests under AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DKORVANIX_GUI=OFF -DKORVANIX_TESTS=ON -DKORVANIX_SANITIZE=ON $werror
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --no-tests=error -j"$jobs" -L "convert|fileio")

echo "== fuzzing the bitmap reader and the sampled readings of the converter and the window"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVANIX_GUI=OFF -DKORVANIX_FUZZ=ON $werror
cmake --build build-fuzz -j"$jobs"
fuzz/run-fuzz.sh build-fuzz 60

echo "== all tests passed"
