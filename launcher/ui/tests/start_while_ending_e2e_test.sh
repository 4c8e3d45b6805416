#!/usr/bin/env bash
# A start right after the end: the user ends the program with ✕ → 예 (a
# display without a notification area asks) and starts it again at once, the
# way ./run starts it (scripts/run-simulator.sh, scripts/main-program.sh).
# While the ending program closes its windows, its web engine and its files
# it still holds its single-instance lock, and a Halvick started then would
# end at once without a word; the ending window must not take the hand-over
# either. Each start must bring up a new Halvick that logs in by itself.
# Done a few times as a user would, then once with the ending program held
# in its end (stopped by a signal while its logout waits for the stopped
# service) until the launcher has begun to wait, so that the wait is seen
# whatever the machine's speed. Windows are found by the process ids; every wait is bounded.
#
#   start_while_ending_e2e_test.sh <build folder> <source folder> [screenshot folder]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots=${3:-$build/launcher/ui}

# shellcheck source=../../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
begin_work_folder "$shots"
# shellcheck source=../../../scripts/run-simulator.sh
source "$source_dir/scripts/run-simulator.sh"
# shellcheck source=../../../scripts/main-program.sh
source "$source_dir/scripts/main-program.sh"

held_pid=""
sim_stopped=""
# The running Halvick holds the lock (Ostrand starts it in a session of its
# own, so it is not this shell's child).
cleanup() {
  local pid
  if [ -n "$sim_stopped" ]; then kill -CONT "$sim_pid" 2>/dev/null || true; fi
  if [ -n "$held_pid" ]; then kill -CONT "$held_pid" 2>/dev/null || true; fi
  pid=$(main_program_lock_holder)
  if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; fi
  end_started
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.out "$prefix"/Log/*.txt; do
    [ -f "$f" ] && { echo "== $f" >&2; tail -15 "$f" >&2; }
  done
  exit 1
}

alive() { kill -0 "$1" 2>/dev/null && [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" != Z ]; }
halvick_log() { ls "$prefix"/Log/HalvickLog_*.txt 2>/dev/null | tail -1; }
ostrand_log() { ls "$prefix"/Log/OstrandLog_*.txt 2>/dev/null | tail -1; }
count_in() { # <file> <text>: how many lines hold the text (0 without the file)
  if [ -n "$1" ] && [ -f "$1" ]; then grep -cF -- "$2" "$1" || true; else echo 0; fi
}
banners() { count_in "$(halvick_log)" "CHalvickApp::InitInstance() Halvick Halvick 파일버전="; }
loadings() { count_in "$(halvick_log)" "CHalvickDlg::LoadData() End."; }
ends_begun() { count_in "$(halvick_log)" "CHalvickDlg::OnMenu_Try_Exit() UserDataServer_BackupProcess(FALSE, FALSE) 호출함."; }
waits() { count_in "$(ostrand_log)" "메인 프로그램이 종료 중이므로 종료될 때까지 기다림."; }
more_than() { [ "$("$1")" -gt "$2" ]; }

# The launcher as ./run starts it; sets $hpid to the Halvick it started.
start_program() { # <name>
  local banners_before
  banners_before=$(banners)
  # Halvick writes to the launcher's output, which it inherits.
  out="$work/$1.out"
  run_launcher "$prefix/Ostrand" "${args[@]}" >>"$out" 2>&1 ||
    fail "$1: no new Halvick (launcher status $launcher_status, earlier $earlier_pid, holder now $(main_program_lock_holder))"
  hpid=$launched_pid
  wait_until 150 more_than banners "$banners_before" || fail "$1: the new Halvick wrote no start-up banner"
}

# The new Halvick's main window once it has logged in by itself (the first
# start logs in through the login window and saves the password).
wait_main_window() { # <name> <loadings before>
  local loaded=$(($2 + 1))
  for _ in $(seq 1 300); do
    [ "$(loadings)" -ge "$loaded" ] && break
    alive "$hpid" || fail "$1: Halvick $hpid ended"
    if has_window_of_size "$hpid" 328 260 && [ "$(loadings)" = 0 ]; then
      local login
      login=$(window_of_size "$hpid" 328 260)
      sleep 0.5
      click "$login" 120 122
      xdotool type --delay 20 "demo01"
      click "$login" 120 145
      xdotool type --delay 20 'demo1234!'
      click "$login" 240 133
      wait_until 300 more_than loadings "$2" || true
    fi
    sleep 0.1
  done
  [ "$(loadings)" -ge "$loaded" ] || fail "$1: the loading after the login did not end"
  wait_until 150 has_window_of_size "$hpid" 637 610 || fail "$1: no main window"
  main=$(window_of_size "$hpid" 637 610)
  wait_until 150 main_window_listens || fail "$1: the main window never took copy-data"
}

question_gone() { ! has_window_of_size "$old" 298 119; }

# ✕ → 예 on the main window; sets $old to the ending Halvick.
end_by_close_button() { # <name> [screenshot]
  click "$main" 621 12
  local box=""
  for _ in $(seq 1 100); do
    box=$(window_of_size "$hpid" 298 119)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "$1: no question after ✕; windows: $(visible_windows "$hpid" | tr '\n' ';')"
  wait_until 50 grep -qF "'HV 누리벨 Plus' 프로그램을 종료하겠습니까?" "$out" || fail "$1: the box is not the end question"
  sleep 0.3
  if [ -n "${2:-}" ]; then import -window root "$shots/$2"; fi
  old=$hpid
  # 예 is the right-hand button. On a busy machine a click that comes before
  # the box takes input is lost: it is clicked again while the box stays.
  local clicks=0
  until click "$box" 233 95 && wait_until 50 question_gone; do
    clicks=$((clicks + 1))
    [ "$clicks" -lt 10 ] || fail "$1: the question stays after $clicks clicks on 예"
  done
}

start_display

step "install and the simulator, as ./run starts them"
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$work/sim"
start_run_simulator "$build/tools/hvsim/hvsim" "$work/hvsim-state.db" "$work/sim" || fail "the simulator did not start"
started+=("$sim_pid")
args=("[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$sim_port]" "[TellaneSim=127.0.0.1:$sim_port]")

step "the first start: the login window, then the main window"
start_program first
wait_main_window first 0

cycles=4
for cycle in $(seq 1 "$cycles"); do
  step "start $cycle of $cycles: ✕ → 예, and at once the launcher again"
  loaded=$(loadings)
  # Every other time with the help window open: the web engine's processes
  # make the end last longer.
  if [ $((cycle % 2)) = 0 ]; then
    click "$main" 447 12
    wait_until 300 grep -q libwebkit2gtk "/proc/$hpid/maps" || fail "start $cycle: the help window brought no web engine"
    sleep 1
  fi
  shot=""
  [ "$cycle" = 1 ] && shot=start_while_ending_question.png
  end_by_close_button "cycle$cycle" "$shot"
  start_program "cycle$cycle"
  [ "$hpid" != "$old" ] || fail "start $cycle: the launcher handed over to the ending program"
  wait_until 300 sh -c "! kill -0 $old 2>/dev/null || grep -q '^State:.*Z' /proc/$old/status" ||
    fail "start $cycle: the ended Halvick $old is still there"
  wait_main_window "cycle$cycle" "$loaded"
done
sleep 0.5
import -window "$main" "$shots/start_while_ending_main_window.png"

step "the ending program held in its end: the launcher waits for it, then starts the program"
# Once the end has begun (the line after the question) the ending program is
# stopped by a signal: it is ending, its lock still held, for as long as the
# launcher needs to be seen waiting, whatever the machine's speed. Meanwhile
# the service is stopped, so that the end waits in its logout (up to the
# request's timeout) and is still there to be stopped.
loaded=$(loadings)
ends_before=$(ends_begun)
kill -STOP "$sim_pid"
sim_stopped=1
end_by_close_button held
wait_until 150 more_than ends_begun "$ends_before" || fail "held end: the end did not begin"
kill -STOP "$old"
held_pid=$old
kill -CONT "$sim_pid"
sim_stopped=""
[ "$(main_program_lock_holder)" = "$old" ] || fail "held end: the ending program $old holds no lock"
waits_before=$(waits)
banners_before=$(banners)
run_launcher "$prefix/Ostrand" "${args[@]}" >"$work/held.out" 2>&1 &
launcher_job=$!
started+=("$launcher_job")
# The ending program goes on once the launcher waits (or has ended).
launcher_waits_or_ended() { more_than waits "$waits_before" || ! kill -0 "$launcher_job" 2>/dev/null; }
wait_until 300 launcher_waits_or_ended || echo "   the launcher neither waits nor ended"
kill -CONT "$old"
held_pid=""
wait_exit "$launcher_job" 600
[ "$code" = 0 ] || fail "held end: no new Halvick after the ending one ($code); launcher: $(tail -5 "$(ostrand_log)")"
hpid=$(main_program_lock_holder)
[ -n "$hpid" ] && [ "$hpid" != "$old" ] || fail "held end: the lock is not held by a new Halvick"
[ "$(banners)" -gt "$banners_before" ] || fail "held end: the new Halvick wrote no start-up banner"
[ "$(waits)" -gt "$waits_before" ] || fail "held end: the launcher did not wait for the end"
grep -qF "CRinglogStartApp::InitInstance() 메인 프로그램 종료됨. 계속 진행." "$(ostrand_log)" ||
  fail "held end: the launcher did not log the end it waited for"
wait_main_window held "$loaded"
sleep 0.5
import -window "$main" "$shots/start_while_ending_after_held_end.png"

echo "start while ending end-to-end: ok"
