// The floor the game's frame rate is measured against: the same window and device as the game,
// and a loop that only clears, begins and ends an empty scene, presents and takes one message.
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "tests/perf/FloorLoop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (RegisterMainWindowClass(instance) == 0) {
        return -1;
    }
    mainWindow = CreateMainWindow(instance, showCommand);
    graphicsContext.renderWindow = mainWindow;
    if (mainWindow == nullptr || !CreateDirect3DInterface() || !CreateDirect3DDevice()) {
        return -1;
    }
    return RunFloorLoop(instance, [](IDirect3DDevice9*) {});
}
