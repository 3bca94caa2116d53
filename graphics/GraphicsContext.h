// The one Direct3D 9 interface and device, bound to the main window: start-up of all graphics,
// content and scene, and the ordered release at the end.
#pragma once

#include "platform/Platform.h"

struct GraphicsContext {
    HWND renderWindow;
    IDirect3D9* direct3D;
    IDirect3DDevice9* device;
};

extern GraphicsContext graphicsContext;

bool InitializeGraphics();
void ShutDownGraphics();
bool CreateDirect3DInterface();
bool CreateDirect3DDevice();

// Releases a Direct3D object if there is one and forgets it on the same line.
template <typename Object>
void ReleaseObject(Object*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}
