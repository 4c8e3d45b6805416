#!/usr/bin/env bash
# scripts/deps.sh while another installation holds the package manager's
# lock, as on a fresh machine that updates itself: it says that it waits,
# installs once the lock is free, gives up with a clear line after its
# bound, and ends at once on any other failure. The package tools are
# stand-ins on PATH: one package is missing, and apt-get fails as the real
# one does while a lock file of the test is held.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
deps_pid=""
cleanup() {
  if [ -n "$deps_pid" ]; then kill "$deps_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bin"
lock=$work/lock-frontend
calls=$work/apt-calls
touch "$lock"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
[ "$package" = sqlite3 ] && exit 1
printf 'install ok installed'
EOF
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
if ! flock -n "$lock" true; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
echo "\$*" >>"$calls"
if [ -e "$work/no-such-package" ]; then
  echo "E: Unable to locate package sqlite3" >&2
  exit 100
fi
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho ko_KR.utf8\n' >"$work/bin/locale"
printf '#!/bin/sh\n' >"$work/bin/npm"
chmod +x "$work/bin/"*

# Runs deps.sh in the background with the given lock bound.
start_deps() {
  : >"$calls"
  PATH="$work/bin:$PATH" HALVICK_PACKAGE_LOCK_WAIT=$1 bash "$here/deps.sh" >"$work/out" 2>&1 9>&- &
  deps_pid=$!
}
# Waits for deps.sh to end; its status goes to `status`.
wait_deps() {
  status=0
  wait "$deps_pid" || status=$?
  deps_pid=""
}
wait_for_output() {
  for _ in $(seq 600); do
    grep -q "$1" "$work/out" && return 0
    kill -0 "$deps_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "$1" "$work/out" || fail "deps.sh did not say \"$1\": $(cat "$work/out")"
}

# The lock is held, then let go: deps.sh waits, says so, then installs.
exec 9>"$lock"
flock 9
start_deps 60
wait_for_output "waiting for the package manager"
kill -0 "$deps_pid" 2>/dev/null || fail "deps.sh ended while the lock was held: $(cat "$work/out")"
[ ! -s "$calls" ] || fail "apt-get ran while the lock was held: $(cat "$calls")"
flock -u 9
wait_deps
[ "$status" -eq 0 ] || fail "deps.sh failed ($status) once the lock was free: $(cat "$work/out")"
[ "$(cat "$calls")" = $'update -qq\ninstall -y -qq --no-install-recommends sqlite3' ] \
  || fail "not the update and the install of what is missing: $(cat "$calls")"
[ "$(grep -c "waiting for the package manager" "$work/out")" -eq 1 ] || fail "the wait is not said once: $(cat "$work/out")"

# The lock stays held: deps.sh gives up after its bound and says why.
flock 9
start_deps 1
wait_deps
[ "$status" -ne 0 ] || fail "deps.sh succeeded though the lock never came free"
grep -q "still busy with another installation after 1 seconds" "$work/out" || fail "no clear line: $(cat "$work/out")"
grep -q "It is held by process 4242" "$work/out" || fail "the holder is not named: $(cat "$work/out")"
[ ! -s "$calls" ] || fail "apt-get ran while the lock was held: $(cat "$calls")"
flock -u 9

# Any other failure ends deps.sh at once with apt-get's words, no waiting.
touch "$work/no-such-package"
start_deps 60
wait_deps
[ "$status" -ne 0 ] || fail "deps.sh succeeded though apt-get failed"
grep -q "Unable to locate package sqlite3" "$work/out" || fail "apt-get's words are lost: $(cat "$work/out")"
grep -q "waiting" "$work/out" && fail "waited on a failure that is no lock: $(cat "$work/out")"
echo "ok"
