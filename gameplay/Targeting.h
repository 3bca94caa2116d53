// While Space is held, the target sphere under the crosshair fades by 0.1 each pass.
#pragma once

#include <cstdint>

// The uniform of a target's material whose first value fading lowers: the second.
constexpr std::uint8_t kFadedUniform = 1;

void ApplyTargeting();
