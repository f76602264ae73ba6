#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test tree with clang (tests and
# libFuzzer targets in one tree) and runs every test, fuzz smoke passes included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${ZV_TEST_BUILD:-$root/build/test}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZV_SANITIZE=ON -DZV_FUZZ=ON >/dev/null
cmake --build "$build" -j2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QTWEBENGINE_DISABLE_SANDBOX=1
source "$root/scripts/sound_server.sh"
trap zv_stop_sound_server EXIT
zv_start_sound_server
cd "$build"
ctest -j2 --output-on-failure "$@"
