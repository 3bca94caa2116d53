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
# The virtual display this script started goes with it, however the script ends (Ctrl+C included).
stop_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_display EXIT
trap 'exit 130' INT TERM
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :77 -screen 0 1024x768x24 -nolisten tcp &
  xvfb_pid=$!
  export DISPLAY=:77
  echo "No display: playing on a virtual one (Xvfb $DISPLAY)."
fi
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i; wineserver -w; }

# Started through report_exit.exe for the code Windows recorded: the status Wine's launcher leaves
# holds only its low eight bits, or a signal when Wine's server ends a finished process's Unix side.
cd build/windows/game
rm -f ../exit-code.txt
wine ../tests/e2e/report_exit.exe ORN5518.exe ../exit-code.txt || true
wineserver -w
if [ ! -f ../exit-code.txt ]; then
  echo "The game's exit code was not recorded."
  exit 1
fi
status=$(tr -d '\r\n' < ../exit-code.txt)
echo "The game ended with exit code $status."
exit $(( status & 255 ))
