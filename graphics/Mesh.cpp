// Loads .mesh files: one read, one copy per buffer. The file layout is the GPU layout, so nothing
// is decoded vertex by vertex; a file that breaks its own counts creates no device object.
#include "graphics/Mesh.h"

#include <cstddef>
#include <cstring>

#include "graphics/ContentFile.h"
#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsErrors.h"

namespace {

// Each text names the Direct3D step that failed; the report carries no further detail.
constexpr char kCreationParametersFailed[] = "Direct3D failed to get the device's creation parameters";
constexpr char kCreateDeclarationFailed[] = "Direct3D failed to create a Direct3D9 vertex declaration";
constexpr char kSetDeclarationFailed[] = "Direct3D failed to set the vertex declaration";
constexpr char kCreateVertexBufferFailed[] = "Direct3D failed to create a vertex buffer";
constexpr char kLockVertexBufferFailed[] = "Direct3D failed to lock the vertex buffer";
constexpr char kUnlockVertexBufferFailed[] = "Direct3D failed to unlock the vertex buffer";
constexpr char kCreateIndexBufferFailed[] = "Direct3D failed to create an index buffer";
constexpr char kLockIndexBufferFailed[] = "Direct3D failed to lock the index buffer";
constexpr char kUnlockIndexBufferFailed[] = "Direct3D failed to unlock the index buffer";

// The declaration below reads the colour field as a D3DCOLOR, so the field must have that exact
// size.
static_assert(sizeof(D3DCOLOR) == sizeof(Vertex::color));
// The declaration's offsets are those of the file's vertex.
static_assert(offsetof(Vertex, x) == 0 && offsetof(Vertex, color) == 12 && offsetof(Vertex, u) == 16);
// Isolates the vertex-processing bits of the behaviour flags, so the test below matches only when
// software processing is the one mode the device was created with.
constexpr DWORD kVertexProcessingMask = 0xE0;

// One stream with position at 0, colour at 12 and texture coordinates at 16, matching Vertex byte
// for byte; D3DDECL_END terminates the list.
const D3DVERTEXELEMENT9 kVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// Write-only, and software-processed only on a device that does nothing but software processing.
bool ComputeBufferUsage(DWORD* usage) {
    // The device's creation flags are read again on each call; on failure `usage` is left
    // untouched and the caller stops.
    D3DDEVICE_CREATION_PARAMETERS parameters = {};
    if (FAILED(graphicsContext.device->GetCreationParameters(&parameters))) {
        ReportGraphicsError(kCreationParametersFailed);
        return false;
    }
    *usage = D3DUSAGE_WRITEONLY;
    // The device is created with hardware vertex processing, so this test fails there and the
    // usage stays write-only.
    if ((parameters.BehaviorFlags & kVertexProcessingMask) == D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
        *usage |= D3DUSAGE_SOFTWAREPROCESSING;
    }
    return true;
}

// Locks the whole buffer, copies `size` bytes in and unlocks; reports the step that failed.
template <typename Buffer>
bool FillBuffer(Buffer* buffer, const std::byte* source, std::size_t size, const char* lockFailed,
                const char* unlockFailed) {
    // Offsets 0 and 0 lock the whole buffer; only `size` bytes are then written into it.
    void* destination = nullptr;
    if (FAILED(buffer->Lock(0, 0, &destination, 0))) {
        ReportGraphicsError(lockFailed);
        return false;
    }
    // With a zero size, nothing is copied and `source` is never read.
    if (size != 0) {
        std::memcpy(destination, source, size);
    }
    // After a failed unlock the buffer stays in the mesh, so ReleaseMesh still frees it.
    if (FAILED(buffer->Unlock())) {
        ReportGraphicsError(unlockFailed);
        return false;
    }
    return true;
}

} // namespace

