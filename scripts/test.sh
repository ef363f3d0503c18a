#!/usr/bin/env bash
# Installs what building and testing need, builds everything with warnings as errors (in build/, as
# scripts/run.sh does, so the application it built is not built again) and runs every test through
# CTest. Tests that need a D-Bus bus, a display or a namespace lab start and remove their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" tests
OMBREVALTE_BUILD_DIR=$build "$root/scripts/build.sh" \
  -DOMBREVALTE_WERROR=ON -DOMBREVALTE_TESTS=ON -DOMBREVALTE_BENCHMARKS=ON
cd "$build"
echo "Tests…"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$(nproc)"
