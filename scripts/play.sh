#!/usr/bin/env bash
# Builds the game for Windows and plays it under Wine. Without a display it starts a virtual one
# (Xvfb), so the game runs but nobody sees it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows
cmake --build --preset windows

export WINEPREFIX="$PWD/build/windows/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :77 -screen 0 1024x768x24 -nolisten tcp &
  xvfb_pid=$!
  export DISPLAY=:77
  echo "No display: playing on a virtual one (Xvfb $DISPLAY)."
fi
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i; wineserver -w; }

cd build/windows/game
status=0
wine ORN5518.exe || status=$?
wineserver -w
[ -n "$xvfb_pid" ] && kill "$xvfb_pid"
echo "The game ended with exit code $status."
exit "$status"
