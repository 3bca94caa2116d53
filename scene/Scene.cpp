// The process-lifetime scene records, the loading of the scene's content and the placing of the
// six renderables.
#include "scene/Scene.h"

// Zero-initialised until the loaders below fill them in.
Mesh sceneMeshes[SceneMeshCount] = {};
Material sceneMaterials[SceneMaterialCount] = {};
Renderable sceneRenderables[SceneEntryCount] = {};
SceneList sceneList;

bool LoadSceneMeshes() {
    for (std::size_t i = 0; i < SceneMeshCount; ++i) {
        // A failure leaves that mesh and every mesh after it in its zero-initialised state.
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
        // Mesh and material are copied by value from the loaded records; the orientation keeps its
        // identity default.
        renderable.mesh = sceneMeshes[scenePlacements[i].mesh];
        renderable.material = sceneMaterials[scenePlacements[i].material];
        renderable.position = scenePlacements[i].position;
        // The list holds pointers into sceneRenderables, which live for the whole process; each
        // call appends six more entries without clearing the list first.
        sceneList.Append(renderable);
    }
}
