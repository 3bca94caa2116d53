// Builds each matrix element by element; the game never multiplies or inverts general matrices.
#include "scene/Transform.h"

#include <cmath>

Matrix4x4 CreateLocalToWorldTransform(const Quaternion& q, const Vector3& p) {
    // The transpose of the column-vector matrix of v -> q v q*: (1, 0, 0) under a rotation by
    // theta about +y goes to (cos theta, 0, sin theta).
    // clang-format off
    return Matrix4x4{{
        1 - 2 * q.y * q.y - 2 * q.z * q.z, 2 * q.x * q.y + 2 * q.w * q.z, 2 * q.x * q.z - 2 * q.w * q.y, p.x,
        2 * q.x * q.y - 2 * q.w * q.z, 1 - 2 * q.x * q.x - 2 * q.z * q.z, 2 * q.y * q.z + 2 * q.w * q.x, p.y,
        2 * q.x * q.z + 2 * q.w * q.y, 2 * q.y * q.z - 2 * q.w * q.x, 1 - 2 * q.x * q.x - 2 * q.y * q.y, p.z,
        0, 0, 0, 1,
    }};
    // clang-format on
}

Matrix4x4 CreateWorldToViewTransform(const Quaternion& orientation, const Vector3& position) {
    const Matrix4x4 localToWorld = CreateLocalToWorldTransform(orientation, position);
    const float* l = localToWorld.m;
    // clang-format off
    return Matrix4x4{{
        l[0], l[4], l[8], -l[0] * l[3] - l[4] * l[7] - l[8] * l[11],
        l[1], l[5], l[9], -l[1] * l[3] - l[5] * l[7] - l[9] * l[11],
        l[2], l[6], l[10], -l[2] * l[3] - l[6] * l[7] - l[10] * l[11],
        0, 0, 0, 1,
    }};
    // clang-format on
}

Matrix4x4 CreateViewToScreenTransform() {
    // Built anew on each call like the other two: the game keeps no matrix between draws.
    constexpr float kHalfVerticalFieldOfView = 0.5235988f;
    constexpr float kAspectRatio = 1.33f; // fixed, not taken from the window
    constexpr double kNear = 0.1;
    constexpr double kFar = 100.0;
    const float yScale = 1.0f / std::tan(kHalfVerticalFieldOfView);
    const float xScale = yScale / kAspectRatio;
    constexpr float depthScale = static_cast<float>(kFar / (kNear - kFar));
    constexpr float depthOffset = static_cast<float>(kNear * kFar / (kNear - kFar));
    // Clip w is -z in view space: what is visible lies at negative view z.
    // clang-format off
    return Matrix4x4{{
        xScale, 0, 0, 0,
        0, yScale, 0, 0,
        0, 0, depthScale, depthOffset,
        0, 0, -1, 0,
    }};
    // clang-format on
}
