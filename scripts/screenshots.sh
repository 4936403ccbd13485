#!/usr/bin/env bash
# Writes current pictures of the login dialog, the main window, the player
# page, the rename and amplifier-limits dialogs, a message dialog, the microphone
# page (also filtered and sorted), the TTS,
# mobile-device and call-station pages with the M26, M48 and microphone settings
# dialogs, the capture and fire-alarm pages with their settings and channel
# dialogs, the media page with a download in its transfer table, the four task
# pages and the timer task dialog, the region, microphone-group and
# system-settings pages, the overview, the user, talk and terminal log pages with the log
# export dialog, the talk-record page (also playing a recording) and a
# desktop alert beside the tray icon (where trayer is installed) to
# docs/screenshots/, running the console
# against the simulator on a virtual 1366x768 X screen (no window manager,
# no compositor) and clicking through it as an operator would (xdotool).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${BUILD_DIR:-$ROOT/build/release}"
WORK="$BUILD/screenshots"
OUT="$ROOT/docs/screenshots"

source "$ROOT/scripts/screen-session.sh"
source "$ROOT/scripts/sim-session.sh"
build_for_pictures "$BUILD"
mkdir -p "$OUT"
XVFB_PID=""
CONSOLE_PID=""
LOGDB_DIR=""
cleanup() {
  [ -n "$CONSOLE_PID" ] && kill "$CONSOLE_PID" 2>/dev/null || true
  stop_sim
  if [ -n "$LOGDB_DIR" ]; then
    bash "$ROOT/scripts/logdb.sh" stop "$LOGDB_DIR" || true
    rm -rf "$LOGDB_DIR"
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

start_screen "$BUILD"

start_sim "$BUILD" "$WORK"
cd "$WORK"

start_console() {  # start_console console-arguments...
  "$BUILD/app/talkback-console" "$@" &
  CONSOLE_PID=$!
}

stop_console() {
  kill "$CONSOLE_PID" 2>/dev/null || true
  wait "$CONSOLE_PID" 2>/dev/null || true
  CONSOLE_PID=""
}

click() {  # click X Y [COUNT]
  xdotool mousemove "$1" "$2" click --repeat "${3:-1}" --delay 120 1
}

open_page() {  # open_page CATEGORY_X SIDE_LIST_Y: a fresh console on one page
  start_console -serverip 127.0.0.1 -user admin -password admin
  sleep 5
  click "$1" 62
  sleep 1
  click 90 "$2"
}

start_console -user admin
grab login 3
stop_console

# The main window opens maximised on the first category; the second
# category ("终端管理") opens the player page; a double-click on a row (below
# the filter field) opens
# the rename dialog; after its "取消", "功放高级设置" opens the amplifier
# limits.
start_console -serverip 127.0.0.1 -user admin -password admin
grab main-window 5
click 191 62
grab player-page 2
click 400 275 2
grab rename-dialog 1
click 788 409
click 850 165
grab amp-limits-dialog 1
click 969 546
click 335 165
grab message-dialog 1
stop_console

# The device pages of the same category, from its side list.
open_page 191 230
grab mic-page 2
# The same page with a filter typed (Ctrl+F, "e": names with an e) and
# sorted by address, descending (two clicks on the "IP" header).
xdotool key ctrl+f
xdotool type --delay 120 e
click 895 242
sleep 1   # two clicks in quick succession would be a double-click
click 895 242
grab mic-page-filtered 1
click 90 406
grab tts-page 2
click 90 494
grab m37-page 2
stop_console

# The call-station pages of the same category; a double-click on the M26
# page's bottom row (station 201, which has bindings) opens its settings dialog.
open_page 191 274
grab m26-page 2
click 400 399 2
grab m26-setting-dialog 2
stop_console
open_page 191 318
grab m48-page 2
click 400 275 2
grab m48-setting-dialog 2
stop_console

# The microphone settings dialog: a double-click on microphone 101 opens it
# on its attributes; then its call-book, transfer and plan pages.
open_page 191 230
sleep 2
click 300 275 2
grab mic-settings-dialog 3
click 394 130
grab mic-settings-callbook 1
click 475 130
grab mic-settings-transfer 1
click 637 130
grab mic-settings-plans 1
stop_console

# The capture and fire-alarm pages: a double-click on the first capture box
# opens its settings; on the first interface its fire-alarm settings, and
# there a double-click on the second channel (bound to a task) the channel
# dialog.
open_page 191 362
grab capture-page 2
click 400 275 2
grab capture-settings-dialog 1
click 818 439
click 90 450
grab falarm-page 2
click 400 275 2
grab falarm-settings-dialog 1
click 560 400 2
grab falarm-channel-dialog 1
stop_console

# The media page ("高级设置" opens it) with a download under way: the
# console looks for the file service on port 8906, and the service feeds
# the download slowly (2 KiB every half second) so that it stays in the
# transfer table. The directory dialog starts at MediaLastFilePath and is
# accepted as it opens.
if (exec 3<>/dev/tcp/127.0.0.1/8906) 2>/dev/null; then
  echo "screenshots: port 8906 is taken; no picture of the media page" >&2
else
  stop_sim
  SIM_MEDIA_PORT=8906 start_sim "$BUILD" "$WORK"
  mkdir -p "$WORK/downloads"
  echo "MediaLastFilePath=$WORK/downloads" >> "$WORK/config.ini"
  echo "media split 2048 500" >&"${SIM_PROC[1]}"
  read -r -t 10 _ <&"${SIM_PROC[0]}"
  start_console -serverip 127.0.0.1 -user admin -password admin
  sleep 5
  click 311 62
  sleep 2
  click 220 313 2   # into 背景音乐
  sleep 2
  click 220 375     # 晨曲.mp3
  click 335 203     # 下载
  sleep 2
  xdotool key Return
  grab media-page 3
  stop_console
fi

# The task pages of the first category, from its side list, and the timer
# task dialog (a double-click on the first timer task). The console opens
# on the overview: the category is chosen first.
start_console -serverip 127.0.0.1 -user admin -password admin
sleep 5
click 71 62
sleep 1
click 90 186
grab plan-task-page 2
click 90 274
grab manual-task-page 2
click 90 318
grab sdk-task-page 2
click 90 230
grab timer-task-page 2
click 640 273 2
grab timer-task-dialog 2
stop_console

# The region page of the third category ("高级设置"): a click on a
# region ("教学楼") lists its members, each list with its own filter field.
open_page 311 274
sleep 2
click 300 368
grab region-page 2
stop_console

# The microphone-group page of the same category (a click on "Security Team"
# lists its members) and the system-settings page.
open_page 311 230
sleep 2
click 300 306
grab micgroup-page 2
click 90 318
grab system-settings-page 2
stop_console

# The log pages ("用户日志") and the talk records ("录音") read a throw-away
# log database on port 8666, as in the demo: the simulator names it as its
# talk-log server. "导出" on the terminal log opens the export dialog.
LOG_PORT=8666
# Rows of the last 24 hours for the overview's chart (the sample's are older).
OVERVIEW_LOG_ROWS="INSERT INTO terminallog (date, terminalId, name, type, ip, action)
  SELECT UNIX_TIMESTAMP() - seq * 433, 1 + seq % 24, '教学楼走廊', '6', '192.168.10.11', '离线' FROM seq_1_to_200;
  INSERT INTO talklog_bak (begin_time, end_time, callerId, calledId, callerName, calledName, type, source_name, recordfile)
  SELECT UNIX_TIMESTAMP() - seq * 1381, UNIX_TIMESTAMP() - seq * 1381 + 60, 101, 1, '校长室话筒', '教学楼一楼走廊', '1', '', ''
  FROM seq_1_to_60;"
if (exec 3<>"/dev/tcp/127.0.0.1/$LOG_PORT") 2>/dev/null; then
  echo "screenshots: port $LOG_PORT is taken; no pictures of the log pages" >&2
else
  stop_sim
  # The recordings come from the file service on port 8906, as in the demo
  # (when another program holds it, the playing picture shows the failure).
  media_port=8906
  if (exec 3<>"/dev/tcp/127.0.0.1/$media_port") 2>/dev/null; then media_port=0; fi
  SIM_MEDIA_PORT=$media_port start_sim "$BUILD" "$WORK" --log-server "127.0.0.1:$LOG_PORT"
  # The recordings the log names are the simulator's; the console fetches
  # them from its file service.
  echo "media root" >&"${SIM_PROC[1]}"
  read -r -t 10 media_line <&"${SIM_PROC[0]}"
  LOGDB_DIR=$(mktemp -d)
  bash "$ROOT/scripts/logdb.sh" start "$LOGDB_DIR" "$LOG_PORT" --record-root "${media_line#ok }" --owner $$
  # The overview ("总览", the first page after login) with the last day's
  # log rows in its chart, the sample's offline devices, its short-circuited
  # loudspeaker and triggered interface, and one more trigger and two
  # terminals going offline while it is shown.
  bash "$ROOT/scripts/logdb.sh" sql "$LOGDB_DIR" "$OVERVIEW_LOG_ROWS"
  start_console -serverip 127.0.0.1 -user admin -password admin
  sleep 5
  for line in "set 701 shortCircuit 3" "status 7 0" "status 8 0"; do
    echo "$line" >&"${SIM_PROC[1]}"
  done
  xdotool key ctrl+0
  grab overview-page 3
  click 431 62
  grab user-log-page 3
  click 90 230
  grab talk-log-page 3
  click 90 274
  grab terminal-log-page 3
  click 1066 718
  grab log-export-dialog 2
  click 908 446     # 取消
  sleep 1
  # The chart's calls of the last day have no recording: the talk records
  # show the sample's, which have.
  bash "$ROOT/scripts/logdb.sh" sql "$LOGDB_DIR" \
    "DELETE FROM talklog_bak WHERE begin_time > UNIX_TIMESTAMP() - 90000 AND recordfile = ''"
  click 551 62
  grab talk-record-page 3
  # A row with a recording (2025/12/11 12:53), then "播放": the player panel
  # below the table fetches it and draws its waveform.
  click 600 458
  click 234 594
  grab talk-record-playing 4
  stop_console
  bash "$ROOT/scripts/logdb.sh" stop "$LOGDB_DIR"
  rm -rf "$LOGDB_DIR"
  LOGDB_DIR=""
fi

# The desktop alerts, where a tray is at hand (trayer; Xvfb has none of its
# own): two terminals go offline while the console runs, and after the
# grouping window one notification names both beside the tray's alarm icon.
# The tray is raised above the maximised window: no window manager keeps
# its place free.
if command -v trayer >/dev/null; then
  trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --transparent false --tint 0x333333 >/dev/null 2>&1 &
  start_console -serverip 127.0.0.1 -user admin -password admin
  sleep 6
  for line in "status 1 0" "status 2 0"; do
    echo "$line" >&"${SIM_PROC[1]}"
  done
  sleep 11
  for window in $(xdotool search --class trayer); do xdotool windowraise "$window"; done
  grab tray-alert 1
  stop_console
else
  echo "screenshots: trayer is not installed; no picture of the desktop alerts" >&2
fi
