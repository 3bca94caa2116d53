#!/usr/bin/env bash
# Builds both builds and runs every test: the unit tests on the stand-in platform, the same tests
# and the fuzz targets under clang's sanitizers, then the end-to-end tests of the real game under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset native
cmake --build --preset native
cmake --preset fuzz
cmake --build --preset fuzz
cmake --preset windows
cmake --build --preset windows
ctest --preset native
ctest --preset fuzz
ctest --preset windows
