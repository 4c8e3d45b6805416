#!/usr/bin/env bash
# The build's output as ./run shows it: the step count as one line (a line
# at each tenth of the steps where the output is no terminal), everything
# else the build says (warnings, errors) whole and in order, but for what
# npm says, which goes to a log that a failed build names. Then what ./run
# says before it builds, on this project's own build folders: a fresh one
# as ./run configures it (the step count and the first build's notice) and
# the test's own, built (up to date, nothing built).
#
#   build_progress_test.sh [the tests' own build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
own_build=${1:-}
# shellcheck source=scripts/build-progress.sh
source "$here/build-progress.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build_output() {
  # Every build opens with the glob check's steps of its own.
  echo "@@[0/2] Re-checking globbed directories..."
  for i in $(seq 1 40); do
    if [ "$i" -eq 5 ]; then
      echo "@@[$i/40] Installing the page scripts (npm ci)"
      echo "added 5 packages in 10s"
      continue
    fi
    echo "@@[$i/40] Building CXX object x$i.o"
    if [ "$i" -eq 17 ]; then
      echo "a.cpp:3:5: warning: unused variable 'n' [-Wunused-variable]"
      echo "    3 |     int n;"
    fi
  done
}

# Without a terminal: ten lines of progress, the warning whole between them,
# npm's line in the log only.
out=$(build_output | show_build_progress 0 "$work/npm.log")
[ "$(grep -c '^Building: step' <<<"$out")" -eq 10 ] || fail "not ten progress lines: $out"
grep -qx 'Building: step 40 of 40' <<<"$out" || fail "the last step is not shown: $out"
grep -qxF "a.cpp:3:5: warning: unused variable 'n' [-Wunused-variable]" <<<"$out" || fail "the warning is not whole: $out"
grep -qxF '    3 |     int n;' <<<"$out" || fail "the warning's source line is lost: $out"
[ "$(grep -n 'warning' <<<"$out" | cut -d: -f1)" -gt "$(grep -n 'step 16 of' <<<"$out" | cut -d: -f1 || echo 0)" ] \
  || fail "the warning is out of order: $out"
grep -q '@@\[' <<<"$out" && fail "ninja's raw status lines show: $out"
grep -q 'of 2$' <<<"$out" && fail "the glob check's steps show as the build's: $out"
grep -q 'added 5 packages' <<<"$out" && fail "npm's line shows: $out"
[ "$(cat "$work/npm.log")" = "added 5 packages in 10s" ] || fail "npm's line is not in its log: $(cat "$work/npm.log")"

# On a terminal: one line rewritten in place, cleared before the warning and
# ended by a line break at the end.
out=$(build_output | show_build_progress 1 "$work/npm.log")
[ "$(grep -c $'\r' <<<"$out")" -ge 1 ] || fail "the line is not rewritten in place"
printf '%s' "$out" | tr '\r' '\n' | grep -qx $'\033\\[KBuilding: step 40 of 40' || fail "the last step is not shown on the terminal"
grep -q "warning: unused variable" <<<"$out" || fail "the warning is lost on the terminal"
[ "$(printf '%s\n' "$out" | grep -c '')" -le 4 ] || fail "more than the progress line and the warning: $out"
grep -q 'of 2' <<<"$out" && fail "the glob check's steps show on the terminal: $out"
grep -q 'added 5 packages' <<<"$out" && fail "npm's line breaks the progress line: $out"

# The project's own build folders. Nothing is built: the build itself is
# stood in for, and what it was asked is kept; with failing_build naming a
# file, the build says what the file holds and fails.
failing_build=""
cmake() {
  if [ "${1:-}" = --build ]; then
    echo "$*" >>"$work/builds"
    if [ -n "$failing_build" ]; then
      cat "$failing_build"
      return 1
    fi
  else
    command cmake "$@"
  fi
}

# A fresh clone's first run: the real count of steps, and the notice.
cmake -S "$here/.." -B "$work/fresh" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVICK_BUILD_TESTS=OFF \
  -DHALVICK_BUILD_BENCH=OFF >/dev/null
out=$(build_with_progress "$work/fresh" 2)
first=$(head -n1 <<<"$out")
[[ $first =~ ^Build:\ ([0-9]+)\ steps\.\ A\ first\ build\ takes\ a\ while:\ about\ 15\ minutes ]] \
  || fail "a first build is not announced with its time: $out"
[ "${BASH_REMATCH[1]}" -gt 200 ] || fail "not the build's own steps: $out"
[ "$(cat "$work/builds" 2>/dev/null)" = "--build $work/fresh -j2" ] || fail "the first build was not started: $out"

# A run with nothing to build says so and builds nothing.
if [ -n "$own_build" ] && [ -f "$own_build/build.ninja" ]; then
  # Only a folder built whole has nothing to build: one built in part (a
  # few test programs) is not what this checks.
  ninja -C "$own_build" build.ninja >/dev/null 2>&1 || true
  left=$(count_build_steps "$own_build" || echo "?")
  [ "$left" = 0 ] || fail "the tests' own build folder $own_build is not built whole ($left steps left):" \
    "build it first (cmake --build $own_build)"
  rm -f "$work/builds"
  out=$(build_with_progress "$own_build" 2)
  [ "$out" = "Build: up to date." ] || fail "the built folder $own_build is not called up to date: $out"
  [ ! -e "$work/builds" ] || fail "a build ran with nothing to build: $(cat "$work/builds")"
fi

# A build whose npm fails: ninja's own lines show, npm's words go to the
# log, which the build then names.
failing_build=$work/npm-fails
cat >"$failing_build" <<'EOF'
@@[1/3] Installing the page scripts (npm ci)
FAILED: resources/page_scripts/.installed
cd resources && npm ci --prefix page_scripts --loglevel=error
npm ERR! code ENOTFOUND
ninja: build stopped: subcommand failed.
EOF
status=0
out=$(build_with_progress "$work/fresh" 2) || status=$?
log=$(build_npm_log "$work/fresh")
[ "$status" -ne 0 ] || fail "a failed build ended with 0: $out"
grep -qx 'FAILED: resources/page_scripts/.installed' <<<"$out" || fail "ninja's line of what failed is lost: $out"
grep -qx 'ninja: build stopped: subcommand failed.' <<<"$out" || fail "ninja's last line is lost: $out"
grep -q 'npm ERR!' <<<"$out" && fail "npm's words show: $out"
grep -qF "$log" <<<"$out" || fail "the failed build does not name npm's log $log: $out"
grep -qx 'npm ERR! code ENOTFOUND' "$log" || fail "npm's words are not in its log: $(cat "$log")"
echo "ok"
