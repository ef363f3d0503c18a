#!/usr/bin/env bash
# Installs what building and running need, builds the application alone and starts it as the calling
# user (root or not: packages are installed through sudo only when one is missing). Arguments go to
# the application, which never starts a scan by itself.
#
# It shares build/ with scripts/test.sh under the same compiler flags (warnings as errors), so neither
# rebuilds what the other built. A new build/ leaves the tests and benchmarks out, which need packages
# that running does not; scripts/test.sh turns them on and builds only them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" run
flags=(-DOMBREVALTE_WERROR=ON)
[ -f "$build/CMakeCache.txt" ] || flags+=(-DOMBREVALTE_TESTS=OFF -DOMBREVALTE_BENCHMARKS=OFF)
OMBREVALTE_BUILD_DIR=$build OMBREVALTE_BUILD_TARGET=ombrevalte "$root/scripts/build.sh" "${flags[@]}"
echo "Démarrage d'Ombrevalte…"
exec "$build/src/app/ombrevalte" "$@"
