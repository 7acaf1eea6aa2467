#!/bin/sh
# Fails when an include points where the layers do not allow: each folder of
# src/ is a unit (the host layer's rooms are platform/base, platform/terminal,
# platform/dos and platform/disk), a unit may include its own headers and the
# headers of the units below it, and from another room of the host layer only
# the headers that room marks public. Also fails on an include cycle among
# headers, and on a cycle among the units themselves.
#
# tests/ mirrors src/. The host layer's tests (tests/platform/ROOM/) are held
# to their room's rules: nothing above the host layer, a room's private
# headers only in its own tests. The other tests drive the layers above
# through the host layer (the program through its screens, the image formats
# through the COCO file system), as the test rigs (tests/support, tests/e2e,
# tests/robustness, tests/tools) and bench/ do: they may include any header.
# Every include must name a unit that exists.
# Prints every fault as "file:line: what".
cd "$(dirname "$0")/.."

# unit: the units it stands on directly (what they stand on follows). The
# same order as the libraries in CMakeLists.txt.
below='
platform/base:
platform/dos: platform/base platform/disk
platform/terminal: platform/base platform/dos
platform/disk: platform/base
settings:
errors: platform/base settings
ui: errors settings platform/terminal platform/dos platform/disk
basic:
dump:
cocodisk: errors settings platform/disk
cocofs: cocodisk
browser: cocofs basic dump ui
config: browser
linefeed: browser
transfer: browser
viewprint: browser
app: config linefeed transfer viewprint
diskcli: cocofs basic dump platform/dos
'

# room: the headers other units may include. A header not named here is
# its room's own.
public='
platform/base: clock.h cp437.h dos_replace.h host_paths.h host_permissions.h host_process.h screen_keep_up.h terminal_signals.h
platform/terminal: bios_video.h console.h scan_codes.h terminal_console.h text_screen.h
platform/dos: dos.h dos_errors.h
platform/disk: bios_disk.h disk_faults.h drives.h hdb_drives.h disk_image.h disk_operation.h diskette_types.h image_lock.h parameter_table_offsets.h
'

status=0
fault() {
    echo "$1"
    status=1
}

# Every include of src/, tests/ and bench/ as "file line header", judged in
# one pass: the units each unit reaches are the closure of the table above.
faults=$(find src tests bench -name '*.cpp' -o -name '*.h' | sort | xargs grep -n '^#include "[a-z_/0-9]*\.h"' |
    sed 's/^\([^:]*\):\([0-9]*\):#include "\([^"]*\)".*/\1 \2 \3/' |
    awk -v below="$below" -v public="$public" '
    BEGIN {
        n = split(below, lines, "\n")
        for (i = 1; i <= n; ++i) {
            if (split(lines[i], parts, ":") != 2) continue
            unit[parts[1]] = 1
            under[parts[1]] = parts[2]
        }
        for (u in unit) {
            todo = u
            while (todo != "") {
                k = split(todo, queue, " ")
                todo = ""
                for (j = 1; j <= k; ++j) {
                    if ((u, queue[j]) in reach) continue
                    reach[u, queue[j]] = 1
                    todo = todo " " under[queue[j]]
                }
            }
        }
        n = split(public, lines, "\n")
        for (i = 1; i <= n; ++i) {
            if (split(lines[i], parts, ":") != 2) continue
            room[parts[1]] = 1
            k = split(parts[2], names, " ")
            for (j = 1; j <= k; ++j) open[parts[1], names[j]] = 1
        }
    }
    {
        file = $1; line = $2; header = $3
        dir = file; sub(/\/[^\/]*$/, "", dir)
        if (file ~ /^src\//) own = substr(dir, 5)
        else if (file ~ /^(bench|tests\/(support|e2e|robustness|tools))\//) own = "any"
        else own = substr(dir, 7)
        if (file ~ /^tests\// && own !~ /^platform\//) own = "any"
        if (own != "any" && !(own in unit)) {
            if (!(file in told)) print file ": folder " own " has no unit in scripts/layer_check.sh"
            told[file] = 1
            next
        }
        if (header !~ /\//) next  # a header beside the file (bench/)
        to = header; sub(/\/[^\/]*$/, "", to)
        name = header; sub(/^.*\//, "", name)
        if (to == "support" || to == "e2e") next
        if (!(to in unit)) { print file ":" line ": includes " header " from a folder that is no unit"; next }
        if (own == "any") next
        if (!((own, to) in reach)) { print file ":" line ": includes " header " from a unit " own " does not stand on"; next }
        if (to != own && (to in room) && !((to, name) in open))
            print file ":" line ": includes " header ", which is private to " to
    }')
[ -z "$faults" ] || fault "$faults"

# Cycles: among the units, and among the headers of src/ (tsort names the
# files of a loop on its standard error).
units_loop=$(echo "$below" | awk -F: 'NF == 2 { n = split($2, b, " "); for (i = 1; i <= n; ++i) print $1, b[i]; print $1, $1 }' |
    tsort 2>&1 >/dev/null)
[ -z "$units_loop" ] || fault "units include each other in a cycle: $units_loop"
headers_loop=$(for file in $(find src -name '*.h' | sort); do
    echo "${file#src/} ${file#src/}"
    sed -n 's/^#include "\([a-z_/0-9]*\.h\)".*/\1/p' "$file" | while read -r header; do
        echo "${file#src/} $header"
    done
done | tsort 2>&1 >/dev/null)
[ -z "$headers_loop" ] || fault "headers include each other in a cycle: $headers_loop"

[ "$status" -eq 0 ] || echo "layer check failed"
exit "$status"
