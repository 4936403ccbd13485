#!/usr/bin/env bash
# Installs the Debian packages the console, the simulator and the tests need,
# only those that are missing, so a second run costs nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5 libqt5svg5-dev
  libqt5charts5-dev # the overview page's 24-hour chart
  libjsoncpp-dev rapidjson-dev libtinyxml2-dev libmariadb-dev mariadb-server libsqlite3-dev sqlite3
  lame
  qtmultimedia5-dev libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good # playing recordings and media files: WAV and MP3 through GStreamer
  clang libclang-rt-14-dev clang-format # the layout check uses clang-format 14
  libgtest-dev libbenchmark-dev
  python3 # the log export tests read the CSV back with its csv module
  fonts-noto-cjk xvfb xauth xdotool trayer libxcb1-dev qttranslations5-l10n
  debhelper dpkg-dev fakeroot lintian appstream # scripts/package.sh and the package test
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
