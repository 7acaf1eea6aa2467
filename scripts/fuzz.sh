#!/bin/sh
# Builds the libFuzzer targets with clang and runs them side by side, each in
# a process of its own for VESKAROT_FUZZ_SECONDS (default 60) on a copy of its
# seed corpus (fuzz/corpus/NAME); the log of each is build/fuzz/NAME.log.
# Fails on a crash, a hang or a sanitizer report in any of them.
# The targets write their diskette images and MS-DOS files many times an
# input: they do it on a memory file system (/dev/shm) when there is one.
# The build uses -O2, as libFuzzer advises, with assertions kept.
set -e
cd "$(dirname "$0")/.."
seconds=${VESKAROT_FUZZ_SECONDS:-60}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

# Fuzzes the target $1 for the whole time; fails when the fuzzer found something.
fuzz_target() {
    name=$(basename "$1")
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
    if TMPDIR="$scratch" "$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="build/fuzz/$name-" "$work" >"build/fuzz/$name.log" 2>&1; then
        found=0
    else
        found=1
    fi
    rm -rf "$work"
    return $found
}

# AddressSanitizer records where every block was allocated; two frames of
# it rather than thirty make the targets a third faster, and a finding is
# run again from its artifact with the full stack when it is looked into.
ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=2}
export ASAN_OPTIONS

scratch=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi

running=""
for target in build/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    echo "fuzzing $(basename "$target") for ${seconds}s"
    fuzz_target "$target" &
    running="$running $!:$(basename "$target")"
done

status=0
for entry in $running; do
    name=${entry#*:}
    if wait "${entry%%:*}"; then
        echo "$name: $(tail -1 "build/fuzz/$name.log")"
    else
        echo "FUZZ FAILURE in $name:"
        tail -40 "build/fuzz/$name.log"
        status=1
    fi
done
exit $status
