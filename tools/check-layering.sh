#!/usr/bin/env bash
# Checks the includes of a source tree against the folder order of
# cmake/Layers.txt: a file includes only folders on rows above its own (and its
# own folder); code outside ui/ includes no ui/ header and no widget, GUI or
# web-engine header; inside a folder no two sub-folders include each other; a
# subsystem's ui/ includes no other subsystem's ui/ (only
# the shared layers' ui/, the rows before "--- subsystems"), apart from the
# includes the exceptions list names; a role header names no method after a
# control (_Click). It also checks that every folder of the
# source tree has its row in the README's layout table (its sub-folders named
# there) and in the layer table of the architecture page, and that this table
# lists the folders in the order of cmake/Layers.txt.
# Usage: check-layering.sh [src-folder] [layers-table] [readme] [architecture-page] [exceptions]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src=${1:-$here/src}
table=${2:-$here/cmake/Layers.txt}
readme=${3:-$here/README.md}
architecture=${4:-$here/docs/architecture.md}
exceptions=${5:-$here/tools/layering-exceptions.txt}
# The include check reads the tables from inside the source folder.
table=$(realpath "$table")
exceptions=$(realpath "$exceptions")

fail=0
# A role (an interface other screens call, in core/ui/ScreenRoles.h or a header
# of its own) is named for what the caller gets or asks, never after a control:
# no pure virtual or role method may end in _Click.
clicks=$( (grep -nE '_Click *\(' "$src/core/ui/ScreenRoles.h" | sed "s|^|$src/core/ui/ScreenRoles.h:|" || true;
    grep -rnE 'virtual [^;]*_Click *\(' --include='*.h' "$src" || true) | sort -u)
if [ -n "$clicks" ]; then
    echo "Control names in role headers:"
    echo "$clicks"
    fail=1
fi
widgets=$(grep -rnE '#include *[<"](QtWidgets|QtGui|QtWebEngine[A-Za-z]*|QWidget|QDialog|QMainWindow|QMessageBox|QApplication|QAbstractButton|QPushButton|QLabel|QLineEdit|QComboBox|QTableWidget|QWebEngine[A-Za-z]*|QPixmap|QFont|QColor)[>/".]' \
    --include='*.h' --include='*.cpp' "$src" | grep -vE '/ui/|/app/' || true)
if [ -n "$widgets" ]; then
    echo "Widget headers outside ui/:"
    echo "$widgets"
    fail=1
fi

# Event turns go through platform/ only (platform/EventTurns.h): inside an
# open unit of writes a turn there only repaints, where a direct call of the
# loop would let a timer's statement join the unit.
turns=$(cd "$src" && grep -rnE '(^|[^A-Za-z_])processEvents *\(' --include='*.h' --include='*.cpp' . |
    grep -vE '^\./platform/|^[^:]*:[0-9]+: *//' | sed -E 's|^\./([^:]*:[0-9]+):.*|\1: calls processEvents|' || true)
if [ -n "$turns" ]; then
    echo "Event turns outside platform/ (platform::eventturns::take):"
    echo "$turns"
    fail=1
fi

