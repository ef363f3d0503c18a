#!/usr/bin/env bash
# Installs what is needed, builds the application alone and starts it as the calling user (root or
# not: packages are installed through sudo only when one is missing). Arguments go to the application.
# The application never starts a scan by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target ombrevalte
exec "$build/src/app/ombrevalte" "$@"
