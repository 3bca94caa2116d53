// The scene's value types and the three transforms every draw hands to the vertex shader.
// Matrices are row-major with points as column vectors: p' = M p, translation in column 3.
#pragma once

struct Vector3 {
    float x;
    float y;
    float z;
};

// Scalar first; (1, 0, 0, 0) is no rotation. Nothing normalises it.
struct Quaternion {
    float w;
    float x;
    float y;
    float z;
};

// Element (row r, column c) at index 4r + c.
struct Matrix4x4 {
    float m[16];
};

Matrix4x4 CreateLocalToWorldTransform(const Quaternion& orientation, const Vector3& position);
// The rigid inverse of the local-to-world transform of the same inputs (exact for unit quaternions).
Matrix4x4 CreateWorldToViewTransform(const Quaternion& orientation, const Vector3& position);
// 60 degree vertical field of view, aspect 1.33, depth 0 at 0.1 and 1 at 100 in front of the eye.
Matrix4x4 CreateViewToScreenTransform();
