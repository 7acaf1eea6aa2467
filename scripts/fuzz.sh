#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a while on its
# seed corpus (fuzz/corpus/NAME). Fails on a crash, a hang or a sanitizer report.
set -e
cd "$(dirname "$0")/.."
seconds=${VESKAROT_FUZZ_SECONDS:-60}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
status=0
for target in build/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
    echo "fuzzing $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="build/fuzz/$name-" "$work" >"build/fuzz/$name.log" 2>&1; then
        echo "FUZZ FAILURE in $name:"; tail -40 "build/fuzz/$name.log"; status=1
    else
        tail -1 "build/fuzz/$name.log"
    fi
    rm -rf "$work"
done
exit $status
