#!/bin/sh
# Installs what is missing, builds and runs every test: the suite, then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
./scripts/layer_check.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
./scripts/install_check.sh build/test

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset sanitize -j "$jobs"

if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
    ./scripts/fuzz.sh
fi
