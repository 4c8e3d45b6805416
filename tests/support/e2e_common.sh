# Helpers shared by the end-to-end test scripts. A script sources this, calls
# begin_work_folder and defines a `fail` function.

# begin_work_folder [screenshot folder]: a folder of the test's own ($work)
# that holds the programs' settings, data and runtime files and the program
# folder ($prefix); message boxes are echoed to stderr; `started` lists the
# processes the test starts.
begin_work_folder() {
  work=$(mktemp -d)
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
  export HALVICK_ECHO_MESSAGE_BOXES=1
  mkdir -p "$XDG_RUNTIME_DIR" ${1:+"$1"}
  chmod 700 "$XDG_RUNTIME_DIR"
  prefix="$work/program"
  started=()
}

# Each step says when it began (seconds into the script), so that a run
# that ran out of its time shows where the time went.
step() { echo "-- $* (at ${SECONDS}s)"; }

# wait_until <tenths of a second> <command...>: true once the command
# succeeds, false when the bound passes first.
wait_until() {
  local tenths=$1; shift
  for _ in $(seq 1 "$tenths"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  "$@" >/dev/null 2>&1
}

# dump_stacks <pid>: every thread's stack of a process that did not end in
# time, and its children's list, to stderr and to $work/stacks-<pid>.txt, so
# that a failure says where the program stuck. Nothing without gdb.
dump_stacks() {
  local pid=$1 out="$work/stacks-$1.txt"
  command -v gdb >/dev/null || return 0
  {
    echo "== threads of $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null))"
    ps -o pid=,stat=,wchan:32=,args= --ppid "$pid" 2>/dev/null | sed 's/^/   child /'
    timeout 120 gdb -p "$pid" -batch -nx -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
      grep -v -e '^\[New LWP' -e '^warning: ' -e '^Download'
  } >"$out" 2>&1 || true
  cat "$out" >&2
}

# wait_exit <pid> <tenths> [quiet]: sets $code to the exit code, or "hung"
# (and, unless quiet, the process's stacks go to stderr). (Not in a
# subshell: only this shell can wait for its child.)
wait_exit() {
  local pid=$1 tenths=$2 quiet=${3:-}
  for _ in $(seq 1 "$tenths"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  code=hung
  if kill -0 "$pid" 2>/dev/null; then
    [ -z "$quiet" ] && our_child "$pid" && dump_stacks "$pid"
    return
  fi
  code=0
  wait "$pid" || code=$?
}

# Whether Halvick's main window takes copy-data: a socket of its own in the
# program's runtime folder is listening (flag __SO_ACCEPTCON in the kernel's
# table). A second start before then would not find the main window.
main_window_listens() {
  awk -v dir="$XDG_RUNTIME_DIR/hv-halvick/copydata-" \
    'NR > 1 && $4 == "00010000" && index($8, dir) == 1 { found = 1 } END { exit !found }' /proc/net/unix
}

# The visible windows of a process, one "id width height x y" a line.
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    echo "$id $WIDTH $HEIGHT $X $Y"
  done
}
window_of_size() { visible_windows "$1" | awk -v w="$2" -v h="$3" '$2 == w && $3 == h { print $1; exit }'; }
has_window_of_size() { [ -n "$(window_of_size "$@")" ]; }

# click <window> <x> <y>: a click at a point of the window.
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}

