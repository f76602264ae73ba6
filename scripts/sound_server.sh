# Sourced by the test and benchmark commands: a private sound server for the mixer and
# recording-input tests, so they run on machines without a sound card and
# never touch the desktop's own server. It has one null sink (whose monitor
# is the "what you hear" input) and one null source as the microphone, lives
# in a temporary folder of its own, ends by itself after `ZV_SOUND_SERVER_SECONDS`
# and is stopped by zv_stop_sound_server.

zv_start_sound_server() {
  if ! command -v pulseaudio >/dev/null; then
    echo "sound server: pulseaudio is not installed; the sound tests will skip" >&2
    return 0
  fi
  # Short and private: the socket path must stay within 108 bytes.
  local dir
  dir=$(mktemp -d /tmp/zv-sound.XXXXXX)
  ZV_SOUND_SERVER_DIR=$dir
  cat >"$dir/server.pa" <<PA
load-module module-null-sink sink_name=zv_speaker sink_properties=device.description=Null_Output
load-module module-null-source source_name=zv_microphone description=Null_Input
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
set-default-sink zv_speaker
set-default-source zv_microphone
PA
  # As root the server warns that it is not meant to run so; it runs as a
  # user's server all the same (never --system), with HOME in its folder.
  HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir timeout "${ZV_SOUND_SERVER_SECONDS:-5400}" \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$dir/server.pa" --use-pid-file=no \
    --log-target=file:"$dir/server.log" &
  ZV_SOUND_SERVER_PID=$!
  export PULSE_SERVER=unix:$dir/native
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "sound server: did not start (see $dir/server.log); the sound tests will fail" >&2
}

zv_stop_sound_server() {
  if [ -n "${ZV_SOUND_SERVER_PID:-}" ]; then
    kill "$ZV_SOUND_SERVER_PID" 2>/dev/null || true
    wait "$ZV_SOUND_SERVER_PID" 2>/dev/null || true
    ZV_SOUND_SERVER_PID=
  fi
  if [ -n "${ZV_SOUND_SERVER_DIR:-}" ]; then
    rm -rf "$ZV_SOUND_SERVER_DIR"
    ZV_SOUND_SERVER_DIR=
  fi
}
