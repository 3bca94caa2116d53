// The fixed scene: the five meshes and six materials loaded at start-up, the six renderables
// and the scene list that orders them. All live for the whole process.
#pragma once

#include <cstddef>

#include "scene/Renderable.h"
#include "scene/SceneList.h"

// Loading order of the meshes and of the materials.
enum SceneMesh : std::size_t { PlaneUpMesh, GunMesh, SphereMesh, FloorMesh, TransparentObjectMesh, SceneMeshCount };
enum SceneMaterial : std::size_t {
    WoodTransparentMaterial,
    WoodMaterial,
    MetalMaterial,
    MetalTransparentMaterial,
    CrosshairMaterial,
    GunMaterial,
    SceneMaterialCount
};

// Scene-list indices that gameplay relies on.
enum SceneEntry : std::size_t { FloorEntry, DistantObjectEntry, FirstTargetEntry, SecondTargetEntry, CrosshairEntry, GunEntry, SceneEntryCount };

extern const char* const sceneMeshPaths[SceneMeshCount];
extern const char* const sceneMaterialPaths[SceneMaterialCount];
extern Mesh sceneMeshes[SceneMeshCount];
extern Material sceneMaterials[SceneMaterialCount];
extern Renderable sceneRenderables[SceneEntryCount];
extern SceneList sceneList;

// Loads the meshes in order; stops at the first that fails and returns false.
bool LoadSceneMeshes();
// Loads every material in order, whatever happened to the one before.
void LoadSceneMaterials();
// Fills the scene list with the six renderables at their places.
void BuildScene();
