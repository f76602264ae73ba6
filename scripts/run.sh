#!/usr/bin/env bash
# The main command: installs what is missing, builds the client (plain
# release build in build/app), starts the reference servers on 127.0.0.1,
# and opens the client against them. Without a display the client runs under
# Xvfb: it logs in as a guest by itself and enters the first room, and
# screenshots of the login window, the lobby with the room list and the room
# are saved and their paths printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_RUN_BUILD:-$root/build/app}
"$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target program zv_screen_grab
program="$build/program"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# The reference servers listen where the default deployment's globalconf.ini
# points (login 7001-7004, web 7080, pictures 7090).
ready=$(mktemp)
python3 "$root/devserver/run.py" --config "$root/devserver/config" >"$ready" 2>"$build/devserver.log" &
pids+=($!)
for _ in $(seq 100); do grep -q "devserver ready" "$ready" && break; sleep 0.1; done
if ! grep -q "devserver ready" "$ready"; then
  echo "the reference servers did not start (is something else on ports 7001-7004, 7080 or 7090?):" >&2
  cat "$build/devserver.log" >&2
  exit 1
fi
echo "reference servers: $(sed 's/devserver ready //' "$ready")  (log: $build/devserver.log)"
echo "test accounts: devserver/config/accounts.txt (or press 游客登陆 for a guest login)"
rm -f "$ready"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  (cd "$program" && ./zorvik)
  exit 0
fi

# No display: a virtual one, the client on it, and a screenshot.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
# A light window manager, so windows are placed, focused and raised as on a desktop.
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
(cd "$program" && DISPLAY=$display exec ./zorvik) >"$build/zorvik.log" 2>&1 &
pids+=($!)
sleep "${ZV_RUN_SETTLE:-4}"
shots="$build/screenshots"
mkdir -p "$shots"
DISPLAY=$display "$build/app/zv_screen_grab" "$shots/run_login.png"
# Press 游客登陆 (it sits at 92, 225 in the 347 x 270 login window).
window=$(DISPLAY=$display xdotool search --onlyvisible --name "Zorvik" | head -1 || true)
if [ -n "$window" ]; then
  DISPLAY=$display xdotool mousemove --window "$window" 90 222 sleep 0.3 mousemove --window "$window" 92 225 sleep 0.3 click 1
  sleep "${ZV_RUN_LOBBY_SETTLE:-6}"  # the lobby's web view loads the room list
  DISPLAY=$display "$build/app/zv_screen_grab" "$shots/run_lobby.png"
  # Into the first room of the list: its 进入房间 button sits at 97, 378 in the lobby.
  lobby=$(DISPLAY=$display xdotool getactivewindow 2>/dev/null || true)
  if [ -n "$lobby" ]; then
    DISPLAY=$display xdotool mousemove --window "$lobby" 95 376 sleep 0.3 mousemove --window "$lobby" 97 378 sleep 0.3 click 1
    sleep "${ZV_RUN_ROOM_SETTLE:-5}"
    DISPLAY=$display "$build/app/zv_screen_grab" "$shots/run_room.png"
  fi
fi
echo "no display: the client ran under Xvfb ($display) against the reference servers."
echo "  login window:              $shots/run_login.png"
[ -n "$window" ] && echo "  lobby after 游客登陆:      $shots/run_lobby.png"
[ -f "$shots/run_room.png" ] && echo "  room 星光音乐厅:           $shots/run_room.png"
exit 0
