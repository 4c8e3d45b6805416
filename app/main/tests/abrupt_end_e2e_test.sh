#!/usr/bin/env bash
# What the service delivered around an abrupt end is not lost: a burst of 100
# received messages (then of 100 calls) reaches the logged-in program, which
# is killed with SIGKILL once it has begun to store them, while the rest still
# come. The service still holds the killed program's login, so what it pushed
# is on no list of things received while logged out. The program started
# again logs in (pushing out its old login, as its question offers) and,
# since its last run did not end in order, reads the time since the newest
# record it had stored again: afterwards it holds exactly the numbers the
# service holds, none missing and none twice. The program's file is read
# only while no program runs (its own end, or the kill, has ended it), with
# a busy timeout; everything else waits on the daily log. Windows are found
# by the program's process id; every wait is bounded.
#
#   abrupt_end_e2e_test.sh <build folder> <source folder> [screenshot folder]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots=${3:-$build/app/main}

# shellcheck source=../../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
begin_work_folder "$shots"
# shellcheck source=../../../scripts/run-simulator.sh
source "$source_dir/scripts/run-simulator.sh"

burst_pid=""
cleanup() {
  if [ -n "$burst_pid" ]; then kill "$burst_pid" 2>/dev/null || true; fi
  end_started
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.out; do
    [ -f "$f" ] && { echo "== $f" >&2; tail -5 "$f" >&2; }
  done
  exit 1
}

count_in_log() { cat "$prefix"/Log/HalvickLog_*.txt 2>/dev/null | grep -c -F -- "$1" || true; }
loadings() { count_in_log "CHalvickDlg::LoadData() End."; }
heals() { count_in_log "CHalvickDlg::ReadAgainWhatWasMissed() 끝."; }
more_than() { [ "$("$1")" -gt "$2" ]; }
# Read while no program runs; the busy timeout covers one still ending.
sql() { sqlite3 -cmd ".timeout 10000" "$1" "$2"; }
program() { sql "$prefix/Halvick.dat" "$1"; }
service() { sql "$work/sim.db" "$1"; }

# The numbers of the account's messages or calls, one a line, on each side.
program_numbers() { # <messages|calls>
  if [ "$1" = messages ]; then
    program "SELECT nSmsLogNo FROM SmsLog WHERE szUserID = 'demo01' UNION ALL
             SELECT nSmsLogNo FROM SmsBlockedLog WHERE szUserID = 'demo01' ORDER BY 1"
  else
    program "SELECT nCallLogNo FROM CallLog WHERE szUserID = 'demo01' ORDER BY 1"
  fi
}
service_numbers() { # <messages|calls>
  if [ "$1" = messages ]; then
    service "SELECT id FROM messages WHERE account = 'demo01' ORDER BY 1"
  else
    service "SELECT id FROM call_history WHERE account = 'demo01' ORDER BY 1"
  fi
}
program_count() { program_numbers "$1" | wc -l; }
service_count() { service_numbers "$1" | wc -l; }
same_numbers() { [ "$(program_numbers "$1")" = "$(service_numbers "$1")" ]; }

# Starts the installed program; it logs in by the login window on its first
# start (which saves the password), by itself later. The question whether to
# push out the login the killed program left is answered 예. Waits for the
# loading after the login; sets $hpid.
push_out_question="상대방을 강제 로그아웃시키고 로그인하겠습니까?"
run_program() { # <name>
  local before typed="" answered=0 box id width height
  before=$(loadings)
  "$prefix/Halvick" "[VerChk=$token]" "[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$port]" \
    "[TellaneSim=127.0.0.1:$port]" >"$work/$1.out" 2>&1 &
  hpid=$!
  started+=("$hpid")
  for _ in $(seq 1 300); do
    more_than loadings "$before" && break
    kill -0 "$hpid" 2>/dev/null || fail "$1: the program ended"
    if [ -z "$typed" ] && has_window_of_size "$hpid" 328 260; then
      log_in_as_demo "$(window_of_size "$hpid" 328 260)"
      typed=1
    fi
    if [ "$(grep -cF "$push_out_question" "$work/$1.out" || true)" -gt "$answered" ]; then
      box=$(visible_windows "$hpid" | awk '!($2 == 328 && $3 == 260) { print $1, $2, $3; exit }')
      if [ -n "$box" ]; then
        read -r id width height <<<"$box"
        sleep 0.3
        [ -f "$shots/abrupt_end_push_out_question.png" ] || import -window "$id" "$shots/abrupt_end_push_out_question.png"
        # 예 is the right-hand button.
        click "$id" $((width - 65)) $((height - 24))
        answered=$((answered + 1))
      fi
    fi
    sleep 0.1
  done
  more_than loadings "$before" || fail "$1: the loading after the login did not end"
  wait_until 100 has_window_of_size "$hpid" 637 610 || fail "$1: no main window"
}

