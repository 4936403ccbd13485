#!/usr/bin/env bash
# Writes the pictures of the console keeping its operator connected to
# docs/screenshots/: the login dialog after a refused connection
# (login-failure), the main window reconnecting by itself while the server
# is away (reconnect-banner), and the login asked again over the main
# window after the server refused the held password (relogin-dialog).
# Runs the console against the simulator on a virtual 1366x768 X screen as
# scripts/screenshots.sh does; BUILD_DIR names the build tree to use.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build/release}"
WORK="$BUILD/screenshots-session"
OUT="$ROOT/docs/screenshots"

source "$ROOT/scripts/screen-session.sh"
source "$ROOT/scripts/sim-session.sh"
build_for_pictures "$BUILD"
mkdir -p "$OUT"
XVFB_PID=""
CONSOLE_PID=""
cleanup() {
  [ -n "$CONSOLE_PID" ] && kill "$CONSOLE_PID" 2>/dev/null || true
  stop_sim
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

start_screen "$BUILD"

start_sim "$BUILD" "$WORK"
cd "$WORK"
port=$SIM_PORT

sim_command() {  # one control line to the simulator
  echo "$1" >&"${SIM_PROC[1]}"
  local reply
  read -r -t 10 reply <&"${SIM_PROC[0]}" || true
}

# 1. A server address whose port nobody listens on: the dialog stays.
closed=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
sed -i "s/^ServerPort=.*/ServerPort=$closed/" config.ini
"$BUILD/app/talkback-console" -user admin -password admin &
CONSOLE_PID=$!
sleep 3
xdotool key Return
grab login-failure 2
kill "$CONSOLE_PID" 2>/dev/null || true
wait "$CONSOLE_PID" 2>/dev/null || true
CONSOLE_PID=""

# 2. Logged in, then the server goes away: the banner counts the attempts.
sed -i "s/^ServerPort=.*/ServerPort=$port/" config.ini
"$BUILD/app/talkback-console" -serverip 127.0.0.1 -user admin -password admin &
CONSOLE_PID=$!
sleep 5
xdotool mousemove 300 140 click 1  # the second category: the player page
sleep 2
stop_sim
grab reconnect-banner 5

# 3. The server is back on its port, but the held password is refused.
start_sim "$BUILD" "$WORK" --port "$port"
sim_command "sql UPDATE users SET password='other1' WHERE name='admin'"
sleep 12   # the third attempt, 5 s after the second, is refused
grab relogin-dialog 2