back=$(cd "$src" && grep -rnoE '^#include "[a-z]+/[^"]*"' --include='*.h' --include='*.cpp' . |
    awk -v table="$table" -v exceptions="$exceptions" '
        BEGIN {
            n = 0
            firstSubsystem = -1
            while ((getline line < table) > 0) {
                if (line ~ /^--- subsystems/) firstSubsystem = n
                if (line ~ /^[a-z]/) rank[line] = n++
            }
            # <header> <folder>...: the folders whose ui/ still includes it.
            while ((getline line < exceptions) > 0) {
                if (line ~ /^[a-z]/) {
                    k = split(line, w, /[ \t]+/)
                    for (i = 2; i <= k; i++) allowed[w[1] " " w[i]] = 1
                }
            }
        }
        {
            # ./<folder>/<path>:<line>:#include "<target>/<rest>"
            split($0, parts, ":")
            file = substr(parts[1], 3)
            split(file, f, "/")
            from = f[1]
            inc = $0
            sub(/^[^"]*"/, "", inc)
            sub(/"$/, "", inc)
            split(inc, t, "/")
            to = t[1]
            if (!(from in rank) || !(to in rank)) next
            fromUi = (file ~ /\/ui\//) || from == "app"
            toUi = (inc ~ /\/ui\//)
            if (rank[to] > rank[from] || (toUi && !fromUi))
                print file ":" parts[2] ": includes " inc
            else if (toUi && to != from && from != "app" && firstSubsystem >= 0 && rank[to] >= firstSubsystem &&
                     !((inc " " from) in allowed))
                print file ":" parts[2] ": includes " inc " of another subsystem'"'"'s ui/"
        }')
if [ -n "$back" ]; then
    echo "Includes against the order of $(basename "$table"):"
    echo "$back"
    fail=1
fi

# Inside a folder, its sub-folders and the folder's own files (each ui/ a part
# of its own) include one another one way only: no two parts reach each other,
# directly or through others, so that a part moves or is tested with what
# stands below it alone.
cycles=$(cd "$src" && grep -rnoE '^#include "[a-z]+/[^"]*"' --include='*.h' --include='*.cpp' . |
    awk '
        # The part of a path: <folder>, <folder>/ui, <folder>/<sub> or <folder>/<sub>/ui.
        function part(path,    p, n) {
            n = split(path, p, "/")
            if (n >= 3 && p[2] != "ui")
                return (n >= 4 && p[3] == "ui") ? p[1] "/" p[2] "/ui" : p[1] "/" p[2]
            return (n >= 3) ? p[1] "/ui" : p[1]
        }
        {
            split($0, parts, ":")
            file = substr(parts[1], 3)
            inc = $0
            sub(/^[^"]*"/, "", inc)
            sub(/"$/, "", inc)
            from = part(file)
            to = part(inc)
            split(from, a, "/")
            split(to, b, "/")
            if (from == to || a[1] != b[1])
                next
            nodes[from] = 1
            nodes[to] = 1
            if (!((from, to) in reach))
                example[from, to] = file ":" parts[2] " includes " inc
            reach[from, to] = 1
        }
        END {
            for (k in nodes)
                for (i in nodes)
                    if ((i, k) in reach)
                        for (j in nodes)
                            if ((k, j) in reach)
                                reach[i, j] = 1
            for (i in nodes)
                for (j in nodes)
                    if (i < j && (i, j) in reach && (j, i) in reach) {
                        seen = ""
                        if ((i, j) in example) seen = example[i, j]
                        if ((j, i) in example) seen = seen (seen == "" ? "" : ", ") example[j, i]
                        print i " <-> " j (seen == "" ? "" : " (" seen ")")
                    }
        }' | sort)
if [ -n "$cycles" ]; then
    echo "Parts of a folder that include each other:"
    echo "$cycles"
    fail=1
fi

# Every folder has its row in the README (src/<folder>/, its sub-folders named
# in that row) and in the architecture page's layer table.
rows=$(grep -E '^\|' "$readme" || true)
layerRows=$(awk '/^## Layers/ { on = 1; next } /^## / { on = 0 } on && /^\|/' "$architecture")
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    row=$(grep -F "\`src/$folder/\`" <<<"$rows" || true)
    if [ -z "$row" ]; then
        echo "src/$folder/ has no row in $(basename "$readme")"
        fail=1
    else
        for subdir in "$dir"*/; do
            [ -d "$subdir" ] || continue
            sub=$(basename "$subdir")
            [ "$sub" = ui ] && continue
            if ! grep -qF "\`$sub/\`" <<<"$row"; then
                echo "src/$folder/$sub/ is not named in the row of src/$folder/ in $(basename "$readme")"
                fail=1
            fi
        done
    fi
    if ! grep -qF "\`$folder/\`" <<<"$layerRows"; then
        echo "src/$folder/ has no row in $(basename "$architecture")"
        fail=1
    fi
done
order=$(grep -E '^[a-z]' "$table" | tr '\n' ' ')
listed=$(sed -nE 's/^\| `([a-z]+)\/` \|.*/\1/p' <<<"$layerRows" | tr '\n' ' ')
if [ "$order" != "$listed" ]; then
    echo "The layer table of $(basename "$architecture") lists: $listed"
    echo "$(basename "$table") has: $order"
    fail=1
fi

if [ "$fail" -ne 0 ]; then
    exit 1
fi
echo "layering ok"
