#!/usr/bin/env bash
# One simulator per state file, as ./run starts it (scripts/run-simulator.sh):
# a start while another simulator serves the state uses that one, on its
# port, starts no second one and leaves the kept port as it was; once that
# one has ended, a start serves the state again on the kept port.
#
#   run_simulator_test.sh <hvsim executable>
set -euo pipefail
hvsim=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/run-simulator.sh
source "$here/run-simulator.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
state=$work/hvsim-state.db
mkdir -p "$work/first" "$work/second" "$work/third"

start_run_simulator "$hvsim" "$state" "$work/first" || fail "the first start did not serve"
started+=("$sim_pid")
first_pid=$sim_pid first_port=$sim_port
[ -n "$first_pid" ] && [ -z "$sim_served_by" ] || fail "the first start did not start a simulator of its own"
[ "$(cat "$state.port")" = "$first_port" ] || fail "the first start's port is not kept"

# As after an outage: the simulator started by hand on another port serves
# the state, and the kept port names the first one's.
kill -KILL "$first_pid"
wait "$first_pid" 2>/dev/null || true
"$hvsim" serve --port 0 --db "$state" --quiet >"$work/by-hand.out" 2>&1 &
by_hand=$!
started+=("$by_hand")
for _ in $(seq 1 100); do
  by_hand_port=$(sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$work/by-hand.out")
  [ -n "$by_hand_port" ] && break
  sleep 0.1
done
[ -n "$by_hand_port" ] || fail "the simulator started by hand did not serve"

start_run_simulator "$hvsim" "$state" "$work/second" || fail "the second start failed: $(cat "$work/second/hvsim.err")"
[ -z "$sim_pid" ] || { started+=("$sim_pid"); fail "a second simulator (process $sim_pid) serves the state"; }
[ "$sim_served_by" = "$by_hand" ] || fail "the serving simulator is named $sim_served_by, not $by_hand"
[ "$sim_port" = "$by_hand_port" ] || fail "the second start uses port $sim_port, not $by_hand_port"
[ "$(cat "$state.port")" = "$first_port" ] || fail "the kept port was changed to $(cat "$state.port")"
kill -0 "$by_hand" 2>/dev/null || fail "the simulator started by hand ended"

kill -TERM "$by_hand"
wait "$by_hand" 2>/dev/null || true
start_run_simulator "$hvsim" "$state" "$work/third" || fail "the third start did not serve"
started+=("$sim_pid")
[ -n "$sim_pid" ] && [ -z "$sim_served_by" ] || fail "the third start did not start a simulator of its own"
[ "$sim_port" = "$first_port" ] || fail "the third start took port $sim_port, not the kept $first_port"
[ "$sim_account" = "demo01 (kept)" ] || fail "the account was not kept: $sim_account"
echo "ok"
