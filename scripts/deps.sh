#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: does nothing (and prints nothing) when everything is present.
#   scripts/deps.sh        what ./run and ./test need
#   scripts/deps.sh fuzz   that and clang with libFuzzer and the sanitizers'
#                          runtimes, for scripts/fuzz.sh
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libwxgtk-webview3.2-dev
  libsqlite3-dev sqlite3 libjsoncpp-dev libcurl4-openssl-dev
  libbotan-2-dev libpugixml-dev libxlsxwriter-dev libfreexl-dev libminizip-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool fonts-nanum imagemagick lame
  libreoffice-calc libreoffice-dev
)
# Only scripts/fuzz.sh asks for these; llvm-14 brings the symbolizer that
# names the lines of a crash.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)
case "${1:-}" in
  "") ;;
  fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
  *) echo "usage: scripts/deps.sh [fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The page scripts come from npm at build time; any npm will do (a node
# installation may already bring its own, which Debian's package conflicts with).
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
