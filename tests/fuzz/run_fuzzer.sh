#!/usr/bin/env bash
# Runs one fuzz target: first over its kept regression inputs, then for SECONDS over a corpus
# seeded from the game's real content. Usage: run_fuzzer.sh TARGET SECONDS CORPUS_DIR SEED...
set -euo pipefail
target=$1 seconds=$2 corpus=$3
shift 3
regressions="$(dirname "$0")/regressions/$(basename "$target")"
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  for seed in "$@"; do
    if [ -d "$seed" ]; then find "$seed" -type f -exec cp {} "$corpus/" \; ; else cp "$seed" "$corpus/"; fi
  done
fi
if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
  "$target" -runs=1 "$regressions"/*
fi
"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 "$corpus"
