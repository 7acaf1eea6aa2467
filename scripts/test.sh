#!/bin/sh
# Installs what is missing, then runs every check and ends with one line that
# says whether all of them passed, or which failed:
#   suite       the unit, scenario and end-to-end tests
#   sanitizers  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz        every fuzz target of fuzz/ for its whole time (scripts/fuzz.sh)
#   bench       the benchmarks of bench/ built (the bench preset), so that they
#               keep building; their figures are counted by the suite's own
#               tests, and timing them is for bench/, not for this run; and
#               the optimised veskarot-disk checked: no C++ runtime among
#               the libraries it loads, and its stripped size
#   lint        clang-tidy over the program's sources (.clang-tidy, the lint preset)
#   format      the layout of src/, tests/, bench/ and fuzz/ (scripts/format.sh --check)
# The stages run side by side, each in its own build directory, and the fuzz
# targets side by side within theirs. Each stage writes its output to
# build/checks/STAGE.log; a failed stage's last lines are shown.
# A new check is a function below and one start_stage (or run_stage) line.
set -e
cd "$(dirname "$0")/.."
. scripts/packages.sh
if ! ensure_packages $BUILD_PACKAGES $TEST_PACKAGES; then
    echo "CHECKS FAILED: packages (see above)"
    exit 1
fi
./scripts/layer_check.sh || { echo "CHECKS FAILED: layers"; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
checks=build/checks
rm -rf "$checks"
mkdir -p "$checks"

# ---- the stages: each fails when its check fails ----

suite() {
    cmake --preset test >/dev/null &&
        cmake --build --preset test -j "$jobs" &&
        ctest --preset test -j "$jobs" &&
        ./scripts/install_check.sh build/test
}

sanitizers() {
    cmake --preset sanitize >/dev/null &&
        cmake --build --preset sanitize -j "$jobs" &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ctest --preset sanitize -j "$jobs"
}

fuzz() {
    ./scripts/fuzz.sh
}

bench() {
    cmake --preset bench >/dev/null &&
        cmake --build --preset bench -j "$jobs" &&
        tool_check build/bench/veskarot-disk
}

# An optimised veskarot-disk starts as a C program does: it needs no shared
# library but the C library's (the C++ runtime is linked in), and stripped
# it stays within 221,092 bytes, half of what it was when it carried the
# full-screen program.
tool_check() {
    needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    echo "$1 needs: $needed"
    case " $needed" in
    *" libstdc++"* | *" libgcc_s"* | *" libm."*)
        echo "TOOL CHECK FAILED: $1 loads the C++ runtime: $needed"
        return 1
        ;;
    esac
    stripped=$(mktemp)
    strip -o "$stripped" "$1"
    size=$(wc -c <"$stripped")
    rm -f "$stripped"
    echo "$1 stripped: $size bytes"
    if [ "$size" -gt 221092 ]; then
        echo "TOOL CHECK FAILED: $1 is $size bytes stripped, more than 221092"
        return 1
    fi
}

# The lint preset builds the program with clang-tidy beside the compiler:
# any finding fails the build.
lint() {
    cmake --preset lint >/dev/null &&
        cmake --build --preset lint -j "$jobs"
}

format() {
    ./scripts/format.sh --check
}

# The layout check (scripts/format.sh --check); VESKAROT_FORMAT_CHECK=0
# leaves it out, for a run with another clang-format than the pinned one.
format_check=${VESKAROT_FORMAT_CHECK:-1}

# ---- running them ----

# run_stage NAME [LABEL]: runs the function NAME with its output in
# build/checks/NAME.log and notes how it went; LABEL names it in the last
# line. start_stage is the same in the background (finish_stages waits).
run_stage() {
    note_stage "$@"
    check "$1"
}

start_stage() {
    note_stage "$@"
    check "$1" &
    background="${background:-} $!"
}

finish_stages() {
    for pid in ${background:-}; do
        wait "$pid" || true
    done
}

note_stage() {
    echo "$1" >>"$checks/stages"
    echo "${2:-$1}" >"$checks/$1.label"
}

check() {
    started=$(date +%s)
    echo "$1: started"
    if "$1" >"$checks/$1.log" 2>&1; then
        echo "$1: passed in $(($(date +%s) - started))s"
        touch "$checks/$1.passed"
    else
        echo "$1: FAILED after $(($(date +%s) - started))s; the end of $checks/$1.log:"
        tail -n 60 "$checks/$1.log" | sed "s/^/  $1| /"
    fi
}

# The last line: every stage passed, or the ones that did not.
summary() {
    passed=""
    failed=""
    while read -r stage; do
        if [ -f "$checks/$stage.passed" ]; then
            passed="${passed:+$passed, }$(cat "$checks/$stage.label")"
        else
            failed="${failed:+$failed, }$stage"
        fi
    done <"$checks/stages"
    if [ -n "$failed" ]; then
        echo "CHECKS FAILED: $failed (logs in $checks/)"
        return 1
    fi
    echo "all checks passed: $passed"
}

start_stage suite
start_stage sanitizers
start_stage bench
start_stage lint
[ "$format_check" = 0 ] || start_stage format
fuzz_targets=$(ls fuzz/*_fuzz.cpp 2>/dev/null | wc -l)
[ "$fuzz_targets" -eq 0 ] || start_stage fuzz "$fuzz_targets fuzz targets"
finish_stages
summary
