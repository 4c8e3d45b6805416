#!/usr/bin/env bash
# Shows the add-in's entries in Calc's real cell menu: installs Verdell.oxt
# into a private profile, opens the fixture in a visible Calc on a virtual
# display, right-clicks a cell and saves a screenshot.
#   xvfb-run -a -s "-screen 0 1280x800x24" context_menu_screenshot.sh <Verdell.oxt> <out.png>
set -euo pipefail
oxt=$(readlink -f "$1")
out=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
trap 'kill -- -$office 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/profile"
cp "$oxt" "$work/Verdell.oxt"
chmod 644 "$work/Verdell.oxt"
cp "$here/data/numbers.ods" "$work/numbers.ods"
register=(unopkg add --force --suppress-license "-env:UserInstallation=file://$work/profile" "$work/Verdell.oxt")
if [ "$(id -u)" -eq 0 ]; then
  # The package tool refuses root.
  chown 65534:65534 "$work/profile"
  setpriv --reuid=65534 --regid=65534 --clear-groups "${register[@]}"
else
  "${register[@]}"
fi
setsid soffice --norestore --nologo "-env:UserInstallation=file://$work/profile" "$work/numbers.ods" &
office=$!
window=""
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name "numbers.ods" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no Calc window" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool windowsize --sync "$window" 1280 800 windowmove --sync "$window" 0 0
sleep 3
# Cell B2 lies about here in a maximised window at 96 dpi.
xdotool mousemove --sync 150 250 click 1 click 3
sleep 2
import -window root "$out"
echo "screenshot: $out"
