#!/usr/bin/env bash
# Checks that each layer includes only the layers below it, and that only the user
# interface (ui/), the reports drawn with its chart (report/) and the desktop
# program (app/gui/) include Qt Widgets or the chart library:
#   model/ <- link/, files/, views/ <- session/ <- app/   (nothing includes app/)
#   analysis/ (statistics, limits, decays) and archive/ sit over the lower layers,
#   report/ over analysis/; only app/ includes them.
#   ui/ (the widgets and the chart) sits over the plain layers and under report/
#   and app/.
set -euo pipefail
root="${1:?source root}"
cd "$root"
status=0

# allowed <folder> <folders it may include from>
allowed() {
  local folder="$1"
  shift
  local pattern
  pattern="$(printf '%s|' "$folder" "$@")"
  pattern="${pattern%|}"
  # Project includes are "folder/..."; system and Qt headers use <...>.
  while IFS= read -r line; do
    local file="${line%%:*}"
    local target
    target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")"
    if [[ "$target" == "$line" ]]; then continue; fi  # an include without a folder (generated forms)
    if ! [[ "$target" =~ ^($pattern)$ ]]; then
      echo "layer violation: $file includes $target/ (${folder}/ may include only: $*)"
      status=1
    fi
  done < <(grep -rHn '#include "' "$folder" --include='*.h' --include='*.cpp' || true)
}

allowed model
allowed link model
allowed files model
allowed views model
allowed session model link files
allowed analysis model files views
allowed archive model files
allowed ui model files views analysis archive
allowed report model files views analysis ui
allowed app model link files views session analysis archive report ui

# Qt Widgets' headers (and QAction, the menus' type, which Qt keeps in Qt GUI) and
# the chart library's. The second argument, where given, is the folder of Qt Widgets'
# own headers, whose names are the whole list.
widget_headers="QAction|QActionGroup|QShortcut|QApplication|QWidget|QDialog|QMainWindow|QMenu|QMenuBar|QtWidgets.*|qcustomplot\.h"
widget_headers+="|QPrintDialog|QPrintPreviewDialog|QPrintPreviewWidget"
if [[ -n "${2:-}" && -d "$2" ]]; then
  widget_headers+="|$(find "$2" -maxdepth 1 -type f -name 'Q*' -printf '%f\n' | sort | paste -sd '|')"
fi
for folder in model link files views session analysis archive app/cli tools; do
  [[ -d "$folder" ]] || continue
  while IFS= read -r line; do
    echo "widget include outside the user interface: $line (only ui/, report/ and app/gui/ may)"
    status=1
  done < <(grep -rHnE "#include <($widget_headers)>" "$folder" --include='*.h' --include='*.cpp' || true)
done

exit $status
