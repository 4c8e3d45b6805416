#!/usr/bin/env bash
# While the installed program is logged in, another program opens and closes
# its data file (the sqlite3 shell, as a backup tool or the launcher's read
# of the saved identifier would). The program keeps its lock on the file
# through its start, its text indexes' build and that other program's visit,
# so the other program never takes itself for the file's last user and
# leaves the write-ahead log alone. A message received and a to-do written
# in its note afterwards are still there after the program is killed
# (SIGKILL) and started again. Windows are found by the program's process
# id; every wait is bounded.
#
#   data_file_lock_e2e_test.sh <build folder> <source folder> [screenshot folder]
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots=${3:-$build/app/main}

# shellcheck source=../../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
begin_work_folder "$shots"

trap end_started EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

data="$prefix/Halvick.dat"
todo_text="lockkept"
message_text="lockmsg"

sql() { sqlite3 -cmd ".timeout 5000" "$data" "$1"; }

# Whether the program holds the database engine's shared lock on its data
# file: a read lock from byte 1073741826, as the kernel lists it by process
# and inode.
program_holds_lock() {
  local inode
  inode=$(stat -c %i "$data")
  awk -v pid="$hpid" -v ino=":$inode" \
    '$2 == "POSIX" && $5 == pid && substr($6, length($6) - length(ino) + 1) == ino && $7 == 1073741826 { found = 1 }
     END { exit !found }' /proc/locks
}

start_display

step "install"
install_program "$build" "$source_dir"

step "simulator"
start_simulator "$build"
hvsim() { "$build/tools/hvsim/hvsim" "$1" --port "$port" --user demo01 "${@:2}" >/dev/null; }

step "the program logs in on a fresh folder and builds its text indexes"
run_program first 0
build_ended() { halvick_log_has "검색 색인 생성 완료" 1 || halvick_log_has "검색 색인 생성 실패" 1; }
wait_until 600 build_ended || fail "the text indexes' build did not end"
program_holds_lock || fail "the program holds no lock on its data file after its start: $(grep -F " $hpid " /proc/locks)"

step "another program opens and closes the data file"
[ "$(sql "SELECT COUNT(*) FROM sqlite_master WHERE name = 'TodoMemo'")" = 1 ] || fail "the data file cannot be read"
program_holds_lock || fail "the program's lock is gone"
[ -e "$data-wal" ] || fail "the other program deleted the program's write-ahead log"

step "a message arrives and the user writes a to-do in a note"
hvsim message --from 01098765432 --to 07045671001 --text "$message_text"
wait_until 100 halvick_log_has "Event_Tellane_RecvMsg() Tellane_GetSms_forRecvSms()=" 1 || fail "the message did not arrive"
# 할일메모, then 등록: a note opens; the text goes in and the note's close
# button stores it.
click "$main" 529 56
wait_until 100 halvick_log_has "할일메모 로딩 완료." 1 || fail "the to-do page did not open"
click "$main" 240 114
note_shown() { has_window_of_size "$hpid" 200 200; }
wait_until 100 note_shown || fail "no to-do note; windows: $(visible_windows "$hpid" | tr '\n' ';')"
note=$(window_of_size "$hpid" 200 200)
click "$note" 100 100
xdotool type --delay 20 "$todo_text"
import -window "$note" "$shots/data_file_lock_note.png"
click "$note" 189 10
stored() { halvick_log_has "TodoMemoAdd() nRet=0" 1 && halvick_log_has "szTodoMemo(${#todo_text})" 1; }
wait_until 100 stored || fail "the to-do was not stored: $(grep -F TodoMemo "$prefix"/Log/HalvickLog_*.txt | tail -3)"

step "the program is killed: what it stored is in the file"
kill -KILL "$hpid"
wait_exit "$hpid" 100
[ "$code" = 137 ] || fail "the program ended with $code, not by the kill"
[ "$(sql "SELECT COUNT(*) FROM SmsLog WHERE szMessage = '$message_text'")" = 1 ] || fail "the message received before the kill is lost"
[ "$(sql "SELECT COUNT(*) FROM TodoMemo WHERE szTodoMemo = '$todo_text'")" = 1 ] || fail "the to-do written before the kill is lost"

step "started again: the to-do is there"
# The service still counts the killed program's session.
hvsim force-logout
run_program second 1
click "$main" 529 56
wait_until 100 halvick_log_has "할일메모 로딩 완료." 2 || fail "the to-do page did not open"
sleep 0.5
import -window "$main" "$shots/data_file_lock_after_kill.png"
kill -TERM "$hpid"
wait_exit "$hpid" 100
[ "$code" = 0 ] || fail "the program ended with $code"
[ "$(sql "SELECT COUNT(*) FROM TodoMemo WHERE szTodoMemo = '$todo_text'")" = 1 ] || fail "the to-do is gone after the second start"

echo "data file lock end-to-end: ok"
