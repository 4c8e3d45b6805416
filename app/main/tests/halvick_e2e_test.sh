#!/usr/bin/env bash
# End-to-end test of the installed program against the service simulator,
# on a virtual display of its own: the launcher-token refusal, a login through
# the password-change window to the main window, a second start that raises
# the first, the end by Escape, a missing and an unreadable "Halvick.dat", a
# daily log that cannot be written, the end by SIGTERM, and a crash that
# leaves a dump. Windows are found by the program's process id, never by
# their Korean titles. Every wait is bounded.
#
#   halvick_e2e_test.sh <build folder> <source folder> [screenshot folder]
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
  echo "display ${DISPLAY:-none}, server $(kill -0 "${xvfb_pid:-0}" 2>/dev/null && echo running || echo gone): $(tail -5 "$work/xvfb.err" 2>/dev/null)" >&2
  exit 1
}

# Whether a window other than the login window is shown.
other_windows_shown() { [ -n "$(visible_windows "$hpid" | awk '!($2 == 328 && $3 == 260)')" ]; }

has_window() { [ -n "$(visible_windows "$1")" ]; }

# press_in <window> <key>: focus the window and press a key.
press_in() {
  timeout 5 xdotool windowfocus --sync "$1" || true
  xdotool key --clearmodifiers "$2"
}

shot() { import -window "$1" "$shots/$2"; }

log_file() { ls "$prefix"/Log/HalvickLog_*.txt 2>/dev/null | tail -1; }
log_has() { local f; f=$(log_file); [ -n "$f" ] && grep -qF -- "$1" "$f"; }
log_count() { local f; f=$(log_file); grep -cF -- "$1" "$f" || true; }
out_has() { grep -qF -- "$2" "$work/$1.out"; }

start_halvick() { # <name> <args...>; sets $hpid
  local name=$1; shift
  "$prefix/Halvick" "$@" >"$work/$name.out" 2>&1 &
  hpid=$!
  started+=("$hpid")
}

start_display

step "install"
install_program "$build" "$source_dir"

step "simulator"
start_simulator "$build"
hvsim() { "$build/tools/hvsim/hvsim" "$1" --port "$port" "${@:2}"; }
tokens=("[VerChk=$token]" "[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$port]" "[TellaneSim=127.0.0.1:$port]")

step "without the launcher token: the message, then the end"
start_halvick notoken "[LogEnable=Y]"
wait_until 100 out_has notoken "정상적인 실행이 아닙니다." || fail "no launcher-token message"
out_has notoken "'HV 누리벨 Plus' 실행 아이콘이나 Ostrand를 실행 해 주십시오." || fail "launcher-token message text"
wait_until 50 has_window "$hpid" || fail "no message box window"
press_in "$(visible_windows "$hpid" | awk '{print $1; exit}')" Return
wait_exit "$hpid" 100
[ "$code" = 0 ] || fail "without the token the program ended with $code"
[ -z "$(log_file)" ] || fail "a refused start wrote the daily log"

step "login through the password-change window"
hvsim demand-password-change --user demo01 >/dev/null
start_halvick first "${tokens[@]}"
first=$hpid
wait_until 150 has_window_of_size "$first" 328 260 || fail "no login window"
login=$(window_of_size "$first" 328 260)
sleep 0.5
shot "$login" e2e_login_window.png
maps_has() { grep -qF -- "$2" "/proc/$1/maps"; }
# libcurl and what it brings wait for the login's first transfer.
maps_has "$first" libcurl.so && fail "libcurl was loaded before the login window needed it"
log_has "CHalvickApp::InitInstance() Halvick Halvick 파일버전=" || fail "no start-up banner"
# The data-file check waits until the login window has been drawn.
wait_until 50 log_has "CHalvickApp::InitInstance() DBVerify() Pelta_A.dat=0, Pelta_D.dat=0" || fail "no data-file check"
click "$login" 120 122
xdotool type --delay 20 "demo01"
click "$login" 120 145
xdotool type --delay 20 'demo1234!'
click "$login" 240 133
wait_until 150 has_window_of_size "$first" 300 240 || fail "no password-change window"
pwchange=$(window_of_size "$first" 300 240)
sleep 0.5
shot "$pwchange" e2e_password_change_window.png
click "$pwchange" 202 196
wait_until 200 log_has "CHalvickDlg::LoadData() End." || fail "the loading after login did not end"
wait_until 100 has_window_of_size "$first" 637 610 || fail "no main window"
main=$(window_of_size "$first" 637 610)
# xwininfo writes the windows' names in its locale's encoding (under C only a
# note that the conversion failed), so it and the match run under C.UTF-8,
# which every Debian has, whatever the caller's locale; the program keeps the
# caller's.
LC_ALL=C.UTF-8 xwininfo -root -tree |
  LC_ALL=C.UTF-8 grep -F '"HV 누리벨 Plus - 메인 프로그램.": ("Halvick" "Halvick")  637x610' >/dev/null ||
  fail "the main window's title is not in the window list"
