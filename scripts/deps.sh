#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: does nothing (and prints nothing) when everything is present.
#   scripts/deps.sh        what ./run and ./test need
#   scripts/deps.sh fuzz   that and clang with libFuzzer and the sanitizers'
#                          runtimes, for scripts/fuzz.sh
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  # The test programs link with lld, a few times faster.
  lld
  libwxgtk3.2-dev libwxgtk-webview3.2-dev
  libsqlite3-dev sqlite3 libjsoncpp-dev libcurl4-openssl-dev
  libbotan-2-dev libpugixml-dev libxlsxwriter-dev libfreexl-dev libminizip-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  # The pictures of a multimedia message are decoded at the size they are
  # sent at, through these libraries themselves.
  libjpeg-dev libpng-dev libtiff-dev
  xvfb xauth xdotool fonts-nanum imagemagick lame
  # The window tests read the screen through Xlib.
  libx11-dev
  libreoffice-calc libreoffice-dev
  # The toolkit's look: the theme's icons and the SVG loader for them (a
  # recommendation of GTK that --no-install-recommends leaves out; without
  # it GTK warns and falls back to pictures of its own).
  adwaita-icon-theme librsvg2-common
  # The build compiles the data files' names for the file-type database
  # with its update-mime-database (GTK depends on it anyway).
  shared-mime-info
  # The toolkit's language: the Korean locale. GTK's Korean texts come with
  # GTK; Debian's wx3.2-i18n holds no Korean catalogue, so the programs give
  # wx its own texts in Korean from a table of theirs
  # (controls/toolkit_texts_ko.cpp).
  locales
)
# Only scripts/fuzz.sh asks for these; llvm-14 brings the symbolizer that
# names the lines of a crash.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)
case "${1:-}" in
  "") ;;
  fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
  *) echo "usage: scripts/deps.sh [fuzz]" >&2; exit 2 ;;
esac

# The windows speak Korean whatever the user's locale: the program sets
# ko_KR.UTF-8 at start, which glibc must have generated.
korean_locale_missing() {
  ! locale -a 2>/dev/null | grep -qix 'ko_KR\.utf-\?8'
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The page scripts come from npm at build time; any npm will do (a node
# installation may already bring its own, which Debian's package conflicts with).
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -eq 0 ] && ! korean_locale_missing; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# How long to wait for another installation (a fresh machine updating
# itself, another terminal) to release the package manager's lock.
LOCK_WAIT_SECONDS=${HALVICK_PACKAGE_LOCK_WAIT:-600}
case "$LOCK_WAIT_SECONDS" in
  '' | *[!0-9]*) echo "deps: HALVICK_PACKAGE_LOCK_WAIT must be a number of seconds" >&2; exit 2 ;;
esac

# Runs apt-get with the arguments given. While another installation holds
# the package manager's lock it tries again every few seconds, says once
# that it waits, and gives up after LOCK_WAIT_SECONDS. Any other failure
# ends it at once with apt-get's own words.
apt_get() {
  local errors status said=0 start=$SECONDS
  errors=$(mktemp)
  while :; do
    status=0
    # apt-get's messages in English, so that a lock can be told from
    # whatever else failed; through env, since sudo passes on only what it
    # is given on its command line.
    $SUDO env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get "$@" >/dev/null 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock' "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ $((SECONDS - start)) -ge "$LOCK_WAIT_SECONDS" ]; then
      echo "deps: the package manager is still busy with another installation after $LOCK_WAIT_SECONDS seconds;" \
        "run this again once it has ended (apt-get said: $(grep -m1 'Could not get lock\|Unable to' "$errors"))" >&2
      rm -f "$errors"
      return 1
    fi
    if [ "$said" -eq 0 ]; then
      echo "deps: waiting for the package manager: another installation holds its lock" \
        "(at most $LOCK_WAIT_SECONDS seconds) ..." >&2
      said=1
    fi
    sleep 2
  done
}

if [ ${#missing[@]} -ne 0 ]; then
  echo "deps: installing ${missing[*]}" >&2
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
if korean_locale_missing; then
  echo "deps: generating the locale ko_KR.UTF-8" >&2
  # Enabled in /etc/locale.gen too, so that a later locale-gen (an upgrade
  # of glibc runs one) keeps it.
  if grep -q '^# *ko_KR\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(ko_KR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^ko_KR\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ko_KR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  if command -v locale-gen >/dev/null 2>&1; then
    $SUDO locale-gen >/dev/null
  else
    $SUDO localedef -i ko_KR -c -f UTF-8 ko_KR.UTF-8
  fi
fi
