// The content paths, the process-lifetime scene records and the placing of the six renderables.
#include "scene/Scene.h"

const char* const sceneMeshPaths[SceneMeshCount] = {
    "data/planeUP.mesh", "data/gun.mesh", "data/sphere.mesh", "data/floor.mesh", "data/transparentObject.mesh",
};

const char* const sceneMaterialPaths[SceneMaterialCount] = {
    "data/woodTransparent.material", "data/wood.material",      "data/metal.material",
    "data/metalTransparent.material", "data/crosshair.material", "data/gun.material",
};

Mesh sceneMeshes[SceneMeshCount] = {};
Material sceneMaterials[SceneMaterialCount] = {};
Renderable sceneRenderables[SceneEntryCount] = {};
SceneList sceneList;

namespace {

struct Placement {
    SceneMesh mesh;
    SceneMaterial material;
    Vector3 position;
};

// In drawing order.
constexpr Placement kPlacements[SceneEntryCount] = {
    {FloorMesh, MetalMaterial, {0.0f, -2.0f, 0.0f}},
    {TransparentObjectMesh, WoodMaterial, {0.0f, 1.0f, -10.5f}},
    {SphereMesh, MetalTransparentMaterial, {0.0f, 0.0f, -3.5f}},
    {SphereMesh, WoodTransparentMaterial, {-4.5f, 0.0f, 0.0f}},
    {PlaneUpMesh, CrosshairMaterial, {0.0f, 0.0f, 6.0f}},
    {GunMesh, GunMaterial, {0.0f, -2.2f, 0.0f}},
};

} // namespace

bool LoadSceneMeshes() {
    for (std::size_t i = 0; i < SceneMeshCount; ++i) {
        if (!LoadMesh(sceneMeshes[i], sceneMeshPaths[i])) {
            return false;
        }
    }
    return true;
}

void LoadSceneMaterials() {
    for (std::size_t i = 0; i < SceneMaterialCount; ++i) {
        LoadMaterial(sceneMaterials[i], sceneMaterialPaths[i]);
    }
}

void BuildScene() {
    for (std::size_t i = 0; i < SceneEntryCount; ++i) {
        Renderable& renderable = sceneRenderables[i];
        renderable.mesh = sceneMeshes[kPlacements[i].mesh];
        renderable.material = sceneMaterials[kPlacements[i].material];
        renderable.position = kPlacements[i].position;
        sceneList.Append(renderable);
    }
}
