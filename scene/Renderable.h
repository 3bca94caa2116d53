// One object of the scene: copies of a loaded mesh and material (which own nothing), a position
// and an orientation.
#pragma once

#include "graphics/Mesh.h"
#include "materials/Material.h"
#include "scene/Transform.h"

struct Renderable {
    Mesh mesh;
    Material material;
    Vector3 position;
    Quaternion orientation = {1.0f, 0.0f, 0.0f, 0.0f};
};
