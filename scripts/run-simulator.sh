# Starts the service simulator as ./run starts it: with its state in one file
# that every run keeps, and with the demo account made only when that file
# has none yet (a second run keeps the account with its calls, messages,
# memos and books). The port of the last start is kept beside the state file
# ("<state file>.port") and taken again while it is free, so that addresses
# the service's side stored with a port (a notice's page) stay valid from one
# run to the next; when it is taken, a free port is taken and kept instead.
# Sourced by ./run and by the tests that run it twice, so both start it with
# the same arguments.
#
#   start_run_simulator <hvsim executable> <state file> <folder for its output>
#
# Sets sim_pid, sim_port and sim_account ("demo01 / demo1234!" when this start
# made the account, "demo01 (kept)" when the state file held it); returns 1,
# with the simulator's error output on stderr, when it did not start.
#
# One simulator per state file: while another one serves it (one started by
# hand after an outage, or by a ./run still running), hvsim refuses to serve
# it a second time and says which one does. That one is used as it is: sim_pid
# stays empty (the caller must not stop it), sim_served_by holds its process,
# sim_port its port, and the kept port is left as it was.

# serve_simulator_on <hvsim> <state> <out> <port>: 0 once it listens, 2 when
# another simulator serves the state (sim_port, sim_served_by set), 1 otherwise.
serve_simulator_on() {
  local hvsim=$1 state=$2 out=$3 port=$4 served
  "$hvsim" serve --port "$port" --db "$state" --seed --quiet >"$out/hvsim.out" 2>"$out/hvsim.err" &
  sim_pid=$!
  for _ in $(seq 1 100); do
    sim_port=$(sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$out/hvsim.out")
    [ -n "$sim_port" ] && return 0
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  # hvsim says which simulator serves the state before it ends.
  served=$(sed -n 's/^hvsim already serving .*: 127\.0\.0\.1:\([0-9]\+\), process \([0-9]\+\)$/\1 \2/p' "$out/hvsim.out")
  # A simulator that has not said its port by now is given up.
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=""
  if [ -n "$served" ]; then
    read -r sim_port sim_served_by <<<"$served"
    return 2
  fi
  return 1
}

start_run_simulator() {
  local hvsim=$1 state=$2 out=$3
  sim_pid=""
  sim_port=""
  sim_account=""
  sim_served_by=""
  local kept made="" status=1
  kept=$(sed -n '1{/^[1-9][0-9]\{0,4\}$/p;q}' "$state.port" 2>/dev/null || true)
  [ -n "$kept" ] && [ "$kept" -gt 65535 ] && kept=""
  if [ -n "$kept" ]; then
    serve_simulator_on "$hvsim" "$state" "$out" "$kept" && status=0 || status=$?
  fi
  if [ "$status" -eq 1 ]; then
    # A start refused its port after it had made the account.
    [ -n "$kept" ] && made=$(sed -n 's/^hvsim demo account: //p' "$out/hvsim.out")
    serve_simulator_on "$hvsim" "$state" "$out" 0 && status=0 || status=$?
  fi
  if [ "$status" -eq 2 ]; then
    sim_account="demo01 (kept)"
    return 0
  fi
  if [ "$status" -ne 0 ]; then
    cat "$out/hvsim.err" >&2
    return 1
  fi
  if [ "$sim_port" != "$kept" ]; then
    printf '%s\n' "$sim_port" >"$state.port.new" && mv -f "$state.port.new" "$state.port"
  fi
  sim_account=$(sed -n 's/^hvsim demo account: //p' "$out/hvsim.out")
  [ -z "$sim_account" ] && sim_account=$made
  if [ -z "$sim_account" ]; then
    sim_account="$(sed -n 's/^hvsim demo account kept: //p' "$out/hvsim.out") (kept)"
  fi
}
