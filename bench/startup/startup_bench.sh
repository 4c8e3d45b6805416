#!/usr/bin/env bash
# Start-up time of the program to its login window, against a minimal wx
# program that shows one dialog, both started the same way on the same
# virtual display: from exec until the display server maps a window of the
# login window's size (told by the server's own event, not by polling it),
# both under one session message bus as on a desktop. Prints the
# median of each and their ratio (target: at most 1.3).
#
#   bench/startup/startup_bench.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}

# -noreset: the server must not reset whenever the program measured last
# has gone, or the next one to start might find no display to open.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$runs"
fi
# A desktop session has its message bus. Without one, the toolkit's
# accessibility bridge has the bus library fork a helper at every start,
# whose cost grows with the size of the process that forks (both sides pay
# it, the larger program more): a cost of the bare display, not of a start on
# a desktop. Both sides run under the same session bus.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$0" "$build" "$runs" 2>/dev/null
fi

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../../tests/support/program_folder.sh
source tests/support/program_folder.sh
lay_out_program_folder "$build" "$work/program" "$work"
"$build/tools/hvsim/hvsim" serve --port 0 --db "$work/sim.db" --seed --quiet >"$work/sim.out" 2>&1 &
sim_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$work/sim.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the simulator did not start" >&2; exit 1; }
token=$(sed -n 's/.*kDefaultLauncherToken = "\([0-9A-Fa-f-]\{36\}\)".*/\1/p' common/ServiceSettings.h)

# One start: milliseconds from exec until the server maps a 328 x 260
# window of the process, then the process is ended and waited for. Empty
# when the process ended before any such window (its output is kept in
# $work/start.out).
start_once() {
  "$build/bench/startup/startup_map_watch" 328 260 "$@" 2>"$work/start.out" || true
}

# A start that ended without its window (a display or a machine too busy
# for a moment) is tried again; one that never shows it stops the bench.
measure() {
  local elapsed
  for _ in 1 2 3; do
    elapsed=$(start_once "$@")
    [ -n "$elapsed" ] && { echo "$elapsed"; return; }
  done
  echo "no window of $1 in three starts; its output:" >&2
  cat "$work/start.out" >&2
  exit 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# A first start of each warms the caches (and upgrades the new database).
t=$(measure "$build/bench/startup/startup_minimal_dialog")
t=$(measure "$work/program/Halvick" "[VerChk=$token]" "[VerSrvIpPort=127.0.0.1:$port]" "[TellaneSim=127.0.0.1:$port]")

minimal=(); program=()
for _ in $(seq 1 "$runs"); do
  # The two alternate, so that a busy moment of the machine falls on both.
  t=$(measure "$build/bench/startup/startup_minimal_dialog")
  minimal+=("$t")
  t=$(measure "$work/program/Halvick" "[VerChk=$token]" "[VerSrvIpPort=127.0.0.1:$port]" "[TellaneSim=127.0.0.1:$port]")
  program+=("$t")
done
m=$(printf '%s\n' "${minimal[@]}" | median)
p=$(printf '%s\n' "${program[@]}" | median)
range() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "min %d, max %d", lo, hi }'; }
echo "start-up to a 328x260 window, median of $runs runs:"
echo "  minimal wx dialog: ${m} ms ($(printf '%s\n' "${minimal[@]}" | range))"
echo "  Halvick login:     ${p} ms ($(printf '%s\n' "${program[@]}" | range))"
awk -v p="$p" -v m="$m" 'BEGIN { printf "  ratio: %.2f (target <= 1.30)\n", p / m }'