# SIGTERM ends the program as its close does.
end_program() {
  kill -TERM "$hpid"
  wait_exit "$hpid" 300
  [ "$code" = 0 ] || fail "the program ended with $code"
}

# A burst of 100 deliveries of the kind, sent one after the other on one
# connection as the operator's admin commands (those of `hvsim message` and
# `hvsim call`); the program is killed once it has handled the first of them
# and begun the next, while the rest still come or wait in its queue.
burst_requests() { # <messages|calls>: curl's configuration of the 100 requests
  local i
  for i in $(seq 1 100); do
    [ "$i" = 1 ] || echo "next"
    if [ "$1" = messages ]; then
      echo "url = \"http://127.0.0.1:$port/admin/message\""
      printf 'data = "{\\"user\\":\\"demo01\\",\\"from\\":\\"0107000%04d\\",\\"to\\":\\"07045671001\\",\\"text\\":\\"폭주 %d\\"}"\n' "$i" "$i"
    else
      echo "url = \"http://127.0.0.1:$port/admin/call\""
      printf 'data = "{\\"user\\":\\"demo01\\",\\"from\\":\\"0106000%04d\\",\\"to\\":\\"07045671001\\",\\"outcome\\":\\"missed\\"}"\n' "$i"
    fi
    echo 'header = "Content-Type: application/json"'
    echo "fail"
  done
}
burst_and_kill() { # <messages|calls>
  local kind=$1 event first service_before events_before
  # A call comes with two events (ringing, then missed).
  if [ "$kind" = messages ]; then
    event="CHalvickDlg::OnEvent_Tellane_MMS() sCaller=" first=1
  else
    event="CHalvickDlg::OnEvent_Tellane_CID() sCaller=" first=2
  fi
  events_before=$(count_in_log "$event")
  service_before=$(service_count "$kind")
  burst_requests "$kind" >"$work/burst-$kind.curl"
  curl -sS -K "$work/burst-$kind.curl" >/dev/null &
  burst_pid=$!
  handling_second() { [ "$(count_in_log "$event")" -gt $((events_before + first)) ]; }
  wait_until 300 handling_second || fail "$kind: the program handled none of the burst"
  kill -KILL "$hpid"
  wait_exit "$hpid" 100
  wait_exit "$burst_pid" 600
  burst_pid=""
  [ "$code" = 0 ] || fail "$kind: the burst ended with $code"
  [ "$(service_count "$kind")" = $((service_before + 100)) ] || fail "$kind: the service does not hold the burst"
  local lost=$(($(service_count "$kind") - $(program_count "$kind")))
  [ "$lost" -gt 0 ] || fail "$kind: the killed program had stored everything; nothing was cut"
  echo "   the killed program lacks $lost of the service's $((service_before + 100)) $kind"
}

start_display

step "install and the simulator"
cmake --install "$build" --prefix "$prefix" >/dev/null
token=$(sed -n 's/.*kDefaultLauncherToken = "\([0-9A-Fa-f-]\{36\}\)".*/\1/p' "$source_dir/common/ServiceSettings.h")
[ -n "$token" ] || fail "launcher token not found"
mkdir -p "$work/sim"
start_run_simulator "$build/tools/hvsim/hvsim" "$work/sim.db" "$work/sim" || fail "the simulator did not start"
started+=("$sim_pid")
port=$sim_port

step "the first login copies the account"
run_program first
end_program
same_numbers messages || fail "the first login did not copy the messages"
same_numbers calls || fail "the first login did not copy the calls"

for kind in messages calls; do
  step "$kind: a burst of 100, the program killed while it stores them"
  run_program "before-$kind"
  burst_and_kill "$kind"
  step "$kind: started again, it reads the time since its newest record again"
  healed=$(heals)
  run_program "after-$kind"
  # Its file is compared once it has ended; the reading again comes first.
  wait_until 300 more_than heals "$healed" || echo "   the start after the kill read nothing again"
  end_program
  same_numbers "$kind" || fail "$kind: the program holds $(program_count "$kind"), the service $(service_count "$kind")"
  same_numbers messages || fail "$kind: the messages differ from the service's"
done

echo "abrupt end end-to-end: ok"
