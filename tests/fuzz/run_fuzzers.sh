#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer harness of a fuzz build (BUILD/fuzz/fuzz_*) for SECONDS each on its seed
# corpus tests/fuzz/<name without fuzz_>/, JOBS at a time, and fails if any finds something.
#   tests/fuzz/run_fuzzers.sh BUILD [SECONDS] [JOBS]
# New inputs go to a scratch corpus, never into the repository. A finding is left in
# BUILD/fuzz-findings/; once fixed, copy it into the harness's corpus folder, where the replay
# test and every later fuzz run read it.
set -uo pipefail
build=$(cd "${1:?usage: $0 BUILD [SECONDS] [JOBS]}" && pwd)
seconds=${2:-60}
jobs=${3:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
findings=$build/fuzz-findings
logs=$build/fuzz-logs
rm -rf "$findings" "$logs"
mkdir -p "$findings" "$logs"

harnesses=()
for harness in "$build"/fuzz/fuzz_*; do
  [ -x "$harness" ] && harnesses+=("$harness")
done
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "no fuzz harnesses in $build/fuzz (build the trovenza_fuzzers target)" >&2
  exit 1
fi

run_one() {
  local harness=$1 name seeds scratch
  name=$(basename "$harness")
  seeds=$root/tests/fuzz/${name#fuzz_}
  scratch=$(mktemp -d)
  "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$scratch" "$seeds" >"$logs/$name.log" 2>&1
  local status=$?
  rm -rf "$scratch"
  return $status
}

failed=0
declare -A running=()
report() {  # pid
  local name=${running[$1]}
  if wait "$1"; then
    echo "$name: nothing found ($(grep -m1 -o 'Done [0-9]* runs' "$logs/$name.log" || echo '?'))"
  else
    echo "$name: FOUND SOMETHING; log $logs/$name.log, inputs in $findings:" >&2
    tail -n 40 "$logs/$name.log" >&2
    failed=1
  fi
  unset "running[$1]"
}
for harness in "${harnesses[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do
    for pid in "${!running[@]}"; do
      if ! kill -0 "$pid" 2>/dev/null; then report "$pid"; fi
    done
    [ ${#running[@]} -ge "$jobs" ] && sleep 1
  done
  run_one "$harness" &
  running[$!]=$(basename "$harness")
done
for pid in "${!running[@]}"; do report "$pid"; done
exit $failed
