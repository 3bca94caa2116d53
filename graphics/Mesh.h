// Meshes: the loader that copies a .mesh file's vertices (the Vertex of the file format, which
// the GPU reads as it is) and triangle indices unchanged into a vertex and an index buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/MeshFile.h"
#include "platform/Platform.h"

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
