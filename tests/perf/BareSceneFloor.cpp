// The floor the game's frame is measured against: the game's own scene (its meshes, shaders,
// textures, uniform values, states and draw order) drawn on the same window and device by a loop
// that computes nothing. Every matrix and state is prepared once before the loop; each pass makes
// the calls a game frame makes, from the prepared values, and takes one message. No clock, keys,
// movement or targeting.
#include "tests/perf/FloorLoop.h"
#include "tests/perf/PreparedScene.h"
#include "tests/support/GameProcess.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!OpenMainWindow(instance, showCommand) || !InitializeGraphics()) {
        return -1;
    }
    const PreparedScene scene = PrepareScene();
    return RunFloorLoop(instance, [&scene](IDirect3DDevice9* device) { DrawPreparedScene(device, scene); });
}
