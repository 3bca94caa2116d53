// The .mesh file format, read without the platform: where a valid file keeps its vertex and index
// arrays, or what is wrong with it. Shared by the game's loader and the content checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kMeshVertexSize = 24;
constexpr std::size_t kMeshTriangleSize = 12;

struct MeshFileLayout {
    std::uint32_t vertexCount = 0;
    std::uint32_t triangleCount = 0;
    std::size_t verticesOffset = 4;
    std::size_t indicesOffset = 0;
    std::string problem;          // empty when the bytes are a valid mesh
    std::size_t problemOffset = 0; // where the problem was found
};

// Checks the counts against the size and every index against the vertex count; reads nothing
// outside [data, data + size).
MeshFileLayout ReadMeshFileLayout(const std::byte* data, std::size_t size);
