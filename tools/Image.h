// A picture in memory for the texture and icon builders: rows top first, pixels 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

inline std::uint32_t Channel(std::uint32_t color, int shift) { return (color >> shift) & 0xFF; }

// Mixes two colours channel by channel, `t` from 0 (a) to 1 (b).
inline std::uint32_t MixColors(std::uint32_t a, std::uint32_t b, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float value = static_cast<float>(Channel(a, shift)) * (1 - t) + static_cast<float>(Channel(b, shift)) * t;
        result |= static_cast<std::uint32_t>(value + 0.5f) << shift;
    }
    return result;
}
