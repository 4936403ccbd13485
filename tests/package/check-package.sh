#!/usr/bin/env bash
# check-package.sh BUILD_DIR SOURCE_DIR: packages the built tree and checks
# what each package holds. Exit 77 (skipped) without the Debian tools.
set -euo pipefail
build="$1"
source="$2"
for tool in dpkg-buildpackage dh lintian appstreamcli dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs debhelper, lintian, appstream)"
    exit 77
  fi
done
out="$build/deb-check"
rm -rf "$out"
bash "$source/scripts/package.sh" --prebuilt "$build" --out "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }
console=("$out"/talkback-console_*.deb)
sim=("$out"/talkback-sim_*.deb)
[ -f "${console[0]}" ] || fail "no talkback-console package"
[ -f "${sim[0]}" ] || fail "no talkback-sim package"
console_files="$(dpkg-deb -c "${console[0]}" | awk '{print $6}')"
sim_files="$(dpkg-deb -c "${sim[0]}" | awk '{print $6}')"

expect() {  # expect <files> <path>...
  local files="$1"; shift
  for path in "$@"; do
    grep -qx "$path" <<<"$files" || fail "missing $path"
  done
}
expect "$console_files" \
  ./usr/bin/talkback-console ./usr/bin/talkback-ctl \
  ./usr/share/talkback-console/translate/zh.qm \
  ./usr/share/talkback-console/images/dialog_header.png \
  ./usr/share/talkback-console/images/close.png \
  ./usr/share/talkback-console/images/close_hover.png \
  ./usr/share/applications/talkback-console.desktop \
  ./usr/share/icons/hicolor/scalable/apps/talkback-console.svg \
  ./usr/share/metainfo/org.talkback_console.Console.metainfo.xml \
  ./usr/share/man/man1/talkback-console.1.gz ./usr/share/man/man1/talkback-ctl.1.gz \
  ./usr/share/doc/talkback-console/copyright
expect "$sim_files" ./usr/bin/talkback-sim ./usr/share/man/man1/talkback-sim.1.gz \
  ./usr/share/doc/talkback-sim/copyright
# Each program in its own package only; no test or build files.
grep -q talkback-sim <<<"$console_files" && fail "talkback-console holds the simulator"
grep -q -e talkback-console -e talkback-ctl <<<"$sim_files" && fail "talkback-sim holds the console"
grep -q -e '/include/' -e '\.a$' -e 'tst_' -e 'bench_' <<<"$console_files$sim_files" && fail "build files packaged"

# Dependencies from the shared-library scan, plus the MP3 encoder.
depends="$(dpkg-deb -f "${console[0]}" Depends)"
for dep in lame libqt5widgets5 libqt5network5 libmariadb3 libc6; do
  grep -q "\b$dep\b" <<<"$depends" || fail "talkback-console does not depend on $dep: $depends"
done
sim_depends="$(dpkg-deb -f "${sim[0]}" Depends)"
grep -q '\blibsqlite3-0\b' <<<"$sim_depends" || fail "talkback-sim does not depend on libsqlite3-0: $sim_depends"
grep -q '\blibqt5widgets5\b' <<<"$sim_depends" && fail "talkback-sim depends on the widgets: $sim_depends"
echo "package_deb: both packages hold what they should, lintian clean"
