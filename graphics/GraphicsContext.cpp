// Creates the interface and the device for the main window, loads the scene's content in order,
// sets the initial depth states, and at the end has the shaders, the meshes, the device and the
// interface released, in that order.
#include "graphics/GraphicsContext.h"

#include "application/MainWindow.h"
#include "graphics/GraphicsErrors.h"
#include "scene/Scene.h"

GraphicsContext graphicsContext = {};

namespace {
constexpr char kInterfaceFailed[] = "DirectX failed to create a Direct3D9 interface";
constexpr char kDeviceFailed[] = "Direct3D failed to create a Direct3D9 device";

// The device's depth settings until the first effect is bound.
void SetInitialDepthStates() {
    graphicsContext.device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    graphicsContext.device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    graphicsContext.device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}
} // namespace

bool CreateDirect3DInterface() {
    graphicsContext.direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (graphicsContext.direct3D == nullptr) {
        ReportGraphicsError(kInterfaceFailed);
        return false;
    }
    return true;
}

bool CreateDirect3DDevice() {
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = 0; // both 0: the size of the window's client area
    parameters.BackBufferHeight = 0;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.MultiSampleQuality = 0;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = graphicsContext.renderWindow;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = 0;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    HRESULT result = graphicsContext.direct3D->CreateDevice(
        D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, graphicsContext.renderWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
        &parameters, &graphicsContext.device);
    if (FAILED(result)) {
        graphicsContext.device = nullptr;
        ReportGraphicsError(kDeviceFailed);
        return false;
    }
    return true;
}

bool InitializeGraphics() {
    graphicsContext.renderWindow = mainWindow;
    if (!CreateDirect3DInterface()) {
        return false;
    }
    if (!CreateDirect3DDevice() || !LoadSceneMeshes()) {
        ShutDownGraphics();
        return false;
    }
    LoadSceneMaterials();
    SetInitialDepthStates();
    BuildScene();
    return true;
}

void ShutDownGraphics() {
    if (graphicsContext.direct3D != nullptr) {
        if (graphicsContext.device != nullptr) {
            // Never released, on purpose: the effects' constant tables, the materials' textures and
            // their uniform arrays. They last as long as the process, which ends right after this,
            // and shutdown makes exactly the releases below, in this order, and no others.
            for (Material& material : sceneMaterials) {
                ReleaseEffectShaders(material);
            }
            for (Mesh& mesh : sceneMeshes) {
                ReleaseMesh(mesh);
            }
            ReleaseObject(graphicsContext.device);
        }
        ReleaseObject(graphicsContext.direct3D);
    }
    graphicsContext.renderWindow = nullptr;
}
