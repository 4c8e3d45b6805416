#!/usr/bin/env bash
# A second ./run keeps what the first one gathered, on both sides: the
# simulator is started twice on one state file exactly as ./run starts it
# (scripts/run-simulator.sh), with the installed program logging in between
# and after. The service's calls, messages, shared memos and shared book stay,
# and so do the program's copies of them; the second start keeps the first
# one's port, and a start whose kept port is taken takes and keeps another.
# Windows are found by the program's process id; every wait is bounded.
#
#   second_run_e2e_test.sh <build folder> <source folder> [screenshot folder]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots=${3:-$build/app/main}

# shellcheck source=../../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
begin_work_folder "$shots"
# shellcheck source=../../../scripts/run-simulator.sh
source "$source_dir/scripts/run-simulator.sh"

trap end_started EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

sql() { sqlite3 -cmd ".timeout 5000" "$1" "$2"; }
program_count() { sql "$prefix/Halvick.dat" "$1"; }
service_count() { sql "$state" "$1"; }

calls=40
messages=12
memos=5
book=30

# What the demo account holds on the service's side; the same after every
# step.
check_service() { # <when>
  local got
  got=$(service_count "SELECT COUNT(*) FROM call_history WHERE account = 'demo01'")
  [ "$got" = "$calls" ] || fail "$1: the service holds $got calls, not $calls"
  got=$(service_count "SELECT COUNT(*) FROM messages WHERE account = 'demo01'")
  [ "$got" = "$messages" ] || fail "$1: the service holds $got messages, not $messages"
  got=$(service_count "SELECT COUNT(*) FROM shared_call_memos WHERE account = 'demo01'")
  [ "$got" = "$memos" ] || fail "$1: the service holds $got shared memos, not $memos"
  got=$(service_count "SELECT COUNT(*) FROM address_entries WHERE kind = 2")
  [ "$got" = "$book" ] || fail "$1: the service's shared book holds $got entries, not $book"
}
# And the program's copies of it.
check_program() { # <when>
  local got
  got=$(program_count "SELECT COUNT(*) FROM CallLog WHERE szUserID = 'demo01'")
  [ "$got" = "$calls" ] || fail "$1: the program holds $got calls, not $calls"
  got=$(program_count "SELECT COUNT(*) FROM SmsLog WHERE szUserID = 'demo01'")
  [ "$got" = "$messages" ] || fail "$1: the program holds $got messages, not $messages"
  got=$(program_count "SELECT COUNT(*) FROM CallMemo WHERE szUserID = 'demo01' AND nMemoType = 2")
  [ "$got" = "$memos" ] || fail "$1: the program holds $got shared memos, not $memos"
  got=$(program_count "SELECT COUNT(*) FROM Address WHERE szUserID = 'demo01' AND nAgType = 2")
  [ "$got" = "$book" ] || fail "$1: the program's shared book holds $got entries, not $book"
}

# Starts the simulator as ./run does; sets $port.
serve() { # <run name>
  mkdir -p "$work/$1"
  start_run_simulator "$build/tools/hvsim/hvsim" "$state" "$work/$1" || fail "$1: the simulator did not start"
  started+=("$sim_pid")
  port=$sim_port
}
stop_serving() {
  kill -TERM "$sim_pid"
  wait_exit "$sim_pid" 100
  [ "$code" = 0 ] || fail "the simulator ended with $code"
}
hvsim() { "$build/tools/hvsim/hvsim" "$1" --port "$port" --user demo01 "${@:2}" >/dev/null; }

start_display

step "install"
install_program "$build" "$source_dir"
state="$work/hvsim-state.db"

step "first run: the simulator makes the demo account, which gathers calls, messages, memos and a book"
serve run1
[ "$sim_account" = "demo01 / demo1234!" ] || fail "the first run did not make the demo account: $sim_account"
for i in $(seq 1 "$calls"); do
  hvsim add-call --caller "0109000$(printf %04d "$i")" --callee 0212345678 --time "2026-01-02 10:$(printf %02d $((i % 60))):00"
done
for i in $(seq 1 "$messages"); do
  hvsim add-message --caller "0108000$(printf %04d "$i")" --callee 0212345678 --message "문자 $i"
done
first_call=$(service_count "SELECT MIN(id) FROM call_history WHERE account = 'demo01'")
for i in $(seq 1 "$memos"); do
  hvsim add-shared-memo --call $((first_call + i)) --title "공유 메모 $i"
done
hvsim seed-addresses --count "$book"
check_service "before the first login"

step "the program logs in and copies the account"
run_program first 0
check_service "after the first login"
check_program "after the first login"
end_program

step "second run: the same state file, the account kept"
first_port=$port
[ "$(cat "$state.port")" = "$first_port" ] || fail "the first run's port is not kept beside the state file"
stop_serving
serve run2
[ "$port" = "$first_port" ] || fail "the second run took port $port, not the first run's $first_port"
[ "$sim_account" = "demo01 (kept)" ] || fail "the second run did not keep the demo account: $sim_account"
check_service "after the second start of the simulator"
check_program "after the second start of the simulator"

step "the program logs in again and keeps its copies"
run_program second 1
check_service "after the second login"
check_program "after the second login"
sleep 0.5
import -window "$main" "$shots/second_run_main_window.png"
end_program

step "a third run whose kept port is taken: another port, kept in turn"
stop_serving
mkdir -p "$work/other"
"$build/tools/hvsim/hvsim" serve --port "$first_port" --db "$work/other/state.db" >"$work/other/out" 2>&1 &
started+=("$!")
wait_until 100 grep -q "^hvsim listening on 127.0.0.1:$first_port\$" "$work/other/out" || fail "the port could not be taken"
serve run3
[ "$sim_account" = "demo01 (kept)" ] || fail "the third run did not keep the demo account: $sim_account"
[ "$port" != "$first_port" ] || fail "the third run got the taken port"
[ "$(cat "$state.port")" = "$port" ] || fail "the third run's port is not kept"
check_service "after the third start of the simulator"

echo "second run end-to-end: ok"
