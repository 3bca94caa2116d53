// What the unit tests, the fuzz targets, the benchmarks and the measurement floors share about the
// game's process: every process record back at its start value, and the main window and the device
// opened the way the entry and start-up open them.
#pragma once

#include "platform/Platform.h"

// Every record the game keeps for the whole process, as it is when the process starts: no main
// window, an empty graphics context and frame clock, empty meshes, materials, renderables and scene
// list, and the camera as the game creates it. Frees the scene materials' uniform arrays, which the
// game itself never frees. The platform is not touched.
void ResetGameRecords();

// Registers the main window's class and creates the main window into `mainWindow`.
bool OpenMainWindow(HINSTANCE instance = nullptr, int showCommand = SW_SHOWDEFAULT);
// The main window, then the interface and the device for it: start-up up to the loading of content.
bool OpenWindowAndDevice(HINSTANCE instance = nullptr, int showCommand = SW_SHOWDEFAULT);
