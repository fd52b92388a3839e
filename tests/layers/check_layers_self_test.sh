#!/usr/bin/env bash
# The layer checker itself: it passes a tree that keeps the rules and fails one
# that breaks any of them, each break in a scratch tree of its own.
set -euo pipefail
checker="${1:?check_layers.sh}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0

# tree <name>: a small tree that keeps every rule.
tree() {
  local root="$scratch/$1"
  mkdir -p "$root"/{model,views,analysis,archive,session,ui/chart,report,app/gui,app/cli}
  echo '#include <string>' >"$root/model/recording.h"
  echo '#include "model/recording.h"' >"$root/views/panel_layout.h"
  echo '#include <QWidget>' >"$root/ui/chart/chart_view.h"
  printf '#include "ui/chart/chart_view.h"\n#include <qcustomplot.h>\n' >"$root/report/report_chart.cpp"
  printf '#include <QMenu>\n#include "ui/chart/chart_view.h"\n' >"$root/app/gui/controller.cpp"
  echo "$root"
}

expect() {
  local want="$1" what="$2" root="$3"
  if bash "$checker" "$root" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [[ "$got" != "$want" ]]; then
    echo "self-test: expected $want for $what, got $got"
    status=1
  fi
}

expect pass "a tree that keeps the rules" "$(tree clean)"

root="$(tree layer)"
echo '#include "views/panel_layout.h"' >>"$root/model/recording.h"
expect fail "model/ including views/" "$root"

for case in "analysis <QWidget>" "archive <QDialog>" "session <QAction>" "views <qcustomplot.h>" \
  "app/cli <QApplication>" "analysis <QtWidgets/QMenu>"; do
  folder="${case%% *}"
  header="${case#* }"
  root="$(tree "widgets-${folder//\//-}")"
  echo "#include $header" >"$root/$folder/plain.cpp"
  expect fail "$folder/ including $header" "$root"
done

root="$(tree ui-below)"
echo '#include "ui/chart/chart_view.h"' >"$root/analysis/plain.h"
expect fail "analysis/ including ui/" "$root"

exit $status
