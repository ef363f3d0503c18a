#!/usr/bin/env bash
# Builds the layers below the windows once more with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (or $OMBREVALTE_ASAN_BUILD_DIR): model, network, updates and state, their tests and the
# fuzz seed replays (OMBREVALTE_TOP_LAYER=state; the program and the views are not built), and runs
# those tests there, the D-Bus ones among them. Any report of either sanitizer fails its test.
# OMBREVALTE_JOBS and OMBREVALTE_TEST_JOBS limit the compile and test jobs (all processors by
# default). Needs what scripts/test.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_ASAN_BUILD_DIR:-$root/build-asan}
OMBREVALTE_BUILD_DIR=$build "$root/scripts/build.sh" \
  -DOMBREVALTE_ASAN=ON -DOMBREVALTE_WERROR=ON -DOMBREVALTE_TESTS=ON -DOMBREVALTE_BENCHMARKS=OFF \
  -DOMBREVALTE_TOP_LAYER=state
cd "$build"
echo "Tests sous AddressSanitizer et UndefinedBehaviorSanitizer…"
# Leaks are reported too, except those that the suppressions file names, each a library's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1}
# Undefined behaviour ends the test at its first report, whatever the caller's own options say (the
# last setting of an option wins).
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0}
# As in scripts/test.sh, each test runs in a session of its own, and whatever is new in HOME or /tmp
# afterwards fails the run.
outside() { "$root/scripts/left-outside.sh" "$root" "$build"; }
outside >"$build/outside-before.txt"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "${OMBREVALTE_TEST_JOBS:-$(nproc)}" || status=$?
/usr/bin/python3 "$root/tests/support/test_session.py" --purge
outside >"$build/outside-after.txt"
left=$(LC_ALL=C comm -13 "$build/outside-before.txt" "$build/outside-after.txt")
if [ -n "$left" ]; then
  echo "Les tests ont laissé ceci hors de $build :"
  echo "$left"
  status=1
fi
exit $status
