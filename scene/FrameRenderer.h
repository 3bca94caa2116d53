// Draws one frame: clear, every renderable of the scene list in order, present.
#pragma once

#include "materials/Effect.h"
#include "scene/Transform.h"

void RenderFrame();
// Uploads local-to-world, the camera's world-to-view and the projection through the effect's
// vertex constant table, each as its transpose (the shader's row-vector form).
bool SetTransforms(const Effect& effect, const Matrix4x4& localToWorld);
