# Starts the service simulator as ./run starts it: on a free loopback port,
# with its state in one file that every run keeps, and with the demo account
# made only when that file has none yet (a second run keeps the account with
# its calls, messages, memos and books). Sourced by ./run and by the test that
# runs it twice, so both start it with the same arguments.
#
#   start_run_simulator <hvsim executable> <state file> <folder for its output>
#
# Sets sim_pid, sim_port and sim_account ("demo01 / demo1234!" when this start
# made the account, "demo01 (kept)" when the state file held it); returns 1,
# with the simulator's error output on stderr, when it did not start.
start_run_simulator() {
  local hvsim=$1 state=$2 out=$3
  sim_pid=""
  sim_port=""
  sim_account=""
  "$hvsim" serve --port 0 --db "$state" --seed --quiet >"$out/hvsim.out" 2>"$out/hvsim.err" &
  sim_pid=$!
  for _ in $(seq 1 100); do
    sim_port=$(sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$out/hvsim.out")
    [ -n "$sim_port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$sim_port" ]; then
    cat "$out/hvsim.err" >&2
    return 1
  fi
  sim_account=$(sed -n 's/^hvsim demo account: //p' "$out/hvsim.out")
  if [ -z "$sim_account" ]; then
    sim_account="$(sed -n 's/^hvsim demo account kept: //p' "$out/hvsim.out") (kept)"
  fi
}
