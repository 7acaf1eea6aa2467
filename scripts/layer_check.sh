#!/bin/sh
# Fails when a file under src/ includes a header of a higher layer: each
# folder belongs to one layer, and a file may include from its own layer and
# the layers below it. Prints every such include as "file: include".
cd "$(dirname "$0")/.."

# folder layer (the layers from the host up; the same order as the
# libraries in CMakeLists.txt)
layers='
platform 0
errors 1
settings 1
ui 1
basic 2
cocodisk 2
cocofs 2
browser 3
config 4
linefeed 4
transfer 4
viewprint 4
app 5
diskcli 6
'

status=0
for file in $(find src -name '*.cpp' -o -name '*.h' | sort); do
    folder=$(echo "$file" | cut -d/ -f2)
    own=$(echo "$layers" | awk -v f="$folder" '$1 == f { print $2 }')
    if [ -z "$own" ]; then
        echo "$file: folder $folder has no layer in scripts/layer_check.sh"
        status=1
        continue
    fi
    for include in $(sed -n 's/^#include "\([a-z_]*\)\/[^"]*".*/\1/p' "$file" | sort -u); do
        their=$(echo "$layers" | awk -v f="$include" '$1 == f { print $2 }')
        if [ -z "$their" ] || [ "$their" -gt "$own" ]; then
            grep -n "^#include \"$include/" "$file" | while IFS= read -r line; do
                echo "$file:${line%%:*}: includes ${line#*:#include } from a higher layer"
            done
            status=1
        fi
    done
done
[ "$status" -eq 0 ] || echo "layer check failed: an include points up"
exit "$status"
