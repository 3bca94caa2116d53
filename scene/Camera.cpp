// The camera, created on first use like any function-local static.
#include "scene/Camera.h"

Camera& GetCamera() {
    static Camera camera = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}};
    return camera;
}
