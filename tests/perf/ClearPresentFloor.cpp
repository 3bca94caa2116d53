// The floor the game's frame rate is measured against: the same window and device as the game,
// and a loop that only clears, begins and ends an empty scene, presents and takes one message.
#include "tests/perf/FloorLoop.h"
#include "tests/support/GameProcess.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!OpenWindowAndDevice(instance, showCommand)) {
        return -1;
    }
    return RunFloorLoop(instance, [](IDirect3DDevice9*) {});
}
