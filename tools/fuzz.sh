#!/usr/bin/env bash
# Usage: tools/fuzz.sh TARGET [SECONDS]
# Fuzzes one target of fuzz/, such as save/slot_list, for SECONDS (300 by default), built with
# clang, libFuzzer, AddressSanitizer and UBSan. It starts from the inputs kept in fuzz/TARGET/, and
# adds those that it finds to build/fuzzing/corpus/TARGET/. An input that crashes, hangs or leaks is
# written to build/fuzzing/findings/TARGET/: once the fault is mended, copy it to fuzz/TARGET/, so
# that the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: tools/fuzz.sh TARGET [SECONDS]}
target=${target%/}
seconds=${2:-300}
name=$(basename "$target")
[ -f "fuzz/${target}_fuzz.cpp" ] || {
  echo "no fuzz target fuzz/${target}_fuzz.cpp" >&2
  exit 2
}

tools/build.sh fuzz "gf_fuzz_$name"
corpus=build/fuzzing/corpus/$target
findings=build/fuzzing/findings/$target
mkdir -p "$corpus" "$findings" "fuzz/$target"

export LSAN_OPTIONS=suppressions=$PWD/tests/known_leaks.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
# An input that takes longer than the time-out counts as a hang. The game's own printing is left out.
exec "build/fuzzing/gf_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=65536 -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$findings/" "$corpus" "fuzz/$target"
