#!/usr/bin/env bash
# ./run itself, as a user starts it, with the build stood in for and the
# launcher and the main program as stand-ins; the simulator and runwatch are
# the real ones. It says what it does before it configures; a simulator
# killed by hand (as in an outage) leaves no line of the shell's in the
# output; a Halvick that crashed is said with the report it wrote, and one
# killed by SIGKILL with none; a second ./run started while the first one
# still prepares its start says so and ends without taking the first one's
# Halvick for its own. Then the launcher's watch on its own: a Halvick that
# another start made is not taken for the one the launcher started.
#
#   run_start_test.sh <hvsim executable> <runwatch executable>
set -euo pipefail
hvsim=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runwatch=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$(dirname "$here")
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A stand-in that crashes leaves no core file behind.
ulimit -c 0

mkdir -m 0700 "$work/runtime"
mkdir "$work/bin" "$work/standins" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config HOME=$work/home
export HALVICK_RUN_BUILD_DIR=$work/build HALVICK_PROGRAM_DIR=$work/program
# The stand-ins need no display; with one named nothing runs under xvfb-run.
export DISPLAY=:standin
unset WAYLAND_DISPLAY
# shellcheck source=scripts/main-program.sh
source "$here/main-program.sh"
STANDIN_LOCK_FILE=$(main_program_lock_file)
mkdir -m 0700 "$(dirname "$STANDIN_LOCK_FILE")"
export STANDIN_LOCK_FILE STANDIN_HVSIM=$hvsim STANDIN_RUNWATCH=$runwatch STANDIN_DIR=$work/standins
dumps="$XDG_DATA_HOME/HV Halvick"

# Every package present, so scripts/deps.sh does nothing.
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho ko_KR.utf8\n' >"$work/bin/locale"
printf '#!/bin/sh\n' >"$work/bin/npm"
# Nothing to build: ninja's dry run lists no step.
printf '#!/bin/sh\n' >"$work/bin/ninja"
# The configuration keeps what ./run had said by then and lays out the
# build folder's tools; the install lays out the program folder.
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
set -eu
case "$1" in
  --build) exit 0 ;;
  --install)
    prefix=$(cat "$2/prefix")
    mkdir -p "$prefix"
    cp "$STANDIN_DIR/Ostrand" "$STANDIN_DIR/Halvick" "$prefix/"
    exit 0 ;;
