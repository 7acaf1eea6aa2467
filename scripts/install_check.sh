#!/bin/sh
# Installs a configured build into a temporary prefix and checks the result:
# for every manual page in man/, the page and its program are installed, the
# program runs, and the page renders without a warning (groff -ww, man, and
# mandoc -T lint when mandoc is installed).
# Usage: scripts/install_check.sh [BUILD_DIR]   (default build/test)
set -e
cd "$(dirname "$0")/.."
build=${1:-build/test}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() { echo "INSTALL CHECK FAILED: $*" >&2; status=1; }

for source in man/*.1; do
    name=$(basename "$source" .1)
    page="$prefix/share/man/man1/$name.1"
    program="$prefix/bin/$name"
    [ -f "$page" ] || { fail "$page is not installed"; continue; }
    cmp -s "$source" "$page" || fail "$page differs from $source"
    if [ ! -x "$program" ]; then
        fail "$program is not installed"
    elif ! "$program" --version </dev/null >/dev/null 2>&1; then
        fail "$program --version failed"
    fi
    warnings=$(LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 "$page" 2>&1) || fail "groff failed on $page"
    [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l failed on $page"
    [ -z "$warnings" ] || fail "man warns on $page: $warnings"
    if command -v mandoc >/dev/null 2>&1; then
        warnings=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc lint fails on $page: $warnings"
    fi
    found=$(man -M "$prefix/share/man" -w "$name" 2>/dev/null) || true
    [ "$found" = "$page" ] || fail "man -M $prefix/share/man does not find $name"
done
# The bash completion is installed and completes the commands.
completion="$prefix/share/bash-completion/completions/veskarot-disk"
if [ ! -f "$completion" ]; then
    fail "$completion is not installed"
elif command -v bash >/dev/null 2>&1; then
    got=$(bash -c '. "$1"; COMP_WORDS=("$2" f); COMP_CWORD=1; _veskarot_disk; printf "%s " "${COMPREPLY[@]}"' \
        _ "$completion" "$prefix/bin/veskarot-disk")
    [ "$got" = "format free " ] || fail "the bash completion gives \"$got\" for f"
fi
[ "$status" -eq 0 ] && echo "install check: $(ls man/*.1 | wc -l) program(s) and manual page(s) installed and clean"
exit $status
