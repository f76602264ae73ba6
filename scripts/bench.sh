#!/usr/bin/env bash
# Builds an optimised tree without sanitizers and runs every benchmark program;
# each prints its figures next to a reference measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=$root/build/bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2
source "$root/scripts/sound_server.sh"
trap zv_stop_sound_server EXIT
zv_start_sound_server
for b in "$build"/benches/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
