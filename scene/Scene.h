// The fixed scene: the five meshes and six materials loaded at start-up, the six renderables
// and the scene list that orders them. All live for the whole process.
#pragma once

#include "scene/Renderable.h"
#include "scene/SceneContent.h"
#include "scene/SceneList.h"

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
