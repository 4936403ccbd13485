# Sourced by screenshots.sh and screenshots-session.sh: builds what the
# pictures need, starts a virtual 1366x768 X screen (no window manager, no
# compositor) on a display nobody holds, and pictures it.
#
#   build_for_pictures BUILD_DIR   builds the console, the simulator and the grabber
#   start_screen BUILD_DIR         sets XVFB_PID and DISPLAY once the screen answers
#   grab NAME SECONDS              waits, then writes $OUT/NAME.png

build_for_pictures() {
  local build=$1
  if [ ! -x "$build/app/talkback-console" ] || [ ! -x "$build/resources/talkback-screen-grab" ]; then
    cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTALKBACK_BUILD_TESTS=OFF -DTALKBACK_BUILD_BENCH=OFF
  fi
  cmake --build "$build" --target talkback-console talkback-sim talkback-screen-grab
}

start_screen() {
  local build=$1 number
  # Other sessions may run Xvfb too.
  for _ in $(seq 20); do
    number=$((100 + RANDOM % 400))
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
  done
  Xvfb ":$number" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
  for _ in $(seq 50); do
    "$build/resources/talkback-screen-grab" /dev/null 2>/dev/null && break || sleep 0.2
  done
}

grab() {
  sleep "$2"
  "$BUILD/resources/talkback-screen-grab" "$OUT/$1.png"
  echo "screenshots: $OUT/$1.png"
}
