// The one camera. It looks along world -z with +x to the right and +y up; only its position moves.
#pragma once

#include "scene/Transform.h"

struct Camera {
    Quaternion orientation;
    Vector3 position;
};

// Creates the camera at (0, 0, 10) on the first call.
Camera& GetCamera();
