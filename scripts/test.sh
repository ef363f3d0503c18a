#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test through CTest.
# Tests that need a D-Bus bus or a namespace lab start and remove their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DOMBREVALTE_WERROR=ON -DOMBREVALTE_TESTS=ON
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$(nproc)"
