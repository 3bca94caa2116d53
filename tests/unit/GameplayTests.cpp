// Movement and targeting on the start-up scene, with the stand-in's keys and counter.
#include <cmath>
#include <limits>

#include "GameTest.h"
#include "application/FrameClock.h"
#include "application/MainWindow.h"
#include "gameplay/MovementControls.h"
#include "gameplay/Targeting.h"
#include "graphics/GraphicsContext.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace {
constexpr LONGLONG kFrequency = 1'000'000;
// Only the top bit of the 16-bit key state; the low-bit test below shows that a state of 1 counts
// as not held while a state of 2 does.
constexpr SHORT kDown = static_cast<SHORT>(0x8000);
constexpr int kKeyA = 'A';
constexpr int kKeyD = 'D';
constexpr int kKeyS = 'S';
constexpr int kKeyW = 'W';
} // namespace

class GameplayTest : public GameTest {
protected:
    // Starts on the real content with start-up done, then sets the frequency and takes a first
    // frame, so the first Pass measures its elapsed time from here rather than from start-up.
    void SetUp() override {
        GameTest::SetUp();
        StartOnGameContent();
        standin::SetPerformanceFrequency(kFrequency);
        frameClock.OnNewFrame();
    }
    // One pass of the loop's gameplay steps after `seconds` have gone by.
    void Pass(double seconds) {
        // The cast truncates toward zero; every duration these tests use is a whole number of
        // counts, so 0.001 becomes 1000 and 6.5 becomes 6500000.
        standin::AdvancePerformanceCounter(static_cast<LONGLONG>(seconds * kFrequency));
        // The clock takes the new frame first so movement reads this pass's elapsed time.
        // Targeting then runs after movement, so it tests the crosshair where this pass has just
        // put it.
        frameClock.OnNewFrame();
        ApplyMovementControls();
        ApplyTargeting();
    }
    static Vector3 Position(SceneEntry entry) { return sceneList[entry].position; }
    static float Opacity(SceneEntry entry) { return sceneList[entry].material.uniforms[1].values[0]; }
};

// Half a second passes with no key down, then the keys are down for a pass of zero seconds.
// Movement scales with elapsed time, so neither pass moves anything.
TEST_F(GameplayTest, NothingMovesWithoutKeysOrWithoutTime) {
    Pass(0.5);
    standin::SetKeyState(VK_RIGHT, kDown);
    standin::SetKeyState(kKeyD, kDown);
    Pass(0.0);
    EXPECT_EQ(Position(FloorEntry).x, 0.0f);
    EXPECT_EQ(GetCamera().position.x, 0.0f);
    EXPECT_EQ(Position(CrosshairEntry).x, 0.0f);
}

// The right arrow moves only the floor, at 2.2 units per second along x; a y of -2 and the second
// target's x of -4.5 are their start-up places.
TEST_F(GameplayTest, OneSecondOfRightMovesTheFloorAloneBy2Point2) {
    standin::SetKeyState(VK_RIGHT, kDown);
    Pass(1.0);
    EXPECT_EQ(Position(FloorEntry).x, 2.2f);
    EXPECT_EQ(Position(FloorEntry).y, -2.0f);
    EXPECT_EQ(Position(FloorEntry).z, 0.0f);
    EXPECT_EQ(GetCamera().position.x, 0.0f);
    EXPECT_EQ(Position(SecondTargetEntry).x, -4.5f);
}

// One case per view key; dx and dy are also the expected displacement, since each case holds its
// key for exactly one second.
struct ViewKey {
    const char* name;
    int key;
    float dx, dy; // world units per second
};
void PrintTo(const ViewKey& viewKey, std::ostream* out) { *out << viewKey.name; }

class ViewKeyTest : public GameplayTest, public ::testing::WithParamInterface<ViewKey> {};

