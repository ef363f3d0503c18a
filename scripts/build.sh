#!/usr/bin/env bash
# Configures and builds into build/ (or $OMBREVALTE_BUILD_DIR). Extra arguments go to cmake's
# configuration. With OMBREVALTE_BUILD_TARGET set, builds that target alone.
# ninja shows its progress: one status line in a terminal, a line per step elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  echo "Première compilation dans $build : plusieurs minutes (3 à 7 sur 8 cœurs, davantage sur moins de cœurs)."
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
target=()
[ -n "${OMBREVALTE_BUILD_TARGET:-}" ] && target=(--target "$OMBREVALTE_BUILD_TARGET")
echo "Compilation…"
NINJA_STATUS=${NINJA_STATUS:-"[%p %f/%t] "} cmake --build "$build" --parallel "${OMBREVALTE_JOBS:-$(nproc)}" "${target[@]}"
echo "Compilation terminée."
