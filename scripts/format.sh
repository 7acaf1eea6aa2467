#!/bin/sh
# Lays out the sources of src/, tests/, bench/ and fuzz/ as .clang-format
# says, with the pinned clang-format (Debian 12's, version 14: its layout
# changes from one version to the next).
#   scripts/format.sh           rewrites every file that differs
#   scripts/format.sh --check   changes nothing; shows each difference and
#                               fails when there is one (the test command's check)
# Hand-laid tables stand between "// clang-format off" and "// clang-format on".
set -e
cd "$(dirname "$0")/.."
version=$(clang-format --version 2>/dev/null) || { echo "clang-format is not installed (Debian's clang-format)"; exit 1; }
case "$version" in
*" version 14."*) ;;
*) echo "the layout is clang-format 14's; this is: $version"; exit 1 ;;
esac
files=$(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = --check ]; then
    echo "$files" | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 16 clang-format --dry-run --Werror
    echo "format check: $(echo "$files" | wc -l) files laid out as .clang-format says"
else
    echo "$files" | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 16 clang-format -i
fi
