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

// The vertex formats carry no normals, so a fixed light from the upper left front is baked into
// the vertex colours: shaded shapes without lighting in the shaders. `normal` points outwards in
// the mesh's own space; alpha is kept.
inline std::uint32_t Lit(std::uint32_t color, Vec3 normal) {
    const Vec3 light = Normalize({-0.35f, 0.8f, 0.5f});
    float brightness = 0.4f + 0.6f * std::fmax(0.0f, Dot(Normalize(normal), light));
    std::uint32_t result = color & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        result |= static_cast<std::uint32_t>(static_cast<float>((color >> shift) & 0xFF) * brightness + 0.5f) << shift;
    }
    return result;
}
