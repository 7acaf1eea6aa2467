#!/bin/sh
# Builds VESKAROT and starts it on ready demo drives: A: is the directory
# demo/msdos, B: the COCO diskette image demo/coco.dsk (prepared on first run).
set -e
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages $BUILD_PACKAGES
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p demo/msdos
if [ -x build/release/veskarot-demo ]; then
    build/release/veskarot-demo demo
fi
cd demo/msdos
exec ../../build/release/veskarot --drive A=. --drive B=../coco.dsk "$@"
