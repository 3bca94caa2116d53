// The hit test is a strict square of half-width 1 in x and y around the target's centre; z plays
// no part. The first target is tested first and at most one fades per pass.
#include "gameplay/Targeting.h"

#include "gameplay/MovementControls.h"
#include "platform/Platform.h"
#include "scene/Scene.h"

namespace {
constexpr float kHitHalfWidth = 1.0f;
constexpr double kFadeStep = 0.1;

// Every comparison strict, so exactly 1 away, or a NaN, is a miss.
bool IsHit(const Vector3& target, const Vector3& crosshair) {
    return crosshair.x > target.x - kHitHalfWidth && target.x + kHitHalfWidth > crosshair.x &&
           crosshair.y > target.y - kHitHalfWidth && target.y + kHitHalfWidth > crosshair.y;
}

// Lowers the first value of the second uniform, shared with every holder of the material. The
// step is per pass and has no floor. A material without a second uniform has nothing to fade.
void Fade(Renderable& target) {
    if (target.material.uniformCount <= kFadedUniform) {
        return;
    }
    float& value = target.material.uniforms[kFadedUniform].values[0];
    value = static_cast<float>(static_cast<double>(value) - kFadeStep);
}
} // namespace

void ApplyTargeting() {
    if (!IsKeyHeld(VK_SPACE)) {
        return;
    }
    const Vector3& crosshair = sceneList[CrosshairEntry].position;
    if (IsHit(sceneList[FirstTargetEntry].position, crosshair)) {
        Fade(sceneList[FirstTargetEntry]);
    } else if (IsHit(sceneList[SecondTargetEntry].position, crosshair)) {
        Fade(sceneList[SecondTargetEntry]);
    }
}
