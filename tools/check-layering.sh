#!/usr/bin/env bash
# Checks the includes of a source tree against the folder order of
# cmake/Layers.txt: a file includes only folders on rows above its own (and its
# own folder); code outside ui/ includes no ui/ header and no widget, GUI or
# web-engine header. Usage: check-layering.sh [src-folder] [layers-table]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src=${1:-$here/src}
table=${2:-$here/cmake/Layers.txt}

fail=0
widgets=$(grep -rnE '#include *[<"](QtWidgets|QtGui|QtWebEngine[A-Za-z]*|QWidget|QDialog|QMainWindow|QMessageBox|QApplication|QAbstractButton|QPushButton|QLabel|QLineEdit|QComboBox|QTableWidget|QWebEngine[A-Za-z]*|QPixmap|QFont|QColor)[>/".]' \
    --include='*.h' --include='*.cpp' "$src" | grep -vE '/ui/|/app/' || true)
if [ -n "$widgets" ]; then
    echo "Widget headers outside ui/:"
    echo "$widgets"
    fail=1
fi

back=$(cd "$src" && grep -rnoE '^#include "[a-z]+/[^"]*"' --include='*.h' --include='*.cpp' . |
    awk -v table="$table" '
        BEGIN {
            n = 0
            while ((getline line < table) > 0) {
                if (line ~ /^[a-z]/) rank[line] = n++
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
        }')
if [ -n "$back" ]; then
    echo "Includes against the order of $(basename "$table"):"
    echo "$back"
    fail=1
fi

if [ "$fail" -ne 0 ]; then
    exit 1
fi
echo "layering ok"
