#!/usr/bin/env bash
# runwatch as ./run uses it (scripts/main-program.sh): a command that starts
# a program and ends first, as the launcher starts Halvick; the program's
# status reaches the report all the same, as does one that crashed.
#
#   run_watch_test.sh <runwatch executable>
set -euo pipefail
runwatch=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The command leaves two programs behind and ends with 0: one ends with 3,
# the other is killed by SIGSEGV.
"$runwatch" "$work/report" bash -c '
  bash -c "echo \$\$ >\"$1/ends-3\"; sleep 0.3; exit 3" &
  bash -c "echo \$\$ >\"$1/crashes\"; sleep 0.3; kill -SEGV \$\$" &
  exit 0' _ "$work" || fail "runwatch ended with $?"
grep -qx "command 0" "$work/report" || fail "the command's end is not reported: $(cat "$work/report")"
grep -qx "$(cat "$work/ends-3") 3" "$work/report" || fail "the program left behind is not reported with 3: $(cat "$work/report")"
grep -qx "$(cat "$work/crashes") 139" "$work/report" || fail "the crash is not reported as 139: $(cat "$work/report")"

"$runwatch" "$work/report" "$work/no such program" && fail "a command that cannot start is not refused"
grep -qx "command 127" "$work/report" || fail "a command that cannot start is not reported: $(cat "$work/report")"
echo "ok"
