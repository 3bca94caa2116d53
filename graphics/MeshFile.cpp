// Counts first, in 64-bit arithmetic so no count can wrap the size check; then every index.
#include "graphics/MeshFile.h"

#include "graphics/ContentBytes.h"

namespace {

// Each text completes the sentence "The mesh file PATH …" in the shared report wording.
constexpr char kNoVertexCount[] = "ends before its vertex count";
constexpr char kShortForVertices[] = "ends inside its vertices";
constexpr char kShortForTriangles[] = "ends inside its triangles";
constexpr char kIndexOutOfRange[] = "has a triangle index that is not below its vertex count";

} // namespace

// For 3 vertices, the triangle count sits at 4 + 3 * 24 = 76, so the file needs at least 80 bytes;
// with 1 triangle, the indices start at 80 and end at 92.
MeshFileLayout ReadMeshFileLayout(const std::byte* data, std::size_t size) {
    MeshFileLayout layout;
    if (size < 4) {
        return RecordProblem(layout, kNoVertexCount, size);
    }
    layout.vertexCount = ReadUint32(data, 0);
    // The count is widened to 64 bits, so even 2^32 - 1 vertices times 24 bytes cannot wrap the
    // size comparison.
    std::uint64_t triangleCountOffset = 4 + std::uint64_t{layout.vertexCount} * sizeof(Vertex);
    if (size < triangleCountOffset + 4) {
        return RecordProblem(layout, kShortForVertices, size);
    }
    layout.triangleCount = ReadUint32(data, triangleCountOffset);
    // The size check above put this offset at or below `size`, so narrowing it back to size_t
    // loses nothing.
    layout.indicesOffset = static_cast<std::size_t>(triangleCountOffset + 4);
    std::uint64_t end = layout.indicesOffset + std::uint64_t{layout.triangleCount} * kMeshTriangleSize;
    if (size < end) {
        return RecordProblem(layout, kShortForTriangles, size);
    }
    std::size_t indexCount = std::size_t{layout.triangleCount} * 3;
    for (std::size_t i = 0; i < indexCount; ++i) {
        // Every index lies before `end`, which was already checked against `size`.
        std::size_t offset = layout.indicesOffset + i * 4;
        // This problem records the bad index's own offset; the count problems above record the
        // file size instead.
        if (ReadUint32(data, offset) >= layout.vertexCount) {
            return RecordProblem(layout, kIndexOutOfRange, offset);
        }
    }
    return layout;
}
