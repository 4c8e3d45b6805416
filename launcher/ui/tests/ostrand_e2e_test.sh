#!/usr/bin/env bash
# End-to-end test of the installed launcher against the service simulator,
# on a virtual display of its own: Ostrand with no main window checks the
# version and starts Halvick with the full command line (read from Halvick's
# start-up banner); started again while Halvick runs, it hands over with 1048
# and ends; with "NO_VERSION_SERVER" next to it, no request reaches the
# server and Halvick gets "[NO_VER_SRV]"; notices and a banner reach Halvick's
# command line, a banner address that would add a token does not; a reply
# that is no JSON ends, after the stall watchdog, in the failure box and the
# main program as it is; a patch whose signature fails never runs; a
# verified patch runs instead of Halvick, also when its first download
# stalls and is resumed. Every wait is bounded; processes are ended by their
# ids only.
#
#   ostrand_e2e_test.sh <build folder> <source folder>
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)

# shellcheck source=../../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
begin_work_folder

# The Halvick processes of this test's program folder, by id (Ostrand starts
# them in a session of their own, so they are not this shell's children).
halvick_pids() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$prefix/Halvick" ] && echo "${p#/proc/}"
  done
  return 0
}

live_started() {
  local pid
  for pid in "${started[@]}"; do our_child "$pid" && echo "$pid"; done
  return 0
}

