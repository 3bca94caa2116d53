// The one list of the game's process records and their start values: a record the game gains is
// added here, and every fixture, fuzz target and benchmark then resets it.
#include "tests/support/GameProcess.h"

#include "application/FrameClock.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace {
// The camera as the game creates it, taken when the program starts, before anything can move it:
// a reset returns to the game's own start values, which this file does not repeat.
const Camera cameraAsCreated = GetCamera();
} // namespace

void ResetGameRecords() {
    mainWindow = nullptr;
    graphicsContext = {};
    frameClock = {};
    for (Mesh& mesh : sceneMeshes) {
        mesh = {};
    }
    for (Material& material : sceneMaterials) {
        delete[] material.uniforms;
        material = {};
    }
    for (Renderable& renderable : sceneRenderables) {
        renderable = {};
    }
    sceneList = SceneList{};
    GetCamera() = cameraAsCreated;
}

bool OpenMainWindow(HINSTANCE instance, int showCommand) {
    if (RegisterMainWindowClass(instance) == 0) {
        return false;
    }
    mainWindow = CreateMainWindow(instance, showCommand);
    return mainWindow != nullptr;
}

bool OpenWindowAndDevice(HINSTANCE instance, int showCommand) {
    if (!OpenMainWindow(instance, showCommand)) {
        return false;
    }
    graphicsContext.renderWindow = mainWindow;
    return CreateDirect3DInterface() && CreateDirect3DDevice();
}