esac
cp "$STANDIN_RUN_OUT" "$STANDIN_RUN_OUT.at-configure"
while [ $# -gt 0 ]; do
  case "$1" in
    -B) build=$2; shift ;;
    -DCMAKE_INSTALL_PREFIX=*) prefix=${1#*=} ;;
  esac
  shift
done
mkdir -p "$build/tools/hvsim" "$build/tools/runwatch"
ln -sfn "$STANDIN_HVSIM" "$build/tools/hvsim/hvsim"
ln -sfn "$STANDIN_RUNWATCH" "$build/tools/runwatch/runwatch"
echo "$prefix" >"$build/prefix"
touch "$build/build.ninja"
EOF
# The launcher starts Halvick and ends; with a gate named it first waits
# for the gate, saying so by a file of its own.
cat >"$work/standins/Ostrand" <<'EOF'
#!/usr/bin/env bash
if [ -n "${STANDIN_OSTRAND_GATE:-}" ]; then
  touch "$STANDIN_OSTRAND_GATE.waiting"
  for _ in $(seq 1 1200); do
    [ -e "$STANDIN_OSTRAND_GATE" ] && break
    sleep 0.1
  done
fi
"$(dirname "$0")/Halvick" "$@" </dev/null &
EOF
# The main program holds the single-instance lock, or ends at once when it
# is taken. SIGTERM ends it normally; on SIGUSR1 it writes a crash report
# as the program's handler does and dies of SIGSEGV.
cat >"$work/standins/Halvick" <<'EOF'
#!/usr/bin/perl
use strict;
use warnings;
use Fcntl qw(:flock);
open(my $lock, '>>', $ENV{STANDIN_LOCK_FILE}) or die "lock file: $!";
exit 0 unless flock($lock, LOCK_EX | LOCK_NB);
$SIG{TERM} = sub { exit 0 };
$SIG{USR1} = sub {
    my $folder = "$ENV{XDG_DATA_HOME}/HV Halvick";
    mkdir $ENV{XDG_DATA_HOME};
    mkdir $folder;
    open(my $report, '>', "$folder/Halvick_20991231_235959.dmp.txt") or die "report: $!";
    print $report "Crash report of Halvick\nSignal: 11 SIGSEGV\nProcess: $$, thread $$\n";
    close($report);
    $SIG{SEGV} = 'DEFAULT';
    kill 'SEGV', $$;
};
# Gone with the test's folder, should the test end first.
sleep 1 while -e $ENV{STANDIN_LOCK_FILE};
EOF
chmod +x "$work/bin/"* "$work/standins/"*
export PATH="$work/bin:$PATH"

# Waits (bounded, on a busy machine too) until the command succeeds.
wait_until() { # <tenths of a second> <command...>
  local tenths=$1
  shift
  for _ in $(seq 1 "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
# Starts ./run in the background with the environment given; its output goes
# to $work/<name>.out, its process to run_pid.
start_run() { # <name> [VAR=value...]
  local name=$1
  shift
  env STANDIN_RUN_OUT="$work/$name.out" "$@" "$tree/run" >"$work/$name.out" 2>&1 &
  run_pid=$!
  started+=("$run_pid")
}
says() { grep -q "$2" "$work/$1.out"; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# Waits for the run's end; its status goes to run_status.
wait_run() { # <name> <process>
  wait_until 600 ended "$2" || fail "$1: ./run did not end: $(cat "$work/$1.out")"
  run_status=0
  wait "$2" || run_status=$?
}
held_by() { # [process]: held at all, or by that process
  local holder
  holder=$(main_program_lock_holder)
  [ -n "$holder" ] && [ "${1:-$holder}" = "$holder" ]
}
# The Halvick the run started, once the run has said so; it holds the lock.
halvick_of() { # <name>
  local pid
  wait_until 600 says "$1" '^Halvick: process [0-9]' || fail "$1: no Halvick is said: $(cat "$work/$1.out")"
  pid=$(sed -n 's/^Halvick: process \([0-9]\+\).*/\1/p' "$work/$1.out")
  held_by "$pid" || fail "$1: the Halvick said, $pid, holds no lock: $(cat "$work/$1.out")"
  echo "$pid"
}
simulator_of() { # <name>
  wait_until 600 says "$1" '^Simulator:' || fail "$1: no simulator line: $(cat "$work/$1.out")"
  sed -n 's/^Simulator: 127\.0\.0\.1:[0-9]\+, process \([0-9]\+\).*/\1/p' "$work/$1.out"
}

# Before it configures, ./run has said what it does. The simulator, killed
# as the README's outage does it, leaves the output to the program's own
# lines; Halvick's normal end ends the run with 0.
start_run plain
plain=$run_pid
sim=$(simulator_of plain)
[ -n "$sim" ] || fail "plain: the simulator's process is not named: $(cat "$work/plain.out")"
grep -q 'Configuring' "$work/plain.out.at-configure" \
  || fail "plain: nothing said before the configuration: \"$(cat "$work/plain.out.at-configure")\""
halvick=$(halvick_of plain)
kill -KILL "$sim"
wait_until 300 ended "$sim" || fail "plain: the killed simulator is still there"
kill -TERM "$halvick"
wait_run plain "$plain"
[ "$run_status" -eq 0 ] || fail "plain: ./run ended with $run_status: $(cat "$work/plain.out")"
says plain 'Killed\|line [0-9]\+:' && fail "plain: the shell's job line shows: $(cat "$work/plain.out")"

# How Halvick ended, and the crash report only where it wrote one for this
# run: an earlier run's report stays unnamed.
mkdir -p "$dumps"
echo "Process: 1, thread 1" >"$dumps/Halvick_20000101_000000.dmp.txt"
touch -d '2000-01-01' "$dumps/Halvick_20000101_000000.dmp.txt"
# name | signal sent | status | a line the output holds | a text it must not hold
crashes=(
  "killed|KILL|137|signal 9|dmp.txt"
  "crashed|USR1|139|$dumps/Halvick_20991231_235959.dmp.txt|Halvick_20000101"
)
for row in "${crashes[@]}"; do
  IFS='|' read -r name signal status said unsaid <<<"$row"
  start_run "$name"
  pid=$run_pid
  halvick=$(halvick_of "$name")
  kill "-$signal" "$halvick"
  wait_run "$name" "$pid"
  [ "$run_status" -eq "$status" ] || fail "$name: ./run ended with $run_status, not $status: $(cat "$work/$name.out")"
  grep -qF "$said" "$work/$name.out" || fail "$name: \"$said\" is not said: $(cat "$work/$name.out")"
  grep -qF "$unsaid" "$work/$name.out" && fail "$name: \"$unsaid\" is said: $(cat "$work/$name.out")"
done

# Two runs at once: the first one's launcher is held back while the second
# one starts, so that no Halvick runs yet when the second one looks. The
# second one ends with a line that names the first one; should it start a
# launcher of its own instead, that one is let go once the first one's
# Halvick runs, and the second run must not end well when that Halvick is
# killed.
start_run first STANDIN_OSTRAND_GATE="$work/gate-first"
first=$run_pid
wait_until 600 test -e "$work/gate-first.waiting" || fail "first: the launcher was not started: $(cat "$work/first.out")"
start_run second STANDIN_OSTRAND_GATE="$work/gate-second"
second=$run_pid
second_ended_or_launched() { ended "$second" || test -e "$work/gate-second.waiting"; }
wait_until 600 second_ended_or_launched || fail "second: neither ended nor started the launcher: $(cat "$work/second.out")"
touch "$work/gate-first"
first_halvick=$(halvick_of first)
touch "$work/gate-second"
kill -KILL "$first_halvick"
wait_run second "$second"
[ "$run_status" -ne 0 ] || fail "second: ./run ended with 0 beside the first one: $(cat "$work/second.out")"
says second 'another ./run' || fail "second: the first run is not said: $(cat "$work/second.out")"
says second '^Simulator:' && fail "second: the first run's simulator was taken up: $(cat "$work/second.out")"
wait_run first "$first"
[ "$run_status" -eq 137 ] || fail "first: ./run ended with $run_status, not 137: $(cat "$work/first.out")"

# The watch takes for the launcher's Halvick only one the launcher started:
# a Halvick that another start made while the launcher ran is not it.
cat >"$work/standins/held-launcher" <<EOF
#!/bin/sh
touch "$work/launched"
for _ in \$(seq 1 1200); do
  [ -e "$work/go" ] && exit 0
  sleep 0.1
done
EOF
chmod +x "$work/standins/held-launcher"
(
  main_program_watch=$runwatch
  main_program_report=$work/watch-report
  status=0
  run_launcher "$work/standins/held-launcher" || status=$?
  echo "$status ${launched_pid:-none}" >"$work/launcher-result"
) &
launcher=$!
started+=("$launcher")
wait_until 600 test -e "$work/launched" || fail "the launcher stand-in did not start"
"$work/standins/Halvick" &
other=$!
started+=("$other")
wait_until 600 held_by "$other" || fail "the other Halvick took no lock"
touch "$work/go"
wait_until 600 ended "$launcher" || fail "run_launcher did not end"
[ "$(cat "$work/launcher-result")" = "1 none" ] \
  || fail "another start's Halvick $other was taken for the launcher's: $(cat "$work/launcher-result")"
echo "ok"
