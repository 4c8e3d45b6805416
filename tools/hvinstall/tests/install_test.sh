#!/usr/bin/env bash
# Lays out a program folder with `cmake --install` and checks what the
# installation delivers: the two database files with their base tables, the
# log folders, the data files' type cache and the install key.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
prefix="$work/program"

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$prefix/Halvick.dat" ] || fail "Halvick.dat missing"
[ -f "$prefix/AddressbookImport.dat" ] || fail "AddressbookImport.dat missing"
[ -d "$prefix/Log" ] && [ -d "$prefix/ExcelLog" ] || fail "Log folders missing"
# Their files hold phone numbers and names: only the user reads them.
for d in Log ExcelLog; do
  [ "$(stat -c %a "$prefix/$d")" = 700 ] || fail "$d is mode $(stat -c %a "$prefix/$d"), not 700"
done
# The saved password's ciphertext lives in Halvick.dat: only its user reads it.
for f in Halvick.dat AddressbookImport.dat; do
  [ "$(stat -c %a "$prefix/$f")" = 600 ] || fail "$f is mode $(stat -c %a "$prefix/$f"), not 600"
done

# The programs' file windows take the data files' types from this cache,
# never from the files' bytes; the program looks for it in its own folder
# (./run lays that folder out the same way).
cache=resources/file-types/mime/mime.cache
[ -f "$prefix/$cache" ] || fail "the data files' type cache is missing"
cmp -s "$prefix/$cache" "$build_dir/$cache" || fail "the installed type cache is not the one the build compiled"

tables=$(sqlite3 "$prefix/Halvick.dat" "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type='table' ORDER BY name)")
[ "$tables" = "Address AddressGroup AddressGroup_Backup_LocalOption Address_Backup_LocalOption CallLog CallMemo SmsLog SysConfig TodoMemo" ] \
  || fail "unexpected tables: $tables"
calllog=$(sqlite3 "$prefix/Halvick.dat" "SELECT group_concat(name, ',') FROM pragma_table_info('CallLog')")
[ "$calllog" = "szUserID,nCallLogNo,nCallDirect,dtCallTime,szCallerPhone,szCalleePhone,nCallResult,nCallKind,nAgType,nArNo,szPeerName,nCallMemoNo" ] \
  || fail "CallLog columns: $calllog"
work_tables=$(sqlite3 "$prefix/AddressbookImport.dat" "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type='table' ORDER BY name)")
[ "$work_tables" = "Address AddressGroup AddressGroupPath" ] || fail "work tables: $work_tables"

ini="$XDG_CONFIG_HOME/HV Halvick/registry.ini"
grep -q '^Version=[0-9]\{9\}$' "$ini" || fail "install key Version missing"
grep -qF "InstallPath=$prefix/" "$ini" || fail "install key InstallPath missing"

# An install over an older one makes the older one's open folders private.
chmod 0755 "$prefix/Log" "$prefix/ExcelLog"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for d in Log ExcelLog; do
  [ "$(stat -c %a "$prefix/$d")" = 700 ] || fail "$d stays mode $(stat -c %a "$prefix/$d") after a reinstall"
done

# A second install keeps the user's data.
sqlite3 "$prefix/Halvick.dat" "INSERT INTO SysConfig VALUES('', 'G', 'N', 'kept')"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
[ "$(sqlite3 "$prefix/Halvick.dat" "SELECT szValue FROM SysConfig")" = "kept" ] || fail "reinstall lost data"
echo "install layout: ok"