# Whether a process id is still a child of this shell: an id whose process
# ended may already belong to another program (ids wrap around quickly on a
# busy machine), which must never get our signals.
our_child() { [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f2)" = "$$" ]; }

# Ends the processes the script started (the array started), politely first,
# and removes its work folder $work; HALVICK_E2E_KEEP=1 keeps the folder and
# its logs for a look. For "trap end_started EXIT".
end_started() {
  local pid
  for pid in "${started[@]}"; do
    our_child "$pid" && kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${started[@]}"; do
    our_child "$pid" || continue
    wait_exit "$pid" 30 quiet
    [ "$code" = hung ] && our_child "$pid" && kill -KILL "$pid" 2>/dev/null || true
  done
  if [ -n "${HALVICK_E2E_KEEP:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}

# A display of the script's own: the test moves the pointer and types, which
# other window tests running at the same time on a shared display would
# disturb. -displayfd makes the server pick a free display and tell its
# number; -noreset keeps it from resetting whenever its last client leaves,
# when a program starting during the reset could not open the display.
# Sets DISPLAY and xvfb_pid.
start_display() {
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  started+=("$xvfb_pid")
  wait_until 100 test -s "$work/display" || fail "no virtual display: $(cat "$work/xvfb.err")"
  export DISPLAY=":$(head -1 "$work/display")"
}

# install_program <build folder> <source folder>: lays out the program folder
# $prefix from the build and sets $token, the launcher's token the program
# takes on its command line.
install_program() {
  cmake --install "$1" --prefix "$prefix" >/dev/null
  token=$(sed -n 's/.*kDefaultLauncherToken = "\([0-9A-Fa-f-]\{36\}\)".*/\1/p' "$2/common/ServiceSettings.h")
  [ -n "$token" ] || fail "launcher token not found"
}

# start_simulator <build folder>: the simulator with the demo account on a
# free port, its state in $work/sim.db; sets $port.
start_simulator() {
  "$1/tools/hvsim/hvsim" serve --port 0 --db "$work/sim.db" --seed --quiet >"$work/sim.out" 2>&1 &
  started+=("$!")
  sim_port() { sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$work/sim.out"; }
  port_known() { [ -n "$(sim_port)" ]; }
  wait_until 100 port_known || fail "simulator did not start"
  port=$(sim_port)
}

# halvick_log_has <text> <count>: whether the program's daily logs hold the
# text in at least that many lines.
halvick_log_has() {
  cat "$prefix"/Log/HalvickLog_*.txt 2>/dev/null | grep -c -F -- "$1" | awk -v n="$2" '{ exit !($1 >= n) }'
}

# run_program <name> <loadings ended before>: starts the installed program
# against the simulator at $port, logs in as the demo account by the login
# window when the program shows it (it has no saved password to log in by
# itself with), and waits for the loading after the login. A
# program killed while logged in left its login at the service: the question
# whether to push that login out is answered 예. Sets $hpid and $main (the
# main window).
run_program() {
  local by_hand
  by_hand=$(cat "$prefix"/Log/HalvickLog_*.txt 2>/dev/null | grep -c -F "m_pLoginDlg->m_bAutoLogin=0" || true)
  "$prefix/Halvick" "[VerChk=$token]" "[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$port]" \
    "[TellaneSim=127.0.0.1:$port]" >"$work/$1.out" 2>&1 &
  hpid=$!
  started+=("$hpid")
  local loaded=$(($2 + 1)) asked answered=0 box="" id width height clicked_at=0 typed=""
  local out="$work/$1.out" question="상대방을 강제 로그아웃시키고 로그인하겠습니까?"
  login_went_on() { halvick_log_has "CHalvickDlg::LoadData() Start" "$loaded" || grep -qF "$question" "$out"; }
  for _ in $(seq 1 300); do
    halvick_log_has "CHalvickDlg::LoadData() End." "$loaded" && break
    # The box is the one window besides the login window when it is asked;
    # a click that came before it took input is given again to that box.
    asked=$(grep -cF "$question" "$out" || true)
    if [ "$asked" -gt "$answered" ]; then
      box=$(visible_windows "$hpid" | awk '!($2 == 328 && $3 == 260) { print $1, $2, $3; exit }')
      [ -n "$box" ] && answered=$asked && clicked_at=0
    elif [ -n "$box" ] && ! visible_windows "$hpid" | grep -q "^${box%% *} "; then
      box=""
    fi
    if [ -n "$box" ] && [ $((SECONDS - clicked_at)) -ge 2 ]; then
      read -r id width height <<<"$box"
      sleep 0.3
      # 예 is the right-hand button at the box's bottom. The pointer leaves
      # it: a synced move to where it already is waits for a motion that
      # never comes, and the next start's box is at the same place.
      click "$id" $((width - 65)) $((height - 24))
      xdotool mousemove 0 0
      clicked_at=$SECONDS
    fi
    # A login already asked for (the box, a refusal) is not typed again.
    if [ -z "$typed" ] && [ "$asked" = 0 ] && halvick_log_has "m_pLoginDlg->m_bAutoLogin=0" $((by_hand + 1)) &&
      has_window_of_size "$hpid" 328 260 && ! halvick_log_has "CHalvickDlg::LoadData() Start" "$loaded"; then
      typed=1
      local login
      login=$(window_of_size "$hpid" 328 260)
      sleep 0.5
      click "$login" 120 122
      xdotool type --delay 20 "demo01"
      click "$login" 120 145
      xdotool type --delay 20 'demo1234!'
      click "$login" 240 133
      wait_until 100 login_went_on || true
    fi
    sleep 0.1
  done
  halvick_log_has "CHalvickDlg::LoadData() End." "$loaded" ||
    fail "$1: the loading after the login did not end: $(tail -5 "$work/$1.out")"
  wait_until 100 has_window_of_size "$hpid" 637 610 || fail "$1: no main window"
  main=$(window_of_size "$hpid" 637 610)
}

# end_program: SIGTERM ends the program $hpid as its close does (Escape would
# only clear the address book's search box once that has the focus); fails
# the test unless it ends in time with status 0.
end_program() {
  kill -TERM "$hpid"
  wait_exit "$hpid" 300
  [ "$code" = 0 ] || fail "the program ended with $code; windows: $(visible_windows "$hpid" | tr '\n' ';')"
}
