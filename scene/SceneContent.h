// What the fixed scene is made of: the paths of the five meshes and six materials that start-up
// loads, in loading order, and the mesh, material and place of each of the six renderables, in
// drawing order. Plain data without the platform, so the content tools check what the game loads.
#pragma once

#include <cstddef>

#include "scene/Transform.h"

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
enum SceneEntry : std::size_t {
    FloorEntry,
    DistantObjectEntry,
    FirstTargetEntry,
    SecondTargetEntry,
    CrosshairEntry,
    GunEntry,
    SceneEntryCount
};

// Relative to the working directory, which is the game folder.
inline constexpr const char* sceneMeshPaths[SceneMeshCount] = {
    "data/planeUP.mesh", "data/gun.mesh", "data/sphere.mesh", "data/floor.mesh", "data/transparentObject.mesh",
};

inline constexpr const char* sceneMaterialPaths[SceneMaterialCount] = {
    "data/woodTransparent.material",  "data/wood.material",      "data/metal.material",
    "data/metalTransparent.material", "data/crosshair.material", "data/gun.material",
};

struct ScenePlacement {
    SceneMesh mesh;
    SceneMaterial material;
    Vector3 position;
};

// In drawing order, one for each SceneEntry.
inline constexpr ScenePlacement scenePlacements[SceneEntryCount] = {
    {FloorMesh, MetalMaterial, {0.0f, -2.0f, 0.0f}},
    {TransparentObjectMesh, WoodMaterial, {0.0f, 1.0f, -10.5f}},
    {SphereMesh, MetalTransparentMaterial, {0.0f, 0.0f, -3.5f}},
    {SphereMesh, WoodTransparentMaterial, {-4.5f, 0.0f, 0.0f}},
    {PlaneUpMesh, CrosshairMaterial, {0.0f, 0.0f, 6.0f}},
    {GunMesh, GunMaterial, {0.0f, -2.2f, 0.0f}},
};
