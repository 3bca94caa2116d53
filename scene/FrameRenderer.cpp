// The frame: no sorting, no culling on the processor, no allocation; every draw binds its effect,
// material, transforms, stream and indices anew.
#include "scene/FrameRenderer.h"

#include "graphics/GraphicsContext.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace {

constexpr D3DCOLOR kOpaqueBlack = 0xFF000000;
constexpr UINT kVertexStride = sizeof(Vertex);

void Upload(ID3DXConstantTable* table, D3DXHANDLE handle, const Matrix4x4& matrix) {
    const D3DXMATRIX upload(matrix.m); // the same sixteen floats, row by row
    table->SetMatrixTranspose(graphicsContext.device, handle, &upload);
}

} // namespace

bool SetTransforms(const Effect& effect, const Matrix4x4& localToWorld) {
    const Camera& camera = GetCamera();
    Matrix4x4 worldToView = CreateWorldToViewTransform(camera.orientation, camera.position);
    Matrix4x4 viewToScreen = CreateViewToScreenTransform();
    if (effect.vertexConstantTable == nullptr) {
        return true; // a shader without a table was reported when it was loaded
    }
    Upload(effect.vertexConstantTable, effect.localToWorldHandle, localToWorld);
    Upload(effect.vertexConstantTable, effect.worldToViewHandle, worldToView);
    Upload(effect.vertexConstantTable, effect.viewToScreenHandle, viewToScreen);
    return true;
}

void RenderFrame() {
    IDirect3DDevice9* device = graphicsContext.device;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f, 0);
    device->BeginScene();
    for (std::size_t i = 0; i < sceneList.Count(); ++i) {
        const Renderable& renderable = sceneList[i];
        BindEffect(renderable.material);
        BindMaterial(renderable.material);
        SetTransforms(renderable.material, CreateLocalToWorldTransform(renderable.orientation, renderable.position));
        device->SetStreamSource(0, renderable.mesh.vertexBuffer, 0, kVertexStride);
        device->SetIndices(renderable.mesh.indexBuffer);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, renderable.mesh.vertexCount, 0,
                                     renderable.mesh.triangleCount);
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}
