// Meshes: the 24-byte vertex shared by .mesh files and the GPU, and the loader that copies a
// file's vertices and triangle indices unchanged into a vertex and an index buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/MeshFile.h"
#include "platform/Platform.h"

struct Vertex {
    float x;
    float y;
    float z;
    D3DCOLOR color; // 0xAARRGGBB: blue, green, red, alpha in the file
    float u;
    float v;
};
static_assert(sizeof(Vertex) == 24);

// One loaded mesh. Owns its three objects until ReleaseMesh; copies share them and release nothing.
struct Mesh {
    std::uint32_t vertexCount;
    std::uint32_t triangleCount;
    IDirect3DVertexDeclaration9* vertexDeclaration;
    IDirect3DIndexBuffer9* indexBuffer;
    IDirect3DVertexBuffer9* vertexBuffer;
};
static_assert(std::is_trivially_copyable_v<Mesh>);

bool LoadMesh(Mesh& mesh, const char* path);
// Releases the mesh's buffers, then its declaration, unbinding it from the device first; forgets
// each. Safe on an empty or partly loaded mesh.
void ReleaseMesh(Mesh& mesh);
bool CreateMeshVertexBuffer(const std::byte* vertices, Mesh& mesh);
bool CreateMeshIndexBuffer(const std::byte* indices, Mesh& mesh);
