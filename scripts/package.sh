#!/usr/bin/env bash
# Builds the Debian package: a release build of the application alone in build-package/ (tests and
# benchmarks off), with Debian's hardening flags, then CPack's DEB generator. Writes
# build-package/ombrevalte_<version>_<architecture>.deb and prints how to install it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_PACKAGE_DIR:-$root/build-package}
"$root/scripts/setup.sh" run
# Debian's own compiler and linker flags for packages (fortified functions, stack protector,
# read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
if [ ! -f "$build/build.ninja" ]; then
  echo "Compilation de la version publiée dans $build : quelques minutes."
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOMBREVALTE_TESTS=OFF -DOMBREVALTE_BENCHMARKS=OFF -DOMBREVALTE_FUZZERS=OFF >/dev/null
echo "Compilation…"
NINJA_STATUS=${NINJA_STATUS:-"[%p %f/%t] "} cmake --build "$build" --parallel "${OMBREVALTE_JOBS:-$(nproc)}" --target ombrevalte
echo "Paquet Debian…"
rm -f "$build"/ombrevalte_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build" >/dev/null
deb=$(ls "$build"/ombrevalte_*.deb)
echo "Paquet prêt : $deb"
echo "Pour l'installer : sudo apt install $deb"
