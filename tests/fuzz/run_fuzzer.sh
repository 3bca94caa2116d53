#!/usr/bin/env bash
# Runs one fuzz target: first over its kept regression inputs, then for SECONDS over a corpus
# seeded from the game's real content. Usage: run_fuzzer.sh TARGET SECONDS CORPUS_DIR SEED...
set -euo pipefail
# The loaders' fuzzers work inside a sandbox folder: every path here must be absolute.
target=$(realpath "$1") seconds=$2 corpus=$(realpath -m "$3")
shift 3
regressions="$(dirname "$0")/regressions/$(basename "$target")"
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  for seed in "$@"; do
    if [ -d "$seed" ]; then find "$seed" -type f -exec cp {} "$corpus/" \; ; else cp "$seed" "$corpus/"; fi
  done
fi
if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
  # Every allocation filled with FF bytes: an input that made a reader use memory nobody set fails
  # here each time, not only when a reused block happens to hold the wrong bytes. Too slow to fuzz with.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_fill_byte=255:max_malloc_fill_size=67108864" \
    "$target" -runs=1 "$(realpath "$regressions")"/*
fi
# A finding is written beside the corpus (the loaders' fuzzers run inside a sandbox that goes away).
artifacts="$(dirname "$corpus")/findings/$(basename "$target")/"
mkdir -p "$artifacts"
"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "$corpus"