// Steps run in order: usage, then the declaration is created and bound, then the buffer is created
// and filled. On each failure, whatever was already created stays in the mesh for ReleaseMesh.
bool CreateMeshVertexBuffer(const std::byte* vertices, Mesh& mesh) {
    DWORD usage = 0;
    if (!ComputeBufferUsage(&usage)) {
        return false;
    }
    if (FAILED(graphicsContext.device->CreateVertexDeclaration(kVertexElements, &mesh.vertexDeclaration))) {
        mesh.vertexDeclaration = nullptr;
        ReportGraphicsError(kCreateDeclarationFailed);
        return false;
    }
    // Left bound: every mesh shares the one vertex layout, so frames never set a declaration.
    if (FAILED(graphicsContext.device->SetVertexDeclaration(mesh.vertexDeclaration))) {
        ReportGraphicsError(kSetDeclarationFailed);
        return false;
    }
    // 24 bytes per vertex, so 8 vertices make a 192-byte buffer. The layout check put these bytes
    // inside a file under 2 GiB, so the product fits in a UINT.
    UINT length = static_cast<UINT>(mesh.vertexCount * sizeof(Vertex));
    if (FAILED(graphicsContext.device->CreateVertexBuffer(length, usage, 0, D3DPOOL_DEFAULT, &mesh.vertexBuffer,
                                                          nullptr))) {
        mesh.vertexBuffer = nullptr;
        ReportGraphicsError(kCreateVertexBufferFailed);
        return false;
    }
    return FillBuffer(mesh.vertexBuffer, vertices, length, kLockVertexBufferFailed, kUnlockVertexBufferFailed);
}

bool CreateMeshIndexBuffer(const std::byte* indices, Mesh& mesh) {
    DWORD usage = 0;
    if (!ComputeBufferUsage(&usage)) {
        return false;
    }
    // 12 bytes per triangle, so 12 triangles make 144 bytes; D3DFMT_INDEX32 matches the file's
    // 32-bit indices.
    UINT length = static_cast<UINT>(mesh.triangleCount * kMeshTriangleSize);
    if (FAILED(graphicsContext.device->CreateIndexBuffer(length, usage, D3DFMT_INDEX32, D3DPOOL_DEFAULT,
                                                         &mesh.indexBuffer, nullptr))) {
        mesh.indexBuffer = nullptr;
        ReportGraphicsError(kCreateIndexBufferFailed);
        return false;
    }
    return FillBuffer(mesh.indexBuffer, indices, length, kLockIndexBufferFailed, kUnlockIndexBufferFailed);
}

// The file's bytes live only until this returns; both buffers are filled from them before that.
bool LoadMesh(Mesh& mesh, const char* path) {
    auto file = ReadContentFile("mesh", path);
    if (!file) {
        return false;
    }
    // Every offset used below comes from this check, which has already placed both arrays and
    // every index inside the file.
    MeshFileLayout layout = ReadMeshFileLayout(file->data(), file->size());
    if (!layout.problem.empty()) {
        ReportContentFileProblem("mesh", path, layout.problem);
        return false;
    }
    // The counts must be set before the buffers are built, because both lengths are computed from
    // them.
    mesh.vertexCount = layout.vertexCount;
    mesh.triangleCount = layout.triangleCount;
    // Both buffers are attempted even if the first fails, and the result is combined only
    // afterwards.
    bool vertices = CreateMeshVertexBuffer(file->data() + layout.verticesOffset, mesh);
    bool indices = CreateMeshIndexBuffer(file->data() + layout.indicesOffset, mesh);
    return vertices && indices;
}

// The buffers go first; the declaration is unbound before its release, so the device never holds a
// released one.
void ReleaseMesh(Mesh& mesh) {
    ReleaseObject(mesh.vertexBuffer);
    ReleaseObject(mesh.indexBuffer);
    if (mesh.vertexDeclaration != nullptr) {
        // Never leave a released declaration bound to the device.
        graphicsContext.device->SetVertexDeclaration(nullptr);
        ReleaseObject(mesh.vertexDeclaration);
    }
}