cleanup() {
  local pid
  for pid in $(halvick_pids) $(live_started); do
    kill -TERM "$pid" 2>/dev/null || true
  done
  sleep 0.5
  for pid in $(halvick_pids) $(live_started); do
    kill -KILL "$pid" 2>/dev/null || true
  done
  if [ -n "${HALVICK_E2E_KEEP:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.out "$prefix"/Log/*.txt; do
    [ -f "$f" ] && { echo "== $f" >&2; tail -20 "$f" >&2; }
  done
  exit 1
}
halvick_log() { ls "$prefix"/Log/HalvickLog_*.txt 2>/dev/null | tail -1; }
ostrand_log() { ls "$prefix"/Log/OstrandLog_*.txt 2>/dev/null | tail -1; }
count_in() { local f; f=$1; [ -n "$f" ] && grep -cF -- "$2" "$f" || echo 0; }
banners() { count_in "$(halvick_log)" "CHalvickApp::InitInstance() Halvick Halvick 파일버전="; }
has_banners() { [ "$(banners)" -ge "$1" ]; }
halvick_running() { [ -n "$(halvick_pids)" ]; }
version_requests() { grep -c "checkVersion ->" "$work/sim.out" || true; }

run_ostrand() { # <name> <args...>; waits for the launcher to end
  local name=$1; shift
  "$prefix/Ostrand" "$@" >"$work/$name.out" 2>&1 &
  local pid=$!
  started+=("$pid")
  wait_exit "$pid" 300
  [ "$code" = 0 ] || fail "Ostrand ($name) ended with $code"
  ! grep -q "MessageBox" "$work/$name.out" || fail "Ostrand ($name) showed a box: $(cat "$work/$name.out")"
}

end_halvick() {
  local pid
  for pid in $(halvick_pids); do kill -TERM "$pid" 2>/dev/null || true; done
  wait_until 100 sh -c "! [ -n \"\$(for p in /proc/[0-9]*; do [ \"\$(readlink \$p/exe 2>/dev/null)\" = '$prefix/Halvick' ] && echo x; done)\" ]" ||
    fail "Halvick did not end"
}

start_display

step "install"
cmake --install "$build" --prefix "$prefix" >/dev/null
token=$(sed -n 's/.*kDefaultLauncherToken = "\([0-9A-Fa-f-]\{36\}\)".*/\1/p' "$source_dir/common/ServiceSettings.h")
[ -n "$token" ] || fail "launcher token not found"

step "simulator"
"$build/tools/hvsim/hvsim" serve --port 0 --db "$work/sim.db" --seed >"$work/sim.out" 2>&1 &
started+=("$!")
sim_port() { sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$work/sim.out"; }
port_known() { [ -n "$(sim_port)" ]; }
wait_until 100 port_known || fail "simulator did not start"
port=$(sim_port)
args=("[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$port]" "[TellaneSim=127.0.0.1:$port]")

step "no main window: the version check, then Halvick with the full command line"
run_ostrand first "${args[@]}"
[ "$(version_requests)" -ge 1 ] || fail "no version request reached the simulator"
wait_until 150 has_banners 1 || fail "Halvick did not start"
expected="strCmdLine=[VerChk=(len=${#token})]"
grep -qF -- "$expected" "$(halvick_log)" || fail "Halvick's command line does not start with the launcher token"
for part in "[SmsReply=N]" "[AdvertisementH=" "[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$port]" "[TellaneSim=127.0.0.1:$port]"; do
  grep -F -- "strCmdLine=" "$(halvick_log)" | grep -qF -- "$part" || fail "Halvick's command line lacks $part"
done
grep -F -- "strCmdLine=" "$(halvick_log)" | grep -qF "[NO_VER_SRV]" && fail "[NO_VER_SRV] without the marker"
grep -qF "CRinglogStartDlg::ExeMain() strCmdLine=[VerChk=(len=${#token})]" "$(ostrand_log)" || fail "the launcher did not log the start"
grep -qF "$token" "$(ostrand_log)" && fail "the launcher logged its token whole"

step "again while Halvick runs: 1048, and nothing more is started"
wait_until 150 main_window_listens || fail "Halvick's main window never took copy-data"
requests=$(version_requests)
run_ostrand second "${args[@]}"
wait_until 50 sh -c "grep -qF 'CHalvickDlg::OnCopyData() pCopyDataStruct->dwData=1048' '$(halvick_log)'" ||
  fail "the running Halvick got no 1048"
sleep 1
[ "$(banners)" = 1 ] || fail "a second Halvick was started"
[ "$(version_requests)" = "$requests" ] || fail "the hand-over still checked the version"
end_halvick

step "NO_VERSION_SERVER: no request, [NO_VER_SRV]"
: >"$prefix/NO_VERSION_SERVER"
requests=$(version_requests)
run_ostrand marker "${args[@]}"
wait_until 150 has_banners 2 || fail "Halvick did not start with the marker"
grep -F -- "strCmdLine=" "$(halvick_log)" | tail -1 | grep -qF "[AdvertisementH=0] [LogEnable=Y]" ||
  fail "the skipped check's command line is not token, height 0, own tokens"
grep -F -- "strCmdLine=" "$(halvick_log)" | tail -1 | grep -qF "[NO_VER_SRV]" || fail "no [NO_VER_SRV]"
[ "$(version_requests)" = "$requests" ] || fail "a version request was made despite the marker"
end_halvick
rm -f "$prefix/NO_VERSION_SERVER"

hvsim() { "$build/tools/hvsim/hvsim" "$1" --port "$port" "${@:2}" >/dev/null; }
last_cmdline() { grep -F -- "strCmdLine=" "$(halvick_log)" | tail -1; }

step "notices and a banner: on the command line, in order"
hvsim set-version --banner-url "http://127.0.0.1/banner" --banner-height 60 \
  --notices '[{"id":"N1","url":"http://127.0.0.1/n1","width":300,"height":200,"resetSeq":3}]'
run_ostrand notices "${args[@]}"
wait_until 150 has_banners 3 || fail "Halvick did not start after the notices"
last_cmdline | grep -qF "[Popups=<{NotiId=N1}{Seq=3}{Url=http://127.0.0.1/n1}{Width=300}{Height=200}>] [SmsReply=N] [AdvertisementUrl=http://127.0.0.1/banner] [AdvertisementH=60] [LogEnable=Y]" ||
  fail "notices and banner not as designed: $(last_cmdline)"
end_halvick

step "a banner address that would end a token is refused"
hvsim set-version --banner-url "http://127.0.0.1/b][AutoLogin=Y" --banner-height 40
run_ostrand refused "${args[@]}"
wait_until 150 has_banners 4 || fail "Halvick did not start after the refused banner"
last_cmdline | grep -qF "AutoLogin" && fail "reply text added a token: $(last_cmdline)"
last_cmdline | grep -qF "[AdvertisementUrl=" && fail "the refused banner reached the command line"
end_halvick

step "a reply that is no JSON: after the watchdog, the failure box, then Halvick as it is"
hvsim set-version --fault malformed-json
"$prefix/Ostrand" "${args[@]}" >"$work/malformed.out" 2>&1 &
opid=$!
started+=("$opid")
wait_until 300 grep -qF "버전 검사를 실패 했습니다." "$work/malformed.out" || fail "no failure box"
box_window() { xdotool search --onlyvisible --pid "$opid" 2>/dev/null | tail -1; }
wait_until 50 sh -c "xdotool search --onlyvisible --pid $opid" || fail "the failure box is not shown"
timeout 5 xdotool windowfocus --sync "$(box_window)" || true
xdotool key --clearmodifiers Return
wait_exit "$opid" 100
[ "$code" = 0 ] || fail "Ostrand (malformed reply) ended with $code"
wait_until 150 has_banners 5 || fail "Halvick did not start after the failed check"
end_halvick

export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
step "an update whose signature fails: WARN, Halvick as it is, the patch never runs"
hvsim set-version --current-version 100000002 --fault bad-signature
run_ostrand badsig "${args[@]}"
wait_until 150 has_banners 6 || fail "Halvick did not start after a bad signature"
grep -q "WARN" "$(ostrand_log)" || fail "no WARN for the bad signature"
[ -z "$(find "$TMPDIR" -name '*.ran')" ] || fail "a patch with a bad signature ran"
end_halvick

step "an update: downloaded, verified, run instead of Halvick"
hvsim set-version --current-version 100000002 --patch-size 300000
run_ostrand update "${args[@]}"
wait_until 50 sh -c "find '$TMPDIR' -name '*.ran' | grep -q ." || fail "the verified patch did not run"
sleep 1
[ "$(banners)" = 6 ] || fail "Halvick was started although the patch ran"

step "an update whose first download stalls: the watchdog resumes it with a Range request, then it runs"
find "$TMPDIR" -name '*.ran' -delete
hvsim reset
hvsim set-version --current-version 100000002 --patch-size 300000 --fault stall-once
run_ostrand stall "${args[@]}"
wait_until 50 sh -c "find '$TMPDIR' -name '*.ran' | grep -q ." || fail "the resumed patch did not run"
"$build/tools/hvsim/hvsim" version-requests --port "$port" | grep -qF "Range:bytes=" ||
  fail "no Range request after the stall"
sleep 1
[ "$(banners)" = 6 ] || fail "Halvick was started although the resumed patch ran"
echo "PASS"
