# shellcheck shell=bash
# Builds a configured build folder and tells the user how far it is: before
# the build, how many steps are left and, for a first build, how long one
# takes; during it, one line with the step count that updates in place (a
# line at every tenth of the steps where the output is no terminal); the
# compiler's warnings and errors in full. What npm says as it installs the
# page scripts ("added 5 packages in 3s") is no warning of the build's and
# would stand between the progress lines: it goes to a log in the build
# folder (build_npm_log), which a failed build names. Sourced by ./run.
#
#   build_with_progress <build folder> <jobs>
#
# Returns the build's status.

# A first build of the programs and the simulator, measured from a fresh
# clone on a machine of two cores.
BUILD_MINUTES_TWO_CORES=15

build_with_progress() {
  local build=$1 jobs=$2
  # The globbed source lists are checked (and the build files made again
  # where they changed) before anything is counted, as the build would
  # first do it, so that the count is that of the build that follows.
  local check
  if ! check=$(ninja -C "$build" build.ninja 2>&1); then
    printf '%s\n' "$check"
    return 1
  fi
  local steps
  if steps=$(count_build_steps "$build"); then
    if [ "$steps" -eq 0 ]; then
      echo "Build: up to date."
      return 0
    fi
    if [ "$steps" -gt 200 ]; then
      echo "Build: $steps steps. A first build takes a while: about $BUILD_MINUTES_TWO_CORES minutes on a machine" \
        "of two cores, less with more (this one has $(nproc)); later runs build only what changed."
    else
      echo "Build: $steps steps."
    fi
  fi
  # Where nothing could be counted the build runs anyway and says why.
  local tty=0
  [ -t 1 ] && tty=1
  # Ninja's own status line, marked so that it can be told from what the
  # compiler says.
  local npm_log status
  npm_log=$(build_npm_log "$build")
  rm -f "$npm_log"
  NINJA_STATUS='@@[%f/%t] ' cmake --build "$build" -j"$jobs" 2>&1 | show_build_progress "$tty" "$npm_log"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ] && [ -s "$npm_log" ]; then
    echo "Build: what npm said as it installed the page scripts is in $npm_log"
  fi
  return "$status"
}

# Prints the path of the log of what npm said in the folder's last build.
build_npm_log() {
  echo "$1/npm-output.log"
}

# Prints how many steps a build of the folder would make; fails when ninja
# cannot tell. A dry run of the build file under its usual name lists only
# the glob check that CONFIGURE_DEPENDS makes due at every run (a dry run
# never runs it, so it never sees that the build file stays as it is);
# named by its full path the build file is no output of that check, and the
# dry run lists the build's own steps.
count_build_steps() {
  local build=$1 plan
  plan=$(NINJA_STATUS='[%f/%t] ' ninja -C "$build" -f "$(cd "$build" && pwd)/build.ninja" -n 2>&1) || return 1
  grep -c '^\[' <<<"$plan" || true
}

# Reads the build's output: the status lines become the one line of
# progress, every other line is passed on whole, but for what the steps that
# run npm say, which is added to the log file (none: dropped).
#
#   show_build_progress <1 on a terminal, else 0> [log file]
#
# Ninja prints a step's output after its status line, and its own lines
# ("FAILED: <outputs>", "ninja: build stopped ...") are passed on all the
# same. The glob check that opens every build counts steps of its own ("0 of
# 2"), which are not the build's.
show_build_progress() {
  local tty=$1 npm_log=${2:-/dev/null} line done_steps total shown=0 open=0 npm_step=0
  while IFS= read -r line; do
    if [[ $line =~ ^@@\[[0-9]+/[0-9]+\]\ (Re-checking\ globbed\ directories|Re-running\ CMake)\.\.\.$ ]]; then
      npm_step=0
      continue
    fi
    if [[ $line =~ ^@@\[([0-9]+)/([0-9]+)\]\ (.*)$ ]]; then
      done_steps=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      npm_step=0
      [[ " ${BASH_REMATCH[3]} " =~ [^[:alnum:]]npm[^[:alnum:]] ]] && npm_step=1
      if [ "$tty" -eq 1 ]; then
        printf '\r\033[KBuilding: step %d of %d' "$done_steps" "$total"
        open=1
      elif [ $((done_steps * 10 / total)) -gt "$shown" ]; then
        shown=$((done_steps * 10 / total))
        echo "Building: step $done_steps of $total"
      fi
      continue
    fi
    # The command line that follows ninja's "FAILED:" line goes to the log
    # with the step's output.
    if [ "$npm_step" -eq 1 ] && [[ $line != FAILED:* && $line != ninja:* ]]; then
      printf '%s\n' "$line" >>"$npm_log"
      continue
    fi
    [[ $line == ninja:* ]] && npm_step=0
    if [ "$open" -eq 1 ]; then
      printf '\r\033[K'
      open=0
    fi
    printf '%s\n' "$line"
  done
  if [ "$open" -eq 1 ]; then
    echo
  fi
}
