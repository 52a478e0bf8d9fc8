#!/usr/bin/env bash
# Runs every fuzz target for SECONDS on its committed corpus (new inputs go to a
# scratch folder) after replaying its regression cases. Fails on any finding.
set -uo pipefail
bin_dir=$1
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

pids=()
names=()
for bin in "$bin_dir"/*_fuzz; do
  name=$(basename "$bin" _fuzz)
  mkdir -p "$scratch/$name/new" "$scratch/$name/artifacts"
  corpus="$here/corpus/$name"
  regressions="$here/regressions/$name"
  (
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
      "$bin" -runs=1 "$regressions"/* >"$scratch/$name/log" 2>&1 || exit 1
    fi
    dirs=("$scratch/$name/new")
    [ -d "$corpus" ] && dirs+=("$corpus")
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$scratch/$name/artifacts/" "${dirs[@]}" >>"$scratch/$name/log" 2>&1
  ) &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "fuzz target ${names[$i]} found a fault:"
    tail -n 40 "$scratch/${names[$i]}/log"
    for a in "$scratch/${names[$i]}"/artifacts/*; do
      [ -e "$a" ] && { mkdir -p "$here/findings"; cp "$a" "$here/findings/${names[$i]}-$(basename "$a")"; }
    done
  fi
done
if [ "$failed" = 0 ]; then
  echo "fuzzing: ${#names[@]} targets ran ${seconds}s each without a finding"
fi
exit "$failed"