TEST_P(ViewKeyTest, MovesCameraCrosshairAndGunTogether) {
    const ViewKey& view = GetParam();
    standin::SetKeyState(view.key, kDown);
    // Four quarter-second passes make one second. Checking after each pass shows that the
    // crosshair and the gun follow the camera on every pass, not only by the end.
    for (int pass = 0; pass < 4; ++pass) {
        Pass(0.25);
        // The crosshair and the gun keep their place in the view: the offsets they start with.
        const Vector3 camera = GetCamera().position;
        EXPECT_EQ(Position(CrosshairEntry).x - camera.x, 0.0f) << "pass " << pass;
        EXPECT_EQ(Position(CrosshairEntry).y - camera.y, 0.0f) << "pass " << pass;
        EXPECT_EQ(Position(GunEntry).x - camera.x, 0.0f) << "pass " << pass;
        EXPECT_FLOAT_EQ(Position(GunEntry).y - camera.y, -2.2f) << "pass " << pass;
    }
    // One second held: each at its start-up place moved by the key's velocity, nothing along z.
    EXPECT_FLOAT_EQ(GetCamera().position.x, view.dx);
    EXPECT_FLOAT_EQ(GetCamera().position.y, view.dy);
    EXPECT_EQ(GetCamera().position.z, 10.0f);
    EXPECT_FLOAT_EQ(Position(CrosshairEntry).x, view.dx);
    EXPECT_FLOAT_EQ(Position(CrosshairEntry).y, view.dy);
    EXPECT_EQ(Position(CrosshairEntry).z, 6.0f);
    EXPECT_FLOAT_EQ(Position(GunEntry).x, view.dx);
    EXPECT_FLOAT_EQ(Position(GunEntry).y, -2.2f + view.dy);
    EXPECT_EQ(Position(GunEntry).z, 0.0f);
    // The rest of the scene stays where it is.
    EXPECT_EQ(Position(FloorEntry).x, 0.0f);
    EXPECT_EQ(Position(FloorEntry).y, -2.0f);
    EXPECT_EQ(Position(FirstTargetEntry).x, 0.0f);
    EXPECT_EQ(Position(FirstTargetEntry).y, 0.0f);
}

// The horizontal keys move the view at 2 units per second and the vertical ones at 1. The name
// generator uses each case's name field, so each name must be a valid and unique test name.
INSTANTIATE_TEST_SUITE_P(EachViewKey, ViewKeyTest,
                         ::testing::Values(ViewKey{"WSlidesTheViewUp", kKeyW, 0, 1},
                                           ViewKey{"ASlidesTheViewLeft", kKeyA, -2, 0},
                                           ViewKey{"SSlidesTheViewDown", kKeyS, 0, -1},
                                           ViewKey{"DSlidesTheViewRight", kKeyD, 2, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GameplayTest, KeysMoveAtTheirOwnSpeedsAndOppositeKeysCancel) {
    struct Case {
        std::vector<int> keys;
        float floorX, floorY, cameraX, cameraY;
    };
    const Case cases[] = {
        {{VK_LEFT}, -2.2f, 0, 0, 0},
        {{VK_UP}, 0, 2.2f, 0, 0},
        {{VK_DOWN}, 0, -2.2f, 0, 0},
        {{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}, 0, 0, 0, 0},
        {{VK_RIGHT, VK_UP}, 2.2f, 2.2f, 0, 0},
        {{kKeyA}, 0, 0, -2, 0},
        {{kKeyW}, 0, 0, 0, 1},
        {{kKeyS}, 0, 0, 0, -1},
        {{kKeyA, kKeyD, kKeyW, kKeyS}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Positions and all eight keys are reset before every case, so no case starts where the
        // previous one left off or with a key still down from it.
        sceneList[FloorEntry].position = {0, 0, 0};
        GetCamera().position = {0, 0, 10};
        for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, kKeyA, kKeyD, kKeyW, kKeyS}) {
            standin::SetKeyState(key, 0);
        }
        for (int key : c.keys) {
            standin::SetKeyState(key, kDown);
        }
        // Each axis is handled on its own. With right and up held, the floor reaches (2.2, 2.2),
        // which is not scaled back to a speed of 2.2, and opposite keys cancel to zero.
        Pass(1.0);
        EXPECT_EQ(Position(FloorEntry).x, c.floorX) << "first key " << c.keys[0];
        EXPECT_EQ(Position(FloorEntry).y, c.floorY) << "first key " << c.keys[0];
        EXPECT_EQ(GetCamera().position.x, c.cameraX) << "first key " << c.keys[0];
        EXPECT_EQ(GetCamera().position.y, c.cameraY) << "first key " << c.keys[0];
    }
}

// 6.5 seconds at A's 2 units per second gives -13: a long pass is not capped, and the whole
// elapsed time is applied at once.
TEST_F(GameplayTest, APassThatBlockedMovesByTheWholeElapsedTime) {
    standin::SetKeyState(kKeyA, kDown);
    Pass(6.5);
    EXPECT_EQ(GetCamera().position.x, -13.0f);
}

// A state of 1 sets only the low bit, so neither the arrow nor space acts: the floor stays put and
// the first target keeps opacity 1. A state of 2 then counts as held.
TEST_F(GameplayTest, OnlyTheDownBitsCountNotThePressedSinceLastQueryBit) {
    standin::SetKeyState(VK_RIGHT, 1);
    standin::SetKeyState(VK_SPACE, 1);
    Pass(1.0);
    EXPECT_EQ(Position(FloorEntry).x, 0.0f);
    EXPECT_EQ(Opacity(FirstTargetEntry), 1.0f);
    standin::SetKeyState(VK_RIGHT, 2);
    EXPECT_TRUE(IsKeyHeld(VK_RIGHT));
    EXPECT_TRUE(IsKeyHeld(VK_RIGHT)); // any bit above the lowest
}

// Each pass with space down lowers the first target's opacity by 0.1, whatever the elapsed time.
// The second target, which is not under the crosshair, stays at 1.
TEST_F(GameplayTest, SpaceAtStartUpFadesTheFirstTargetEachPassAndNotTheSecond) {
    standin::SetKeyState(VK_SPACE, kDown);
    Pass(0.01);
    EXPECT_FLOAT_EQ(Opacity(FirstTargetEntry), 0.9f);
    Pass(0.01);
    EXPECT_FLOAT_EQ(Opacity(FirstTargetEntry), 0.8f);
    EXPECT_EQ(Opacity(SecondTargetEntry), 1.0f);
    // The lowered value also reads back through sceneMaterials[MetalTransparentMaterial].
    EXPECT_FLOAT_EQ(sceneMaterials[MetalTransparentMaterial].uniforms[1].values[0], 0.8f);
    standin::SetKeyState(VK_SPACE, 0);
    Pass(0.01);
    EXPECT_FLOAT_EQ(Opacity(FirstTargetEntry), 0.8f);
}

// At 0.1 per pass, ten passes take 1 to the exact float pinned below, a tiny negative remainder
// rather than zero. Opacity is not clamped, so an eleventh pass takes it to about -0.1.
TEST_F(GameplayTest, TenPassesFromOneLeaveTheDoublePrecisionRemainderAndGoOnBelowZero) {
    standin::SetKeyState(VK_SPACE, kDown);
    for (int pass = 0; pass < 10; ++pass) {
        Pass(0.001);
    }
    EXPECT_EQ(Opacity(FirstTargetEntry), -7.301569e-08f);
    Pass(0.001);
    EXPECT_LT(Opacity(FirstTargetEntry), -0.09f);
}

// The crosshair is placed by hand and ApplyTargeting is called alone, with opacity reset to 1 for
// each case; a hit shows as opacity below 1. Only x and y strictly inside (-1, 1) hit, so edges
// miss, and a NaN coordinate misses too.
TEST_F(GameplayTest, TheHitSquareIsStrict) {
    standin::SetKeyState(VK_SPACE, kDown);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{0, 0, true},   {0.999f, 0.999f, true}, {1, 0, false},   {-1, 0, false},        {0, 1, false},
                          {0, -1, false}, {nan, 0, false},        {0, nan, false}, {-0.999f, -0.5f, true}};
    for (const Case& c : cases) {
        sceneList[FirstTargetEntry].material.uniforms[1].values[0] = 1.0f;
        sceneList[CrosshairEntry].position = {c.x, c.y, 6};
        ApplyTargeting();
        EXPECT_EQ(Opacity(FirstTargetEntry) < 1.0f, c.hit) << c.x << ", " << c.y;
    }
}