sleep 0.5
shot "$main" e2e_main_window.png
for line in "CHalvickDlg::Tellane_Login() m_ctlTellane.Login() nRet=411" \
            "CHalvickDlg::OnEvent_Tellane_Login() nResult=200" \
            "CHalvickDlg::LoadData() Start" \
            "CLoginDlg::NotiLoginLogThread() [SEND]"; do
  log_has "$line" || fail "daily log lacks: $line"
done
# The program writes the file meanwhile: the query waits for its lock.
sql() { sqlite3 -cmd ".timeout 10000" "$prefix/Halvick.dat" "$1"; }
[ "$(sql "SELECT szValue FROM SysConfig WHERE szUserID='' AND szGroup='AUTO_LOGIN' AND szName='USER_ID'")" = demo01 ] ||
  fail "the login's identifier is not stored"
[ "$(sql "SELECT szValue FROM SysConfig WHERE szUserID='demo01' AND szGroup='USER' AND szName='TEAM_CODE'")" = 1001 ] ||
  fail "the user's department from the control's data file is not stored"
[ "$(sql "SELECT COUNT(*) FROM SysConfig WHERE szUserID='demo01'")" -ge 2 ] || fail "no settings rows of the user"
[ "$(sql "SELECT szValue FROM SysConfig WHERE szUserID='' AND szGroup='COMMON' AND szName='PROGRAM_EXIT_CODE'")" = START ] ||
  fail "the run is not marked as started"
wait_until 50 sh -c "'$build/tools/hvsim/hvsim' login-logs --port $port | grep -q demo01" ||
  fail "the simulator got no login log"
log_has "CLoginDlg::NotiLoginLogThread() [RECV] bReceived=1, nStatusCode=200" || fail "the login log got no reply"
# libcurl leaves again once the login's transfers are done.
curl_gone() { ! maps_has "$first" libcurl.so; }
wait_until 100 curl_gone || fail "libcurl stayed loaded after the login's transfers"

step "a second start raises the first and ends"
wait_until 150 main_window_listens || fail "the main window never took copy-data"
start_halvick second "${tokens[@]}"
wait_exit "$hpid" 100
[ "$code" = 0 ] || fail "the second start ended with $code"
[ ! -s "$work/second.out" ] || fail "the second start said something: $(cat "$work/second.out")"
wait_until 50 log_has "CHalvickDlg::OnCopyData() pCopyDataStruct->dwData=1048" || fail "the first instance got no 1048"
has_window_of_size "$first" 637 610 || fail "the main window is gone"

step "the web engine: not at start, from the program folder with the first web window"
maps_has "$first" libwebkit2gtk && fail "the web engine was loaded before any web window"
click "$main" 447 12
wait_until 300 maps_has "$first" "$prefix/libHalvickWeb.so" ||
  fail "the help window did not open the web engine module of the program folder"
maps_has "$first" libwebkit2gtk || fail "the module did not bring the web engine"
log_has "CHalvickDlg::OnBnClicked_btnHelp()" || fail "the help button was not pressed"

