# shellcheck shell=bash
# Starts the program as a user starts it, through the launcher Ostrand, and
# watches the main program Halvick by its single-instance lock without taking
# it. Sourced by ./run and by the tests that start the program as ./run does.
#
# Halvick holds the lock file "<mutex name>.lock" in the user's run-time
# folder with flock(2) from its start until its process ends. Trying the lock
# to see whether it is held (flock -n) would hold it for a moment when it is
# free, and a Halvick starting in that moment would find it taken and end at
# once without a word; so the kernel's table of locks (/proc/locks) is read
# instead.
#
#   main_program_lock_file          the lock file's path (it may not exist yet)
#   main_program_lock_holder        the id of the process that holds it, or nothing
#   take_run_lock                   one ./run of the user at a time (below)
#   run_launcher <Ostrand> <args>   the launcher, then the Halvick it started
#   wait_main_program_end           until no Halvick holds the lock
#   main_program_end_status         the status the started Halvick ended with
#   main_program_crash_report       the crash report that Halvick wrote, if any
#
# Halvick is the launcher's child, and the launcher ends first: only a
# reaper of the launcher's descendants learns how Halvick ended. With
# main_program_watch set to the runwatch tool (tools/runwatch) and
# main_program_report to a file, the launcher runs under it,
# main_program_end_status reads Halvick's status from its report, and only a
# Halvick the launcher started counts as the one it started.

