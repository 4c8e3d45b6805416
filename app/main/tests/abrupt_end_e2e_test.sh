#!/usr/bin/env bash
# What the service delivered around an abrupt end is not lost: a burst of 100
# received messages (then of 100 calls) reaches the logged-in program, which
# is killed with SIGKILL once it has begun to store them, while the rest still
# come. The service still holds the killed program's login, so what it pushed
# is on no list of things received while logged out. The program started
# again logs in (pushing out its old login, as its question offers) and,
# since its last run did not end in order, reads the time since the newest
# record it had stored again: afterwards it holds exactly the numbers the
# service holds, none missing and none twice, also once it has ended. A
# recorded call that rang half an hour before the burst was stored while in
# progress, and the service answered and ended it while the program was
# gone: the program started again holds it as the service does, its ring
# time and its recording details kept. The program's file is read with a busy
# timeout. Three calls stored in progress when the program is killed are
# all healed, although the service answers the request for the newest of
# them with an HTTP error at the next start: the older two at once, the
# newest at the start after. Windows are found by the program's process id;
# every wait is bounded.
#
#   abrupt_end_e2e_test.sh <build folder> <source folder> [screenshot folder]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots=${3:-$build/app/main}

# shellcheck source=../../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
begin_work_folder "$shots"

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
# The program writes its file meanwhile: each read waits for its lock.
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
hvsim() { "$build/tools/hvsim/hvsim" "$@" --port "$port"; }
# A call's result, time and recording details, as "|" separated columns.
program_call() {
  program "SELECT nCallResult, dtCallTime, szCallIdForRecord, nRecordFlag, nRecordUsed FROM CallLog
           WHERE szUserID = 'demo01' AND nCallLogNo = $1"
}
service_result() { service "SELECT result FROM call_history WHERE account = 'demo01' AND id = $1"; }
program_count() { program_numbers "$1" | wc -l; }
service_count() { service_numbers "$1" | wc -l; }
same_numbers() { [ "$(program_numbers "$1")" = "$(service_numbers "$1")" ]; }


# A burst of 100 deliveries of the kind, sent one after the other on one
# connection as the operator's admin commands (those of `hvsim message` and
# `hvsim call`); the program is killed once it has stored the first of them,
# while the rest still come or wait in its queue.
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
  local kind=$1 stored_before service_before
  stored_before=$(program_count "$kind")
  service_before=$(service_count "$kind")
  burst_requests "$kind" >"$work/burst-$kind.curl"
  curl -sS -K "$work/burst-$kind.curl" >/dev/null &
  burst_pid=$!
  first_stored() { [ "$(program_count "$kind")" -gt "$stored_before" ]; }
  wait_until 300 first_stored || fail "$kind: the program stored none of the burst"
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
install_program "$build" "$source_dir"
start_simulator "$build"

step "the first login copies the account"
run_program first 0
wait_until 300 same_numbers messages || fail "the first login did not copy the messages"
same_numbers calls || fail "the first login did not copy the calls"

# The call that rang long before the burst: ten minutes before its calls
# are all that the read of the newest time takes in.
rang=$(date -d '-30 minutes' '+%Y-%m-%d %H:%M:%S')
long_call=""
in_progress() { [ "$(program_call "$long_call")" = "201|$rang|sim-$long_call|1|1" ]; }
as_the_service() {
  [ "$(service_result "$long_call")" = 200 ] &&
    [ "$(program_call "$long_call")" = "200|$rang|sim-$long_call|1|1" ]
}

for kind in messages calls; do
  if [ "$kind" = calls ]; then
    step "calls: a recorded call that rang half an hour ago is stored in progress"
    long_call=$(hvsim call --user demo01 --from 01055550001 --to 07045671001 --outcome ringing --record true \
      --time "$rang" | sed -n 's/.*"id" *: *"\([0-9]*\)".*/\1/p') || true
    [ -n "$long_call" ] || fail "the simulator did not ring the call"
    wait_until 300 in_progress || fail "the ringing call is stored as: $(program_call "$long_call")"
  fi
  step "$kind: a burst of 100, the program killed while it stores them"
  burst_and_kill "$kind"
  if [ "$kind" = calls ]; then
    step "calls: the service answers and ends the call while the program is gone"
    hvsim call --user demo01 --id "$long_call" --result 200 >/dev/null || fail "the call was not answered"
    hvsim call --user demo01 --id "$long_call" --end true >/dev/null || fail "the call was not ended"
  fi
  step "$kind: started again, it reads the time since its newest record again"
  run_program "after-$kind" "$(loadings)"
  wait_until 300 same_numbers "$kind" ||
    fail "$kind: the program holds $(program_count "$kind"), the service $(service_count "$kind")"
done
wait_until 300 as_the_service ||
  fail "the call ended while the program was gone is stored as: $(program_call "$long_call")"

step "what it read again stays after its end"
end_program
same_numbers messages || fail "the messages differ from the service's after the end"
same_numbers calls || fail "the calls differ from the service's after the end"
as_the_service || fail "the call ended while the program was gone is stored as: $(program_call "$long_call")"

# Three calls ring and are stored in progress; the program is killed; the
# service answers and ends them meanwhile, and at the next start answers the
# request for the newest of them with an HTTP error. The older two are
# healed all the same; the newest, asked for again at the next start, is too.
step "three calls stored in progress, the program killed"
run_program heal-unusable "$(loadings)"
ringing=()
for minutes in 30 20 10; do
  id=$(hvsim call --user demo01 --from "0105555000$minutes" --to 07045671001 --outcome ringing \
    --time "$(date -d "-$minutes minutes" '+%Y-%m-%d %H:%M:%S')" | sed -n 's/.*"id" *: *"\([0-9]*\)".*/\1/p') || true
  [ -n "$id" ] || fail "the simulator did not ring the call"
  ringing+=("$id")
done
result_of() { program "SELECT nCallResult FROM CallLog WHERE szUserID = 'demo01' AND nCallLogNo = $1"; }
all_ringing() { for id in "${ringing[@]}"; do [ "$(result_of "$id")" = 201 ] || return 1; done; }
wait_until 300 all_ringing || fail "the ringing calls are not stored in progress"
kill -KILL "$hpid"
wait_exit "$hpid" 100
for id in "${ringing[@]}"; do
  hvsim call --user demo01 --id "$id" --result 200 >/dev/null || fail "call $id was not answered"
  hvsim call --user demo01 --id "$id" --end true >/dev/null || fail "call $id was not ended"
done
newest=${ringing[2]}
hvsim fail-calls --user demo01 --method GetCall --status 500 >/dev/null || fail "the fault was not armed"

step "started again, the request for the newest call answers HTTP 500"
run_program heal-unusable-1 "$(loadings)"
older_healed() { [ "$(result_of "${ringing[0]}")" = 200 ] && [ "$(result_of "${ringing[1]}")" = 200 ]; }
wait_until 300 older_healed ||
  fail "the older calls are stored as $(result_of "${ringing[0]}") and $(result_of "${ringing[1]}")"
wait_until 100 halvick_log_has "다음 로그인에 다시 읽음. llCallLogNo=$newest" 1 ||
  fail "the newest call's unusable answer was not logged"
[ "$(result_of "$newest")" = 201 ] || fail "the newest call is stored as $(result_of "$newest")"
end_program

step "the next start asks for the newest call again"
run_program heal-unusable-2 "$(loadings)"
newest_healed() { [ "$(result_of "$newest")" = 200 ]; }
wait_until 300 newest_healed || fail "the newest call is stored as $(result_of "$newest")"
end_program

echo "abrupt end end-to-end: ok"
