#!/usr/bin/env bash
# Builds the Debian packages talkback-console (the console, talkback-ctl,
# translation, pictures, desktop entry, icon, AppStream description, man
# pages) and talkback-sim into build/deb/ with Debian's own tools (debian/,
# debhelper with its CMake build system), then checks them: appstreamcli
# validates the AppStream file and lintian must report no error and no
# warning (an override in debian/ says why wherever one is needed).
#
#   scripts/package.sh                        # a clean package build from a copy of the checkout
#   scripts/package.sh --prebuilt build/ci    # package a tree that is already built (no compiling)
#   scripts/package.sh --out DIR              # put the packages into DIR instead of build/deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/deb"
prebuilt=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prebuilt) prebuilt="$(cd "$2" && pwd)"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

for tool in dpkg-buildpackage dh lintian appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "package.sh: $tool is missing (scripts/install-deps.sh installs debhelper, lintian, appstream)" >&2
    exit 3
  fi
done

appstreamcli validate --no-net "$root"/resources/desktop/*.metainfo.xml

mkdir -p "$out"
out="$(cd "$out" && pwd)"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
work="$out/src"
rm -rf "$work"
mkdir -p "$work/talkback-console-$version"
tree="$work/talkback-console-$version"
if [ -n "$prebuilt" ]; then
  # Only the packaging is needed: the files come from the built tree.
  cp -a "$root/debian" "$tree/"
  export TALKBACK_PREBUILT="$prebuilt"
  buildflags=(-d)
else
  # A copy of what the checkout holds (committed or not, ignored files and
  # build trees left out), so the build never writes into the checkout.
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard \
      | (cd "$root" && tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$tree"
  else
    tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$tree"
  fi
  buildflags=()
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.ccache}"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
(cd "$tree" && dpkg-buildpackage -b -uc -us "${buildflags[@]}")

rm -f "$out"/*.deb "$out"/*.ddeb
mv "$work"/*.deb "$out/"
# The detached debugging symbols, as Debian builds them.
mv "$work"/*.ddeb "$out/" 2>/dev/null || true
echo "package.sh: built"
ls -1 "$out"/*.deb

# Errors and warnings fail; informational tags are shown.
lintian --fail-on error,warning --display-info "$out"/*.deb
echo "package.sh: lintian clean"
