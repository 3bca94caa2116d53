// The three transforms and the camera.
#include <cmath>

#include "GameTest.h"
#include "scene/Camera.h"
#include "scene/Transform.h"

namespace {

// Checks the matrices built from a quaternion and a position: local-to-world, world-to-view as its
// inverse, and the fixed projection. Storage is row-major, with m[4*r + c] as row r, column c, and
// points are columns, so translation sits in m[3], m[7] and m[11]. Quaternions are written w
// first, so this is the identity rotation.
constexpr Quaternion kIdentity = {1, 0, 0, 0};

Matrix4x4 Identity() { return Matrix4x4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 product = {};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k) {
                product.m[4 * r + c] += a.m[4 * r + k] * b.m[4 * k + c];
            }
        }
    }
    return product;
}

// M times the column (x, y, z, w).
std::array<float, 4> Transform(const Matrix4x4& m, std::array<float, 4> p) {
    std::array<float, 4> result = {};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result[static_cast<std::size_t>(r)] += m.m[4 * r + c] * p[static_cast<std::size_t>(c)];
        }
    }
    return result;
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

} // namespace

TEST(TransformTest, IdentityOrientationAtTheOriginGivesIdentities) {
    ExpectNear(CreateLocalToWorldTransform(kIdentity, {0, 0, 0}), Identity(), 0);
    ExpectNear(CreateWorldToViewTransform(kIdentity, {0, 0, 0}), Identity(), 0);
}

TEST(TransformTest, APositionAloneFillsTheTranslationColumn) {
    Matrix4x4 expected = Identity();
    expected.m[3] = 2.5f;
    expected.m[7] = -4;
    expected.m[11] = 7;
    ExpectNear(CreateLocalToWorldTransform(kIdentity, {2.5f, -4, 7}), expected, 0);
    expected.m[3] = -2.5f;
    expected.m[7] = 4;
    expected.m[11] = -7;
    ExpectNear(CreateWorldToViewTransform(kIdentity, {2.5f, -4, 7}), expected, 0);
}

TEST(TransformTest, ARotationAboutYCarriesXTowardsPlusZ) {
    for (float theta : {0.3f, 1.2f, -2.0f}) {
        // With w first, q = (cos θ/2, 0, sin θ/2, 0) turns by θ about Y; the X axis (1, 0, 0, 0)
        // lands on the first column, (cos θ, 0, sin θ).
        Quaternion q = {std::cos(theta / 2), 0, std::sin(theta / 2), 0};
        Matrix4x4 l = CreateLocalToWorldTransform(q, {0, 0, 0});
        EXPECT_NEAR(l.m[2], -std::sin(theta), 1e-6f);
        EXPECT_NEAR(l.m[8], std::sin(theta), 1e-6f);
        auto x = Transform(l, {1, 0, 0, 0});
        EXPECT_NEAR(x[0], std::cos(theta), 1e-6f);
        EXPECT_NEAR(x[2], std::sin(theta), 1e-6f);
    }
}

TEST(TransformTest, WorldToViewUndoesLocalToWorldOnlyForUnitQuaternions) {
    Quaternion unit = {0.5f, 0.5f, -0.5f, 0.5f};
    Vector3 position = {3, -1, 8};
    ExpectNear(Multiply(CreateWorldToViewTransform(unit, position), CreateLocalToWorldTransform(unit, position)),
               Identity(), 1e-5f);
    // {1, 1, -1, 1} has length 2, not 1, and the test requires the product to miss identity by
    // more than 1 somewhere, so the two transforms invert each other only for unit input.
    Quaternion doubled = {1, 1, -1, 1};
    Matrix4x4 product =
        Multiply(CreateWorldToViewTransform(doubled, position), CreateLocalToWorldTransform(doubled, position));
    float largest = 0;
    for (int i = 0; i < 16; ++i) {
        largest = std::fmax(largest, std::fabs(product.m[i] - Identity().m[i]));
    }
    EXPECT_GT(largest, 1.0f);
}

TEST(TransformTest, TheProjectionHasExactlyItsFiveElements) {
    Matrix4x4 p = CreateViewToScreenTransform();
    const float yScale = 1.0f / std::tan(0.5235988f);
    Matrix4x4 expected = {};
    expected.m[0] = yScale / 1.33f;
    expected.m[5] = yScale;
    // With near 0.1 and far 100, m[10] is far/(near - far) = 100/-99.9 ≈ -1.001001 and m[11] is
    // near·far/(near - far) = 10/-99.9 ≈ -0.1001001; m[14] = -1 copies -z into w.
    expected.m[10] = static_cast<float>(100.0 / (0.1 - 100.0));
    expected.m[11] = static_cast<float>(10.0 / (0.1 - 100.0));
    expected.m[14] = -1;
    ExpectNear(p, expected, 0);
    EXPECT_NEAR(p.m[5], 1.7320509f, 1e-6f);
    // tan(0.5235988) ≈ 0.57735, so yScale ≈ 1.7320509, and m[0] is that divided by 1.33, ≈
    // 1.3022939.
    EXPECT_NEAR(p.m[0], 1.3022939f, 1e-6f);
    EXPECT_EQ(p.m[10], -1.001001f);
    EXPECT_EQ(p.m[11], -0.1001001f);
    EXPECT_EQ(p.m[15], 0.0f);
}

TEST(TransformTest, DepthRunsFromZeroAtTheNearPlaneToOneAtTheFar) {
    Matrix4x4 p = CreateViewToScreenTransform();
    auto nearPoint = Transform(p, {0, 0, -0.1f, 1});
    // At z = -0.1: z' = -1.001001·(-0.1) - 0.1001001 = 0 and w' = 0.1, so depth is 0. At z = -100:
    // z' = 100.1001 - 0.1001 = 100 and w' = 100, so depth z'/w' is 1.
    EXPECT_NEAR(nearPoint[2], 0.0f, 1e-6f);
    auto farPoint = Transform(p, {0, 0, -100, 1});
    EXPECT_NEAR(farPoint[2], 100.0f, 1e-4f);
    EXPECT_NEAR(farPoint[3], 100.0f, 1e-6f);
}

TEST_F(GameTest, TheCameraStartsTenUnitsBackLookingDownMinusZ) {
    Camera& camera = GetCamera();
    EXPECT_EQ(&camera, &GetCamera());
    EXPECT_EQ(camera.orientation.w, 1.0f);
    EXPECT_EQ(camera.orientation.x, 0.0f);
    EXPECT_EQ(camera.orientation.y, 0.0f);
    EXPECT_EQ(camera.orientation.z, 0.0f);
    EXPECT_EQ(camera.position.x, 0.0f);
    EXPECT_EQ(camera.position.y, 0.0f);
    EXPECT_EQ(camera.position.z, 10.0f);
    Matrix4x4 view = CreateWorldToViewTransform(camera.orientation, camera.position);
    Matrix4x4 expected = Identity();
    expected.m[11] = -10;
    ExpectNear(view, expected, 0);
    // The view translation is -10 in z, so a point at z = 6 lands at -4, four units in front along
    // -Z.
    EXPECT_NEAR(Transform(view, {0, 0, 6, 1})[2], -4.0f, 0);
}
