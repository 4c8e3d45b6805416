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
#   run_launcher <Ostrand> <args>   the launcher, then the Halvick it started
#   wait_main_program_end           until no Halvick holds the lock
#   main_program_end_status         the status the started Halvick ended with
#
# Halvick is the launcher's child, and the launcher ends first: only a
# reaper of the launcher's descendants learns how Halvick ended. With
# main_program_watch set to the runwatch tool (tools/runwatch) and
# main_program_report to a file, the launcher runs under it and
# main_program_end_status reads Halvick's status from its report.

main_program_lock_file() {
  local runtime_dir
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
    runtime_dir="$XDG_RUNTIME_DIR/hv-halvick"
  else
    runtime_dir="${TMPDIR:-/tmp}/hv-halvick-$(id -u)"
  fi
  echo "$runtime_dir/7A91C3E4-5B2D-4f86-A0C7-E4D29B16BBBB.lock"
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

# Runs the launcher and waits for its end, then (bounded) for a Halvick that
# did not hold the lock before it: one still ending from an earlier start is
# not the one this start made (the launcher waits for that end before it
# starts Halvick). Sets earlier_pid (a holder from before the start, or
# nothing), launcher_status and launched_pid (the new Halvick, or nothing);
# true when a new Halvick holds the lock.
run_launcher() {
  earlier_pid=$(main_program_lock_holder)
  launched_pid=""
  launcher_status=0
  if [ -n "${main_program_watch:-}" ]; then
    "$main_program_watch" "$main_program_report" "$@" &
    main_program_watch_pid=$!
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
      launched_pid=$holder
      return 0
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
