// The game's start-up scene prepared for the floors that a frame is measured against: for each
// renderable, in drawing order, the render states a bind of its effect sets and its local-to-world
// matrix, with the camera's and the projection's matrices, all computed once; and the drawing of
// it, which makes a frame's platform calls between BeginScene and EndScene from those values alone.
// Shared by the bare-scene floor under Wine and the pass benchmarks' floor.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/GraphicsContext.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/Transform.h"

struct PreparedRenderState {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct PreparedDraw {
    const Renderable* renderable;
    std::vector<PreparedRenderState> states; // in the order a bind of the renderable's effect sets them
    D3DXMATRIX localToWorld;
};

struct PreparedScene {
    std::vector<PreparedDraw> draws;
    D3DXMATRIX worldToView;
    D3DXMATRIX viewToScreen;
};

inline std::vector<PreparedRenderState> PreparedStatesOf(const Effect& effect) {
    std::vector<PreparedRenderState> states;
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

// The scene list as start-up left it.
inline PreparedScene PrepareScene() {
    const Camera& camera = GetCamera();
    PreparedScene scene{{},
                        D3DXMATRIX(CreateWorldToViewTransform(camera.orientation, camera.position).m),
                        D3DXMATRIX(CreateViewToScreenTransform().m)};
    for (std::size_t i = 0; i < sceneList.Count(); ++i) {
        const Renderable& renderable = sceneList[i];
        scene.draws.push_back({&renderable, PreparedStatesOf(renderable.material),
                               D3DXMATRIX(CreateLocalToWorldTransform(renderable.orientation, renderable.position).m)});
    }
    return scene;
}

inline void DrawPreparedScene(IDirect3DDevice9* device, const PreparedScene& scene) {
    for (const PreparedDraw& draw : scene.draws) {
        const Material& material = draw.renderable->material;
        const Mesh& mesh = draw.renderable->mesh;
        device->SetVertexShader(material.vertexShader);
        device->SetPixelShader(material.fragmentShader);
        for (const PreparedRenderState& state : draw.states) {
            device->SetRenderState(state.state, state.value);
        }
        for (std::uint8_t u = 0; u < material.uniformCount; ++u) {
            const MaterialUniform& uniform = material.uniforms[u];
            material.fragmentConstantTable->SetFloatArray(device, uniform.handle, uniform.values, uniform.valueCount);
        }
        device->SetTexture(material.samplerIndex, material.texture);
        material.vertexConstantTable->SetMatrixTranspose(device, material.localToWorldHandle, &draw.localToWorld);
        material.vertexConstantTable->SetMatrixTranspose(device, material.worldToViewHandle, &scene.worldToView);
        material.vertexConstantTable->SetMatrixTranspose(device, material.viewToScreenHandle, &scene.viewToScreen);
        device->SetStreamSource(0, mesh.vertexBuffer, 0, sizeof(Vertex));
        device->SetIndices(mesh.indexBuffer);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.vertexCount, 0, mesh.triangleCount);
    }
}
