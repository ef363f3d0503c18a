#!/usr/bin/env bash
# Installs what building and testing need, builds everything with warnings as errors (in build/, as
# scripts/run.sh does, so the application it built is not built again) and runs every test through
# CTest. Tests that need a D-Bus bus, a display or a namespace lab start and remove their own; each
# runs with a HOME, runtime folder, TMPDIR and session bus of its own, and the run checks that nothing
# new is left in the user's HOME or /tmp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" tests
OMBREVALTE_BUILD_DIR=$build "$root/scripts/build.sh" \
  -DOMBREVALTE_WERROR=ON -DOMBREVALTE_TESTS=ON -DOMBREVALTE_BENCHMARKS=ON
cd "$build"

# Every test runs in a session of its own (tests/support/test_session.py), removed when it ends, so
# the run leaves nothing in the user's HOME or in /tmp, passed or failed: what is there afterwards and
# was not before fails the run. A test that CTest killed on time-out left its session behind, and
# the socket of its X server that no server answers on any more; the purge removes both.
outside() { "$root/scripts/left-outside.sh" "$root" "$build"; }
outside >"$build/outside-before.txt"
echo "Tests…"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "${OMBREVALTE_JOBS:-$(nproc)}" || status=$?
/usr/bin/python3 "$root/tests/support/test_session.py" --purge
outside >"$build/outside-after.txt"
left=$(LC_ALL=C comm -13 "$build/outside-before.txt" "$build/outside-after.txt")
if [ -n "$left" ]; then
  echo "Les tests ont laissé ceci hors de $build :"
  echo "$left"
  status=1
fi
exit $status
