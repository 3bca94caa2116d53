#!/usr/bin/env bash
# Measures the game: the pass benchmarks in full on the stand-in (processor cost of a pass beside its
# floor), then the real game under Wine beside a program that only clears and presents.
# Arguments go to the Wine measurement (--seconds N, --runs N).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset native
cmake --build --preset native
cmake --preset windows
cmake --build --preset windows
build/native/tests/benchmark/pass_benchmarks --benchmark_repetitions=30 --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
GAME_BUILD_DIR="$PWD/build/windows" python3 tests/perf/measure_wine.py "$@"
