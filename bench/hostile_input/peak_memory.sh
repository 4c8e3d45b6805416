#!/usr/bin/env bash
# Peak memory (maximum resident set, from /usr/bin/time -v) of the program's
# own readers on hostile input, each case a process of its own: the compose
# panel's picture preparer (a PNG of 86 bytes whose text chunk claims 2 GB, a
# 1 x 1 GIF with a comment of 64 MiB), the spreadsheet reader (an .xlsx of
# 1,048,576 rows, an .xlsx whose sheet inflates to 100 MiB) and the event
# poll (five answers of one 10 MiB event each), and comma-separated files
# (one field of 60 MiB, one of 10 MiB, 100,000 ordinary rows of 10 columns)
# through the sheet reader (csv-…) and through the imports' reader
# (import-…). The baseline is the same program reading nothing; "over
# baseline" is what the reader itself cost.
#
#   bench/hostile_input/peak_memory.sh [build folder]
# Build first: cmake --build build --target hostile_input_driver
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
driver="$build/bench/hostile_input/hostile_input_driver"
[ -x "$driver" ] || { echo "peak_memory: build hostile_input_driver first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "peak_memory: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$driver" make "$work/inputs"

# One case: its result line and its peak in kB.
measure() {
  local out="$work/$1.out" report="$work/$1.time"
  /usr/bin/time -v -o "$report" "$driver" "$1" "$work/inputs" >"$out" 2>&1 || true
  result=$(sed -n 's/^result: //p' "$out" | head -1 | tr '\n' ' ')
  [ -n "$result" ] || result="(no result: $(tail -1 "$out"))"
  peak=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$report")
  seconds=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report")
}

printf '%-22s %12s %14s %9s  %s\n' case "peak (kB)" "over baseline" "time" result
measure baseline
base=$peak
printf '%-22s %12s %14s %9s  %s\n' baseline "$peak" - "$seconds" "$result"
for c in png-text-2gb gif-comment-64mib xlsx-1048576-rows xlsx-zip-bomb-100mib events-5x10mib \
  csv-field-60mib csv-field-10mib csv-100000-rows import-field-60mib import-field-10mib import-100000-rows; do
  measure "$c"
  printf '%-22s %12s %14s %9s  %s\n' "$c" "$peak" "$((peak - base))" "$seconds" "$result"
done
