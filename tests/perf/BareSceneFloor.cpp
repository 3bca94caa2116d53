// The floor the game's frame is measured against: the game's own scene (its meshes, shaders,
// textures, uniform values, states and draw order) drawn on the same window and device by a loop
// that computes nothing. Every matrix and state is prepared once before the loop; each pass makes
// the calls a game frame makes, from the prepared values, and takes one message. No clock, keys,
// movement or targeting.
#include <vector>

#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "tests/perf/FloorLoop.h"
#include "tests/support/GameProcess.h"

namespace {

struct RenderState {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct PreparedDraw {
    const Renderable* renderable;
    std::vector<RenderState> states; // in the order a bind of the renderable's effect sets them
    D3DXMATRIX localToWorld;
};

std::vector<RenderState> StatesOf(const Effect& effect) {
    std::vector<RenderState> states;
    if (effect.flags & AlphaBlending) {
        states.push_back({D3DRS_ALPHABLENDENABLE, TRUE});
        states.push_back({D3DRS_SRCBLEND, D3DBLEND_SRCALPHA});
        states.push_back({D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA});
    } else {
        states.push_back({D3DRS_ALPHABLENDENABLE, FALSE});
    }
    if (effect.flags & DepthTesting) {
        states.push_back({D3DRS_ZENABLE, D3DZB_TRUE});
        states.push_back({D3DRS_ZFUNC, D3DCMP_LESSEQUAL});
    } else {
        states.push_back({D3DRS_ZENABLE, D3DZB_FALSE});
    }
    states.push_back({D3DRS_ZWRITEENABLE, static_cast<DWORD>((effect.flags & DepthWriting) ? TRUE : FALSE)});
    states.push_back({D3DRS_CULLMODE, static_cast<DWORD>((effect.flags & FaceCulling) ? D3DCULL_CCW : D3DCULL_NONE)});
    return states;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!OpenMainWindow(instance, showCommand) || !InitializeGraphics()) {
        return -1;
    }
    const Camera& camera = GetCamera();
    const D3DXMATRIX worldToView(CreateWorldToViewTransform(camera.orientation, camera.position).m);
    const D3DXMATRIX viewToScreen(CreateViewToScreenTransform().m);
    std::vector<PreparedDraw> draws;
    for (std::size_t i = 0; i < sceneList.Count(); ++i) {
        const Renderable& renderable = sceneList[i];
        draws.push_back({&renderable, StatesOf(renderable.material),
                         D3DXMATRIX(CreateLocalToWorldTransform(renderable.orientation, renderable.position).m)});
    }
    return RunFloorLoop(instance, [&draws, &worldToView, &viewToScreen](IDirect3DDevice9* device) {
        for (const PreparedDraw& draw : draws) {
            const Material& material = draw.renderable->material;
            const Mesh& mesh = draw.renderable->mesh;
            device->SetVertexShader(material.vertexShader);
            device->SetPixelShader(material.fragmentShader);
            for (const RenderState& state : draw.states) {
                device->SetRenderState(state.state, state.value);
            }
            for (std::uint8_t u = 0; u < material.uniformCount; ++u) {
                const MaterialUniform& uniform = material.uniforms[u];
                material.fragmentConstantTable->SetFloatArray(device, uniform.handle, uniform.values, uniform.valueCount);
            }
            device->SetTexture(material.samplerIndex, material.texture);
            material.vertexConstantTable->SetMatrixTranspose(device, material.localToWorldHandle, &draw.localToWorld);
            material.vertexConstantTable->SetMatrixTranspose(device, material.worldToViewHandle, &worldToView);
            material.vertexConstantTable->SetMatrixTranspose(device, material.viewToScreenHandle, &viewToScreen);
            device->SetStreamSource(0, mesh.vertexBuffer, 0, sizeof(Vertex));
            device->SetIndices(mesh.indexBuffer);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.vertexCount, 0, mesh.triangleCount);
        }
    });
}
