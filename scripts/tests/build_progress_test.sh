#!/usr/bin/env bash
# The build's output as ./run shows it: the step count as one line (a line
# at each tenth of the steps where the output is no terminal), everything
# else the build says (warnings, errors) whole and in order.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/build-progress.sh
source "$here/build-progress.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

build_output() {
  for i in $(seq 1 40); do
    echo "@@[$i/40] Building CXX object x$i.o"
    if [ "$i" -eq 17 ]; then
      echo "a.cpp:3:5: warning: unused variable 'n' [-Wunused-variable]"
      echo "    3 |     int n;"
    fi
  done
}

# Without a terminal: ten lines of progress, the warning whole between them.
out=$(build_output | show_build_progress 0)
[ "$(grep -c '^Building: step' <<<"$out")" -eq 10 ] || fail "not ten progress lines: $out"
grep -qx 'Building: step 40 of 40' <<<"$out" || fail "the last step is not shown: $out"
grep -qxF "a.cpp:3:5: warning: unused variable 'n' [-Wunused-variable]" <<<"$out" || fail "the warning is not whole: $out"
grep -qxF '    3 |     int n;' <<<"$out" || fail "the warning's source line is lost: $out"
[ "$(grep -n 'warning' <<<"$out" | cut -d: -f1)" -gt "$(grep -n 'step 16 of' <<<"$out" | cut -d: -f1 || echo 0)" ] \
  || fail "the warning is out of order: $out"
grep -q '@@\[' <<<"$out" && fail "ninja's raw status lines show: $out"

# On a terminal: one line rewritten in place, cleared before the warning and
# ended by a line break at the end.
out=$(build_output | show_build_progress 1)
[ "$(grep -c $'\r' <<<"$out")" -ge 1 ] || fail "the line is not rewritten in place"
printf '%s' "$out" | tr '\r' '\n' | grep -qx $'\033\\[KBuilding: step 40 of 40' || fail "the last step is not shown on the terminal"
grep -q "warning: unused variable" <<<"$out" || fail "the warning is lost on the terminal"
[ "$(printf '%s\n' "$out" | grep -c '')" -le 4 ] || fail "more than the progress line and the warning: $out"
echo "ok"
