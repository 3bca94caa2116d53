// Mesh sources: shapes made of simple parametric parts and models from OBJ files, written as
// .mesh files (vertex count, 24-byte vertices, triangle count, 32-bit indices). Front faces wind
// clockwise as seen from outside, so culling counter-clockwise triangles on screen hides only back
// faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/MeshFile.h"

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
};

// One part per line, "KIND key values...":
//   sphere   center X Y Z radius R segments N rings N color C
//   box      center X Y Z size W H D color C uv U V
//   cylinder center X Y Z radius R length L segments N color C uv U V   (along z)
//   cone     center X Y Z radius R length L segments N color C          (along z, tip at -z)
//   plane    center X Y Z size W D color C uv U V                       (facing +y)
//   quad     center X Y Z size W H color C                              (facing +z, the camera)
//   torus    center X Y Z radius R tube T segments N sides N color C uv U V   (around z)
//   model    file F.obj object NAME scale S rotate X Y Z offset X Y Z color C
// Keys may be left out for their defaults. `#` starts a comment.
//
// A model is a Wavefront OBJ file beside the source (or in a folder below it; see ObjImporter.h
// for what is converted): all its objects and groups, or the one named by `object`; `scale` is one
// factor or three (x, y, z), `rotate` degrees about x, then y, then z, `offset` where its origin
// goes; `color` tints it. Its light is baked in like the other parts'.
using ReadModelFile = std::function<std::string(const std::string& file)>;
// Reads a model's file from the folder of the source at `sourcePath`.
ReadModelFile ModelFilesBeside(const std::string& sourcePath);

MeshData BuildMeshData(std::string_view source, const std::string& sourceName, const ReadModelFile& readModel);
inline MeshData BuildMeshData(std::string_view source, const std::string& sourceName) {
    return BuildMeshData(source, sourceName, ModelFilesBeside(sourceName));
}
std::vector<std::byte> MeshFileBytes(const MeshData& mesh);