# The folder as the program picks it: XDG_RUNTIME_DIR where it is an
# absolute path to a folder of this user's that no one else may enter,
# otherwise a folder of the user's own in TMPDIR (when absolute) or /tmp.
main_program_runtime_folder() {
  local runtime=${XDG_RUNTIME_DIR:-} temp=${TMPDIR:-}
  if [[ $runtime == /* ]] && [ -d "$runtime" ] && [ ! -L "$runtime" ] && [ -O "$runtime" ] &&
    [ $((8#$(stat -c '%a' "$runtime") & 8#077)) -eq 0 ]; then
    echo "$runtime/hv-halvick"
  else
    [[ $temp == /* ]] || temp=/tmp
    echo "$temp/hv-halvick-$(id -u)"
  fi
}

main_program_lock_file() {
  echo "$(main_program_runtime_folder)/7A91C3E4-5B2D-4f86-A0C7-E4D29B16BBBB.lock"
}

main_program_lock_holder() {
  local dev ino id
  read -r dev ino < <(stat -c '%d %i' "$(main_program_lock_file)" 2>/dev/null) || return 0
  # /proc/locks names a file "major:minor:inode", the device numbers in hex
  # of at least two digits, split as the C library splits a dev_t.
  id=$(printf '%02x:%02x:%d' $(((dev >> 8 & 0xfff) | (dev >> 32 & ~0xfff))) \
    $(((dev & 0xff) | (dev >> 12 & ~0xff))) "$ino")
  awk -v id="$id" '$2 == "FLOCK" && $4 == "WRITE" && $6 == id { print $5; exit }' /proc/locks
}

# One ./run of the user at a time, from its start (before it installs or
# builds anything) to its end: a second ./run started while the first one
# still installs, builds or starts the program finds no Halvick yet, and
# would otherwise start the launcher beside the first one's. The lock file
# lies beside Halvick's lock; the ./run that holds it has written its process
# id into it. The lock is held on descriptor 8, which the ./run started again
# under xvfb-run inherits (it holds the lock already); the programs that
# ./run starts should be given the descriptor closed (8>&-), so that none of
# them keeps the lock after ./run has ended.
#
# True when this process holds the lock, with run_lock_inherited 1 when it
# came with descriptor 8; false otherwise, with run_lock_holder set to the
# process of the ./run that holds it (empty when the folder cannot be used:
# the reason is on stderr).
# shellcheck disable=SC2034 # run_lock_inherited is for ./run
take_run_lock() {
  local folder file
  folder=$(main_program_runtime_folder)
  file=$folder/run.lock
  run_lock_holder=""
  run_lock_inherited=0
  mkdir -m 0700 "$folder" 2>/dev/null || true
  if [ ! -d "$folder" ] || [ -L "$folder" ] || [ ! -O "$folder" ]; then
    echo "run: $folder is not a folder of this user's own." >&2
    return 1
  fi
  if [ -e /dev/fd/8 ] && [ "$(stat -L -c '%d:%i' /dev/fd/8 2>/dev/null)" = "$(stat -c '%d:%i' "$file" 2>/dev/null)" ]; then
    run_lock_inherited=1
  else
    exec 8>>"$file"
  fi
  if flock -n 8; then
    printf '%s\n' "$$" >"$file"
    return 0
  fi
  exec 8>&-
  run_lock_holder=$(sed -n '1{/^[0-9]\+$/p;q}' "$file" 2>/dev/null || true)
  run_lock_holder=${run_lock_holder:-?}
  return 1
}

# True when the process descends from the other one.
descends_from() { # <process> <ancestor>
  local pid=$1
  while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
    [ "$pid" = "$2" ] && return 0
    pid=$(awk '$1 == "PPid:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
  done
  return 1
}

# Runs the launcher and waits for its end, then (bounded) for a Halvick that
# did not hold the lock before it: one still ending from an earlier start is
# not the one this start made (the launcher waits for that end before it
# starts Halvick). Under the watch, only a Halvick that the launcher started
# counts (one that another start made in the meantime is not it), and the
# wait ends once nothing the launcher started runs. Sets earlier_pid (a
# holder from before the start, or nothing), launcher_status and
# launched_pid (the new Halvick, or nothing); true when a new Halvick holds
# the lock.
run_launcher() {
  earlier_pid=$(main_program_lock_holder)
  launched_pid=""
  launcher_status=0
  main_program_started=""
  if [ -n "${main_program_watch:-}" ]; then
    # The crash report of this start is one written after this.
    main_program_started=$main_program_report.start
    touch "$main_program_started"
    "$main_program_watch" "$main_program_report" "$@" &
    main_program_watch_pid=$!
    # Out of the shell's jobs: a watch ended by a signal would otherwise
    # have the shell print a line of its own into the program's output.
    disown "$main_program_watch_pid" 2>/dev/null || true
    launcher_status=""
    while [ -z "$launcher_status" ]; do
      launcher_status=$(sed -n 's/^command \([0-9]\+\)$/\1/p' "$main_program_report" 2>/dev/null || true)
      if [ -z "$launcher_status" ] && ! kill -0 "$main_program_watch_pid" 2>/dev/null; then
        launcher_status=$(sed -n 's/^command \([0-9]\+\)$/\1/p' "$main_program_report" 2>/dev/null || true)
        launcher_status=${launcher_status:-127}
      fi
      [ -n "$launcher_status" ] || sleep 0.1
    done
  else
    "$@" || launcher_status=$?
  fi
  [ "$launcher_status" -eq 0 ] || return 1
  local holder
  for _ in $(seq 1 300); do
    holder=$(main_program_lock_holder)
    if [ -n "$holder" ] && [ "$holder" != "$earlier_pid" ]; then
      if [ -z "${main_program_watch:-}" ] || descends_from "$holder" "$main_program_watch_pid"; then
        launched_pid=$holder
        return 0
      fi
    fi
    if [ -n "${main_program_watch:-}" ] && ! kill -0 "$main_program_watch_pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.1
  done
  return 1
}

wait_main_program_end() {
  while [ -n "$(main_program_lock_holder)" ]; do
    sleep 0.5
  done
}

# Prints the status the Halvick of run_launcher (launched_pid) ended with, as
# the shell gives it (128 + the signal for a crash); nothing when it is not
# known (no watch, or it was not the launcher's descendant). Called once the
# lock is free: the process is reaped a moment after it lets the lock go.
main_program_end_status() {
  [ -n "${main_program_watch:-}" ] && [ -n "$launched_pid" ] || return 0
  local status
  for _ in $(seq 1 50); do
    status=$(sed -n "s/^$launched_pid \([0-9]\+\)\$/\1/p" "$main_program_report" 2>/dev/null || true)
    if [ -n "$status" ]; then
      echo "$status"
      return 0
    fi
    sleep 0.1
  done
}

# Prints the path of the crash report that the Halvick of run_launcher
# (launched_pid) wrote as it crashed: one of the data folder's reports
# ("Halvick_<date>_<time>.dmp.txt") written since the launcher started that
# names its process. Nothing when there is none: a kill by SIGKILL, which no
# handler sees, or a report that could not be written.
main_program_crash_report() {
  [ -n "${main_program_started:-}" ] && [ -n "$launched_pid" ] || return 0
  local home=${XDG_DATA_HOME:-} report
  if [[ $home != /* ]]; then
    if [[ ${HOME:-} == /* ]]; then
      home=$HOME/.local/share
    else
      home=$(getent passwd "$(id -u)" | cut -d: -f6)/.local/share
    fi
  fi
  while IFS= read -r -d '' report; do
    if grep -q "^Process: $launched_pid," "$report" 2>/dev/null; then
      echo "$report"
      return 0
    fi
  done < <(find "$home/HV Halvick" -maxdepth 1 -type f -name 'Halvick_*.dmp.txt' -newer "$main_program_started" -print0 2>/dev/null)
}