step "Escape and Enter in the help window end nothing"
# Clicked into and given both keys as the user does: the guide stays, and
# the program goes on (it takes the help button's click once more).
help_line="CHalvickDlg::OnBnClicked_btnHelp()"
end_line="CHalvickApp::InitInstance() END"
help_again() { [ "$(log_count "$help_line")" -gt "$helps" ]; }
wait_until 300 has_window_of_size "$first" 850 556 || fail "no help window"
helpwin=$(window_of_size "$first" 850 556)
click "$helpwin" 425 300
press_in "$helpwin" Escape
press_in "$helpwin" Return
helps=$(log_count "$help_line")
click "$main" 447 12
wait_until 300 help_again || fail "the program took no click after the keys in the help window"
log_has "$end_line" && fail "Escape in the help window ended the program"
has_window_of_size "$first" 850 556 || fail "the keys closed the help window"
shot "$helpwin" e2e_help_after_escape.png

step "Escape ends the program"
# Ten seconds after a first login the address book's search box takes the
# focus, and Escape there only brings the book back home: the page keeps the
# key. Until then the help button, clicked last, holds the focus; on a loaded
# machine that moment can come after the click. The box takes the focus only
# once after a login, so after such a home a click on the help button takes
# the focus from it and the next Escape reaches the main window.
home_line="CAddressbookViewDlg::InitData() start."
ended() { [ "$(log_count "$end_line")" -gt "$ends" ]; }
ended_or_home() { ended || [ "$(log_count "$home_line")" -gt "$homes" ]; }
ends=$(log_count "$end_line")
for attempt in 1 2 3; do
  homes=$(log_count "$home_line")
  press_in "$main" Escape
  wait_until 300 ended_or_home || break
  ended && break
  [ "$attempt" -lt 3 ] || fail "Escape went to the address book's search box three times"
  echo "   the search box had the focus: the book went home; the help button takes the focus"
  helps=$(log_count "$help_line")
  click "$main" 447 12
  wait_until 300 help_again || fail "the help button took no second click"
done
# The end closes the web engine's processes the help window started: on a
# loaded machine that alone can take several seconds.
wait_exit "$first" 300
[ "$code" = 0 ] || fail "the program ended with $code"
[ "$(sql "SELECT szValue FROM SysConfig WHERE szUserID='' AND szGroup='COMMON' AND szName='PROGRAM_EXIT_CODE'")" = END ] ||
  fail "the normal end is not marked"

dat="$prefix/Halvick.dat"
mv "$dat" "$work/Halvick.dat.kept"
for variant in missing unreadable; do
  step "a $variant Halvick.dat: the message, then the end"
  if [ "$variant" = unreadable ]; then
    head -c 8192 /dev/urandom >"$dat"
  fi
  start_halvick "db_$variant" "${tokens[@]}"
  wait_until 150 out_has "db_$variant" "데이터 파일 연결에 실패 했습니다." || fail "no database message ($variant)"
  wait_until 50 has_window "$hpid" || fail "no message box window ($variant)"
  press_in "$(visible_windows "$hpid" | awk '{print $1; exit}')" Return
  wait_exit "$hpid" 100
  # The status tells whoever started it that the program could not work.
  [ "$code" = 3 ] || fail "with a $variant database the program ended with $code, not 3"
done
grep -q "m_pLoginDlg 생성" <(sed -n '/(! bOpenDB)/,$p' "$(log_file)") && fail "a login window was made without a database"
mv "$work/Halvick.dat.kept" "$dat"
# The later starts show the login window instead of logging in by themselves.
sql "DELETE FROM SysConfig WHERE szUserID = '' AND szGroup = 'AUTO_LOGIN'"

step "a daily log that cannot be written: one message, and the program goes on"
mv "$prefix/Log" "$work/Log.kept"
echo "not a folder" >"$prefix/Log"
start_halvick nolog "${tokens[@]}"
wait_until 150 out_has nolog "로그파일 오픈 실패" || fail "no message about the log file"
# The box may come before the login window: a start step that waits in a
# window of its own (the migration) goes on once the box is answered.
other_windows() { visible_windows "$hpid" | awk '!($2 == 328 && $3 == 260) { print $1 }'; }
wait_until 50 other_windows_shown || fail "the log message box is not shown"
sleep 0.5
[ "$(grep -c "로그파일 오픈 실패" "$work/nolog.out")" = 1 ] || fail "the log message came more than once"
other_windows | while read -r id; do press_in "$id" Return; done
wait_until 50 has_window_of_size "$hpid" 328 260 ||
  fail "no login window after the log message; windows: $(visible_windows "$hpid" | tr '\n' ';') alive: $(kill -0 "$hpid" 2>&1 && echo yes) $(tail -3 "$work/nolog.out")"
