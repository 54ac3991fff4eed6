#!/usr/bin/env bash
# Fails when code outside a ui/ folder (or the program's main) includes a
# widget, GUI or web-engine header: logic libraries stay free of windows.
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
hits=$(grep -rnE '#include *[<"](QtWidgets|QtGui|QtWebEngine[A-Za-z]*|QWidget|QDialog|QMainWindow|QMessageBox|QApplication|QAbstractButton|QPushButton|QLabel|QLineEdit|QComboBox|QTableWidget|QWebEngine[A-Za-z]*|QPixmap|QFont|QColor)[>/".]' \
    --include='*.h' --include='*.cpp' "$src" | grep -vE '/ui/|/app/' || true)
if [ -n "$hits" ]; then
    echo "Widget headers outside ui/:"
    echo "$hits"
    exit 1
fi
echo "layering ok"
