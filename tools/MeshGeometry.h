// Vectors for the mesh builders, and the fixed light they bake into vertex colours.
#pragma once

#include <cmath>
#include <cstdint>

struct Vec3 {
    float x, y, z;
};

inline Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 Subtract(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Normalize(Vec3 a) {
    float length = std::sqrt(Dot(a, a));
    return length > 0 ? Vec3{a.x / length, a.y / length, a.z / length} : Vec3{0, 1, 0};
}

// `color` with its red, green and blue each scaled by a factor (x, y and z), rounded; alpha kept.
inline std::uint32_t ScaledChannels(std::uint32_t color, Vec3 factors) {
    const float byShift[3] = {factors.z, factors.y, factors.x}; // blue, green, red from the low byte up
    std::uint32_t result = color & 0xFF000000;
    for (int c = 0; c < 3; ++c) {
        result |= static_cast<std::uint32_t>(static_cast<float>((color >> (8 * c)) & 0xFF) * byShift[c] + 0.5f)
                  << (8 * c);
    }
    return result;
}

// The vertex formats carry no normals, so a fixed light from the upper left front is baked into
// the vertex colours: shaded shapes without lighting in the shaders. `normal` points outwards in
// the mesh's own space; alpha is kept.
inline std::uint32_t Lit(std::uint32_t color, Vec3 normal) {
    const Vec3 light = Normalize({-0.35f, 0.8f, 0.5f});
    const float brightness = 0.4f + 0.6f * std::fmax(0.0f, Dot(Normalize(normal), light));
    return ScaledChannels(color, {brightness, brightness, brightness});
}
