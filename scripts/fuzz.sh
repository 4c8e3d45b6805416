#!/usr/bin/env bash
# Fuzzes one reader of outside input with libFuzzer.
#   scripts/fuzz.sh --list                         names the targets
#   scripts/fuzz.sh <target> <seconds> [option...] fuzzes <target> that long
# Installs clang and its sanitizer runtimes (scripts/deps.sh fuzz),
# configures build-fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (HALVICK_FUZZ), builds only the target and the
# libraries it links, and runs it on a copy of its corpus: new inputs go to
# build-fuzz/work/<target>/corpus/, never into the project's fuzz/corpus/.
# A crash, leak or timeout is written to build-fuzz/work/<target>/artifacts/
# and ends the run with a non-zero status. Further arguments go to libFuzzer
# as they are (e.g. -jobs=3 -workers=3, -max_len=65536).
set -euo pipefail
cd "$(dirname "$0")/.."

list_targets() {
  sed -n 's/^halvick_add_fuzz_target(NAME \([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt
}
usage() {
  echo "usage: scripts/fuzz.sh --list | <target> <seconds> [libFuzzer option...]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
if [ "$1" = "--list" ]; then
  list_targets
  exit 0
fi
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
list_targets | grep -qx "$target" || { echo "fuzz: no target \"$target\" (scripts/fuzz.sh --list)" >&2; exit 2; }
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage

scripts/deps.sh fuzz
BUILD=${HALVICK_FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${HALVICK_FUZZ_JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
mkdir -p "$BUILD"
# Runs of several targets at once share the build folder: one of them
# configures and builds at a time.
exec 9>"$BUILD/.fuzz-build.lock"
flock 9
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
  -DHALVICK_FUZZ=ON -DHALVICK_BUILD_TESTS=OFF -DHALVICK_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target "${target}_fuzz" -j"$JOBS"
exec 9>&-

work=$BUILD/work/$target
mkdir -p "$work/corpus" "$work/artifacts"
cp -n fuzz/corpus/"$target"/* "$work/corpus/"
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}
echo "fuzz: $target for $seconds s; new inputs in $work/corpus, findings in $work/artifacts"
exec "$BUILD/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$@" "$work/corpus"
