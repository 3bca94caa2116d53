// The .mesh file format, read without the platform: a 32-bit vertex count, the 24-byte vertices,
// a 32-bit triangle count, three 32-bit indices a triangle; where a valid file keeps its vertex
// and index arrays, or what is wrong with it. Shared by the game's loader, the content checker and
// the mesh builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One vertex as the file and the GPU both lay it out.
struct Vertex {
    float x;
    float y;
    float z;
    std::uint32_t color; // a D3DCOLOR, 0xAARRGGBB: blue, green, red, alpha in the file
    float u;
    float v;
};
static_assert(sizeof(Vertex) == 24);

constexpr std::size_t kMeshTriangleSize = 3 * sizeof(std::uint32_t);

struct MeshFileLayout {
    std::uint32_t vertexCount = 0;
    std::uint32_t triangleCount = 0;
    std::size_t verticesOffset = 4;
    std::size_t indicesOffset = 0;
    std::string problem;           // empty when the bytes are a valid mesh
    std::size_t problemOffset = 0; // where the problem was found
};

// Checks the counts against the size and every index against the vertex count; reads nothing
// outside [data, data + size).
MeshFileLayout ReadMeshFileLayout(const std::byte* data, std::size_t size);