login=$(window_of_size "$hpid" 328 260)
click "$login" 310 15
wait_exit "$hpid" 100
[ "$code" = 0 ] || fail "the login window's close ended the program with $code"
rm "$prefix/Log"
mv "$work/Log.kept" "$prefix/Log"

step "SIGTERM ends the program as a close does"
start_halvick term "${tokens[@]}"
wait_until 150 has_window_of_size "$hpid" 328 260 ||
  fail "no login window before SIGTERM; windows: $(visible_windows "$hpid" | tr '\n' ';') alive: $(kill -0 "$hpid" 2>&1 && echo yes)
$(tail -5 "$work/term.out") log: $(tail -5 "$(log_file)")"
kill -TERM "$hpid"
wait_exit "$hpid" 100
[ "$code" = 0 ] || fail "SIGTERM ended the program with $code"
[ "$(sql "SELECT szValue FROM SysConfig WHERE szUserID='' AND szGroup='COMMON' AND szName='PROGRAM_EXIT_CODE'")" = END ] ||
  fail "the end by SIGTERM is not marked"

step "SIGTERM while a message box is open: the box closes first, a clean end"
start_halvick term_box "${tokens[@]}"
wait_until 150 has_window_of_size "$hpid" 328 260 || fail "no login window before the box"
login=$(window_of_size "$hpid" 328 260)
click "$login" 240 133
wait_until 100 out_has term_box "아이디를 입력하십시오." || fail "no box for the empty identifier"
box=$(visible_windows "$hpid" | awk '!($2 == 328 && $3 == 260) { print $1; exit }')
[ -n "$box" ] || fail "the box is not on screen"
# The box stands above the login window that raised it (xwininfo lists the
# root's children from the top down).
above=$(xwininfo -root -children | awk -v a="$(printf '0x%x' "$login")" -v b="$(printf '0x%x' "$box")" \
  '$1 == a { l = NR } $1 == b { x = NR } END { print (x && l && x < l) ? "yes" : "no" }')
shot "$box" e2e_box_empty_identifier.png
kill -TERM "$hpid"
wait_exit "$hpid" 100
[ "$code" = 0 ] || fail "SIGTERM with a box open ended the program with $code: $(tail -5 "$work/term_box.out")"
[ "$(sql "SELECT szValue FROM SysConfig WHERE szUserID='' AND szGroup='COMMON' AND szName='PROGRAM_EXIT_CODE'")" = END ] ||
  fail "the end by SIGTERM with a box open is not marked"
log_has "CHalvickDlg::EndProgram() 열린 대화상자를 닫고 종료함." || fail "the end did not wait for the box"
[ -z "$(find "$XDG_DATA_HOME/HV Halvick" -maxdepth 1 -name 'Halvick_*.dmp*' 2>/dev/null)" ] ||
  fail "a crash dump was written: $(cat "$XDG_DATA_HOME/HV Halvick"/Halvick_*.dmp* | head -20)"
[ "$above" = yes ] || fail "the box was not above the login window"

step "a fatal signal: a dump and a non-zero end"
start_halvick crash "${tokens[@]}"
wait_until 150 has_window_of_size "$hpid" 328 260 || fail "no login window before the crash"
kill -SEGV "$hpid"
wait_exit "$hpid" 100
[ "$code" != hung ] && [ "$code" != 0 ] || fail "the crash ended with $code"
dump=$(find "$XDG_DATA_HOME/HV Halvick" -maxdepth 1 -name 'Halvick_*.dmp*' | head -1)
[ -n "$dump" ] || fail "no dump file"
[ "$(stat -c %a "$dump")" = 600 ] || fail "the dump is not private: $(stat -c %a "$dump")"
grep -q "SIGSEGV\|signal 11" "$dump" || fail "the dump does not name the signal"

echo "halvick end-to-end: ok (screenshots in $shots)"
