#!/usr/bin/env bash
# Fails when a file under core/ includes a widget or GUI header
# (<QtWidgets/...>, <QtGui/...>: Qt's own include root makes them compile
# although core links neither) or reaches past its layer's include root with
# a "../" include; names each line. ui/framework cannot include screens/ at
# all: that is the include roots' work (ui/CMakeLists.txt).
# Usage: scripts/check-layers.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
mapfile -t bad < <(find core -name '*.h' -o -name '*.cpp' | sort \
  | xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*(<Qt(Widgets|Gui)[/>]|"\.\./)' || true)
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-layers: core/ includes what its layers may not:"
  printf '  %s\n' "${bad[@]}"
  echo "check-layers: core links Qt Core and Network only; include a layer's header by its root-relative path"
  exit 1
fi
echo "check-layers: core/ includes no widget or GUI header and no \"../\" path"