TEST_F(GameplayTest, MovingTheCrosshairWithAReachesTheSecondTargetBetweenItsEdges) {
    standin::SetKeyState(kKeyA, kDown);
    standin::SetKeyState(VK_SPACE, kDown);
    Pass(0.25); // x = -0.5: still over the first target
    EXPECT_LT(Opacity(FirstTargetEntry), 1.0f);
    float firstAfterLeaving = Opacity(FirstTargetEntry);
    Pass(0.75); // x = -2: between the targets
    EXPECT_EQ(Opacity(FirstTargetEntry), firstAfterLeaving);
    EXPECT_EQ(Opacity(SecondTargetEntry), 1.0f);
    Pass(0.875); // x = -3.75: over the second target
    EXPECT_LT(Opacity(SecondTargetEntry), 1.0f);
    Pass(1.0); // x = -5.75: past it
    float secondAfterLeaving = Opacity(SecondTargetEntry);
    Pass(0.01);
    EXPECT_EQ(Opacity(SecondTargetEntry), secondAfterLeaving);
}

TEST_F(GameplayTest, ATargetWithFewerThanTwoUniformsIsLeftAlone) {
    // With a count of 1, targeting leaves the first target alone, even though its second uniform
    // is still in the array and keeps its value of 1.
    sceneList[FirstTargetEntry].material.uniformCount = 1;
    standin::SetKeyState(VK_SPACE, kDown);
    Pass(0.01);
    EXPECT_EQ(sceneList[FirstTargetEntry].material.uniforms[1].values[0], 1.0f);
    EXPECT_EQ(Opacity(SecondTargetEntry), 1.0f);
}
