#!/usr/bin/env bash
# Builds everything once more with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# $OMBREVALTE_ASAN_BUILD_DIR) and runs the tests that need no display server, no namespace lab and no
# packaging there (those run in build/ through scripts/test.sh): the unit tests, the fuzz seed
# replays and the D-Bus tests. Any report of either sanitizer fails its test. Needs what
# scripts/test.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OMBREVALTE_ASAN_BUILD_DIR:-$root/build-asan}
OMBREVALTE_BUILD_DIR=$build "$root/scripts/build.sh" \
  -DOMBREVALTE_ASAN=ON -DOMBREVALTE_WERROR=ON -DOMBREVALTE_TESTS=ON -DOMBREVALTE_BENCHMARKS=OFF
cd "$build"
echo "Tests sous AddressSanitizer et UndefinedBehaviorSanitizer…"
# Leaks are reported too, except those of the libraries named in the suppressions file (caches that
# fontconfig and D-Bus keep for the life of the process).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0}
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "${OMBREVALTE_TEST_JOBS:-$(nproc)}" \
  -LE '^(display|wayland|lab|integration|package|structure)$'
