// Constant speeds per held key, scaled by the frame time; nothing moves along z.
#include "gameplay/MovementControls.h"

#include <cstdint>

#include "application/FrameClock.h"
#include "platform/Platform.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace {
// Units per second: arrows move the floor along x and y, A and D move the camera group along x,
// and S and W move it along y.
constexpr float kFloorSpeed = 2.2f;
constexpr float kSidewaysSpeed = 2.0f;
constexpr float kVerticalSpeed = 1.0f;
constexpr int kKeyA = 0x41;
constexpr int kKeyD = 0x44;
constexpr int kKeyS = 0x53;
constexpr int kKeyW = 0x57;

void Move(Vector3& position, float dx, float dy) {
    position.x += dx;
    position.y += dy;
}
} // namespace

bool IsKeyHeld(int virtualKey) { return static_cast<std::uint16_t>(GetAsyncKeyState(virtualKey)) > 1; }

void ApplyMovementControls() {
    float vx = 0.0f;
    float vy = 0.0f;
    // Left sets the velocity and right adds to it, so holding both cancels to 0; up and down pair
    // the same way.
    if (IsKeyHeld(VK_LEFT)) {
        vx = -kFloorSpeed;
    }
    if (IsKeyHeld(VK_RIGHT)) {
        vx += kFloorSpeed;
    }
    if (IsKeyHeld(VK_UP)) {
        vy = kFloorSpeed;
    }
    if (IsKeyHeld(VK_DOWN)) {
        vy += -kFloorSpeed;
    }
    // The speed scales by the frame time: at 0.016 s a held arrow moves the floor 2.2 * 0.016 =
    // 0.0352.
    float t = frameClock.SecondsElapsedThisFrame();
    Move(sceneList[FloorEntry].position, vx * t, vy * t);

    float cx = 0.0f;
    float cy = 0.0f;
    if (IsKeyHeld(kKeyA)) {
        cx = -kSidewaysSpeed;
    }
    if (IsKeyHeld(kKeyD)) {
        cx += kSidewaysSpeed;
    }
    if (IsKeyHeld(kKeyS)) {
        cy = -kVerticalSpeed;
    }
    if (IsKeyHeld(kKeyW)) {
        cy += kVerticalSpeed;
    }
    // This gives the same value as the first read, because nothing between the two reads advances
    // the clock.
    t = frameClock.SecondsElapsedThisFrame();
    // The offset is computed once so the camera, crosshair and gun shift by identical amounts;
    // with W held for 0.5 s, each rises by 0.5.
    float dx = cx * t;
    float dy = cy * t;
    Move(GetCamera().position, dx, dy);
    Move(sceneList[CrosshairEntry].position, dx, dy);
    Move(sceneList[GunEntry].position, dx, dy);
}
