#!/usr/bin/env bash
# Memory of the program idle after a login, with 100,000 calls and 100,000
# messages stored for the user, against an empty wx frame program: both on
# the same virtual display, each measured (resident set, from /proc) after it
# has shown its window and stood idle for a while, and the frame ended before
# the program starts. Two measures: the resident set (the target applies to
# it: at most 30 MB more), and of it the anonymous memory (heap, stacks),
# what the process allocated itself apart from the libraries it maps.
#
#   bench/idle_memory/idle_memory_bench.sh [build folder] [idle seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$(pwd)
build=$(cd "${1:-build}" && pwd)
idle=${2:-10}

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
started=()
fail() { echo "idle_memory_bench: $*" >&2; exit 1; }
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../tests/support/e2e_common.sh
source "$source_dir/tests/support/e2e_common.sh"
# shellcheck source=../../tests/support/program_folder.sh
source "$source_dir/tests/support/program_folder.sh"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
anon_kb() { awk '/^Anonymous:/ { print $2 }' "/proc/$1/smaps_rollup"; }
# HALVICK_BENCH_DETAIL=1 lists where a process's memory lies, largest first
# (read while the process runs; printed at the end): the 15 largest, or as
# many as HALVICK_BENCH_DETAIL_LINES says. The list is cut by awk,
# which reads to the end: a reader that stops early (head) would end the
# pipe's writer, and pipefail the script.
detail() {
  [ -n "${HALVICK_BENCH_DETAIL:-}" ] || return 0
  echo "largest mappings of $2 (kB resident):"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anon]" : $6) } /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) print rss[n], n }' "/proc/$1/smaps" | sort -rn | awk -v n="${HALVICK_BENCH_DETAIL_LINES:-15}" 'NR <= n'
}
visible_window_of_size() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $2" && { echo "$id"; return 0; }
  done
  return 1
}
has_window_of_size() { visible_window_of_size "$@" >/dev/null; }

start_display
prefix="$work/program"
lay_out_program_folder "$build" "$prefix" "$work" || fail "no program folder"

step "the simulator"
"$build/tools/hvsim/hvsim" serve --port 0 --db "$work/sim.db" --seed --quiet >"$work/sim.out" 2>&1 &
started+=("$!")
sim_port() { sed -n 's/^hvsim listening on 127\.0\.0\.1:\([0-9]\+\)$/\1/p' "$work/sim.out"; }
port_known() { [ -n "$(sim_port)" ]; }
wait_until 100 port_known || fail "the simulator did not start"
port=$(sim_port)
token=$(sed -n 's/.*kDefaultLauncherToken = "\([0-9A-Fa-f-]\{36\}\)".*/\1/p' common/ServiceSettings.h)

start_halvick() {
  "$prefix/Halvick" "[VerChk=$token]" "[LogEnable=Y]" "[VerSrvIpPort=127.0.0.1:$port]" \
    "[TellaneSim=127.0.0.1:$port]" >"$work/halvick.out" 2>&1 &
  halvick=$!
  started+=("$halvick")
  wait_until 300 has_window_of_size "$halvick" 328x260 || fail "no login window"
}

step "a first start brings the database to the program's layout"
start_halvick
kill -TERM "$halvick"
wait "$halvick" || true

step "100,000 calls and 100,000 messages for the user"
sqlite3 "$prefix/Halvick.dat" <<'SQL'
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO CallLog SELECT 'demo01', 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'),
  '01012345678', '0212345678', 200, 3, 0, 0, '홍길동', 0, NULL, 0, 0, '', 0, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO SmsLog SELECT 'demo01', 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'),
  '0212345678', '01012345678', '', 1, '안녕하세요 문자 본문입니다', 1200, 3, 0, 0, '', 0,
  DATETIME('2026-01-01', '+' || (i * 37) || ' seconds') FROM n;
COMMIT;
SQL

step "the empty wx frame"
"$build/bench/idle_memory/idle_memory_empty_frame" >"$work/frame.out" 2>&1 &
frame=$!
started+=("$frame")
wait_until 300 has_window_of_size "$frame" 637x610 || fail "no empty frame"
sleep "$idle"
frame_kb=$(rss_kb "$frame")
frame_anon_kb=$(anon_kb "$frame")
frame_detail=$(detail "$frame" "the empty frame")
kill -TERM "$frame"
wait "$frame" || true

step "the program, logged in"
start_halvick
login=$(visible_window_of_size "$halvick" 328x260)
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}
sleep 0.5
click "$login" 120 122
xdotool type --delay 20 "demo01"
click "$login" 120 145
xdotool type --delay 20 'demo1234!'
click "$login" 240 133
log_has_end() { grep -qF "CHalvickDlg::LoadData() End." "$prefix"/Log/HalvickLog_*.txt 2>/dev/null; }
wait_until 1200 log_has_end || fail "the loading after the login did not end: $(tail -3 "$work/halvick.out")"
wait_until 300 has_window_of_size "$halvick" 637x610 || fail "no main window"
sleep "$idle"
program_kb=$(rss_kb "$halvick")
program_anon_kb=$(anon_kb "$halvick")
program_detail=$(detail "$halvick" Halvick)
[ -z "$frame_detail" ] || printf '%s\n%s\n' "$frame_detail" "$program_detail"

echo "memory after ${idle} s idle (resident set / of it anonymous):"
echo "  empty wx frame:          $((frame_kb / 1024)) MB / $((frame_anon_kb / 1024)) MB"
echo "  Halvick after the login: $((program_kb / 1024)) MB / $((program_anon_kb / 1024)) MB"
awk -v p="$program_kb" -v f="$frame_kb" -v pa="$program_anon_kb" -v fa="$frame_anon_kb" 'BEGIN {
  printf "  difference: %.1f MB resident (target <= 30 MB), %.1f MB anonymous\n", (p - f) / 1024, (pa - fa) / 1024 }'
