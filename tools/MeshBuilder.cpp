// Generates each part's vertices and triangles; every index is checked below the vertex count
// before the file is written.
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "MeshGeometry.h"
#include "ObjImporter.h"
#include "OutputFile.h"
#include "SourceText.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Far more than any of the game's meshes needs; a source asking for more is a mistake.
constexpr std::size_t kMostVertices = std::size_t{1} << 20;

struct Part {
    std::string kind;
    std::map<std::string, std::vector<float>> values;
    std::map<std::string, std::string> names; // file and object, for a model
    std::uint32_t color = 0xFFFFFFFF;

    float Get(const std::string& key, std::size_t index, float fallback) const {
        auto found = values.find(key);
        return found == values.end() || index >= found->second.size() ? fallback : found->second[index];
    }
    Vec3 Center() const { return {Get("center", 0, 0), Get("center", 1, 0), Get("center", 2, 0)}; }
    int Count(const std::string& key, int fallback) const {
        return static_cast<int>(Get(key, 0, static_cast<float>(fallback)));
    }
};

class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t Vertex(Vec3 p, std::uint32_t color, float u, float v, Vec3 normal) {
        color = Lit(color, normal);
        mesh_.vertices.push_back({p.x, p.y, p.z, color, u, v});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    // Clockwise as seen from the side the face looks at.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A quad whose corners a, b, c, d run clockwise as seen from its front.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A grid of (columns + 1) x (rows + 1) vertices from `at(s, t)`, s and t in [0, 1]; the
    // triangles face the side from which increasing s runs to the right and increasing t runs up.
    template <typename Surface>
    void Grid(int columns, int rows, std::uint32_t color, float uScale, float vScale, Surface at) {
        std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                float s = static_cast<float>(i) / static_cast<float>(columns);
                float t = static_cast<float>(j) / static_cast<float>(rows);
                Vertex(at(s, t), color, s * uScale, (1 - t) * vScale, OutwardNormal(at, s, t));
            }
        }
        auto index = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (columns + 1) + i); };
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                // lower-left, upper-left, upper-right, lower-right: clockwise from the front
                Quad(index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j));
            }
        }
    }

private:
    // Outward is ds x dt for a grid that faces the side where s runs right and t up. Sampled a
    // little inside the edges, where a pole would make a derivative vanish.
    template <typename Surface>
    static Vec3 OutwardNormal(Surface at, float s, float t) {
        constexpr float e = 1e-3f;
        float sc = std::fmin(std::fmax(s, e), 1 - e);
        float tc = std::fmin(std::fmax(t, e), 1 - e);
        Vec3 ds = Subtract(at(sc + e, tc), at(sc - e, tc));
        Vec3 dt = Subtract(at(sc, tc + e), at(sc, tc - e));
        return Cross(ds, dt);
    }

    MeshData& mesh_;
};

void AddSphere(Builder& builder, const Part& part) {
    Vec3 c = part.Center();
    float r = part.Get("radius", 0, 1);
    // s runs around the sphere from -z towards -x; t from the south pole to the north pole. Seen
    // from outside, s runs right and t up, so the grid faces outwards.
    builder.Grid(part.Count("segments", 32), part.Count("rings", 16), part.color, part.Get("uv", 0, 1),
                 part.Get("uv", 1, 1), [&](float s, float t) {
                     float longitude = 2 * kPi * s;
                     float latitude = kPi * (t - 0.5f);
                     return Add(c, {-r * std::cos(latitude) * std::sin(longitude), r * std::sin(latitude),
                                    -r * std::cos(latitude) * std::cos(longitude)});
                 });
}

void AddTorus(Builder& builder, const Part& part) {
    Vec3 c = part.Center();
    float radius = part.Get("radius", 0, 1);
    float tube = part.Get("tube", 0, 0.25f);
    builder.Grid(part.Count("segments", 48), part.Count("sides", 16), part.color, part.Get("uv", 0, 4),
                 part.Get("uv", 1, 1), [&](float s, float t) {
                     float around = 2 * kPi * s;
                     float side = 2 * kPi * t;
                     float ring = radius + tube * std::cos(side);
                     // s counter-clockwise around +z seen from +z, t over the outside of the tube towards +z
                     return Add(c, {ring * std::cos(around), ring * std::sin(around), tube * std::sin(side)});
                 });
}

// A flat face: `origin` at its lower-left corner, `right` and `up` as seen from its front.
void AddFace(Builder& builder, Vec3 origin, Vec3 right, Vec3 up, std::uint32_t color, float u, float v) {
    builder.Grid(1, 1, color, u, v, [&](float s, float t) {
        return Vec3{origin.x + right.x * s + up.x * t, origin.y + right.y * s + up.y * t,
                    origin.z + right.z * s + up.z * t};
    });
}

void AddBox(Builder& builder, const Part& part) {
    Vec3 c = part.Center();
    float w = part.Get("size", 0, 1) / 2;
    float h = part.Get("size", 1, 1) / 2;
    float d = part.Get("size", 2, 1) / 2;
    float u = part.Get("uv", 0, 1);
    float v = part.Get("uv", 1, 1);
    auto at = [&](float x, float y, float z) { return Vec3{c.x + x, c.y + y, c.z + z}; };
    AddFace(builder, at(-w, -h, d), {2 * w, 0, 0}, {0, 2 * h, 0}, part.color, u, v);  // front, +z
    AddFace(builder, at(w, -h, -d), {-2 * w, 0, 0}, {0, 2 * h, 0}, part.color, u, v); // back, -z
    AddFace(builder, at(w, -h, d), {0, 0, -2 * d}, {0, 2 * h, 0}, part.color, u, v);  // right, +x
    AddFace(builder, at(-w, -h, -d), {0, 0, 2 * d}, {0, 2 * h, 0}, part.color, u, v); // left, -x
    AddFace(builder, at(-w, h, d), {2 * w, 0, 0}, {0, 0, -2 * d}, part.color, u, v);  // top, +y
    AddFace(builder, at(-w, -h, -d), {2 * w, 0, 0}, {0, 0, 2 * d}, part.color, u, v); // bottom, -y
}

void AddPlane(Builder& builder, const Part& part) {
    Vec3 c = part.Center();
    float w = part.Get("size", 0, 1);
    float d = part.Get("size", 1, 1);
    AddFace(builder, {c.x - w / 2, c.y, c.z + d / 2}, {w, 0, 0}, {0, 0, -d}, part.color, part.Get("uv", 0, 1),
            part.Get("uv", 1, 1));
}

void AddQuad(Builder& builder, const Part& part) {
    Vec3 c = part.Center();
    float w = part.Get("size", 0, 1);
    float h = part.Get("size", 1, 1);
    AddFace(builder, {c.x - w / 2, c.y - h / 2, c.z}, {w, 0, 0}, {0, h, 0}, part.color, 1, 1);
}

// Along z, from z - length/2 to z + length/2, with both ends closed; a cone ends in a tip at -z.
void AddCylinder(Builder& builder, const Part& part, bool cone) {
    Vec3 c = part.Center();
    float r = part.Get("radius", 0, 0.5f);
    float half = part.Get("length", 0, 1) / 2;
    int segments = part.Count("segments", 24);
    builder.Grid(segments, 1, part.color, part.Get("uv", 0, 1), part.Get("uv", 1, 1), [&](float s, float t) {
        // Seen from outside, s runs right (counter-clockwise seen from +z) and t runs towards +z.
        float angle = 2 * kPi * s;
        float radius = cone ? r * t : r;
        return Add(c, {radius * std::cos(angle), radius * std::sin(angle), -half + 2 * half * t});
    });
    for (int end = cone ? 1 : 0; end < 2; ++end) {
        float z = end == 0 ? -half : half;
        Vec3 normal = {0, 0, end == 0 ? -1.0f : 1.0f};
        std::uint32_t middle = builder.Vertex(Add(c, {0, 0, z}), part.color, 0.5f, 0.5f, normal);
        for (int i = 0; i <= segments; ++i) {
            float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            std::uint32_t rim = builder.Vertex(Add(c, {r * std::cos(angle), r * std::sin(angle), z}), part.color,
                                               0.5f + 0.5f * std::cos(angle), 0.5f - 0.5f * std::sin(angle), normal);
            if (i == 0) {
                continue;
            }
            // The rim runs counter-clockwise seen from +z: the +z end faces +z, the -z end faces -z.
            if (end == 1) {
                builder.Triangle(middle, rim, rim - 1);
            } else {
                builder.Triangle(middle, rim - 1, rim);
            }
        }
    }
}

// A model from an OBJ file beside the mesh source (or in a folder below it), placed as the line says.
void AddModel(MeshData& mesh, const Part& part, const SourceLine& line, const std::string& sourceName,
              const ReadModelFile& readModel) {
    auto found = part.names.find("file");
    if (found == part.names.end()) {
        throw ContentError(sourceName, line.number, "a model needs a file");
    }
    const std::filesystem::path file(found->second);
    bool outside = file.has_root_name() || file.has_root_directory();
    for (const std::filesystem::path& step : file) {
        outside = outside || step == "..";
    }
    if (outside) {
        throw ContentError(sourceName, line.number,
                           "the model file '" + found->second + "' must lie beside the mesh source or below it");
    }
    if (part.values.contains("scale") && part.values.at("scale").size() == 2) {
        throw ContentError(sourceName, line.number, "scale takes one factor or three");
    }
    if (LowercaseExtension(found->second) != ".obj") {
        throw ContentError(sourceName, line.number, "the model file '" + found->second + "' is not a .obj file");
    }
    ModelPlacement placement;
    const float scale = part.Get("scale", 0, 1);
    placement.scale = {scale, part.Get("scale", 1, scale), part.Get("scale", 2, scale)};
    if (placement.scale.x == 0 || placement.scale.y == 0 || placement.scale.z == 0) {
        throw ContentError(sourceName, line.number, "a scale of 0 flattens the model");
    }
    placement.rotationDegrees = {part.Get("rotate", 0, 0), part.Get("rotate", 1, 0), part.Get("rotate", 2, 0)};
    placement.offset = {part.Get("offset", 0, 0), part.Get("offset", 1, 0), part.Get("offset", 2, 0)};
    placement.color = part.color;
    std::string text;
    try {
        text = readModel(found->second);
    } catch (const ContentError& error) {
        throw ContentError(sourceName, line.number, std::string("cannot read the model: ") + error.what());
    }
    const ObjModel model = ReadObjModel(text, found->second);
    auto object = part.names.find("object");
    const std::string wanted = object == part.names.end() ? "" : object->second;
    if (!wanted.empty() && std::find(model.objects.begin(), model.objects.end(), wanted) == model.objects.end()) {
        std::string names;
        for (const std::string& name : model.objects) {
            names += (names.empty() ? "'" : ", '") + name + "'";
        }
        throw ContentError(sourceName, line.number,
                           "'" + found->second + "' has no object or group named '" + wanted + "' (it has " +
                               (names.empty() ? "none" : names) + ")");
    }
    if (AddObjModel(model, wanted, placement, mesh) == 0) {
        throw ContentError(sourceName, line.number, "the model '" + found->second + "' has no faces to draw");
    }
}

Part ParsePart(const SourceLine& line, const std::string& sourceName) {
    static const std::map<std::string, std::size_t> kValueCounts = {
        {"center", 3}, {"radius", 1}, {"segments", 1}, {"rings", 1}, {"size", 3},   {"uv", 2},
        {"length", 1}, {"tube", 1},   {"sides", 1},    {"scale", 3}, {"rotate", 3}, {"offset", 3}};
    Part part;
    part.kind = line.words[0];
    for (std::size_t at = 1; at < line.words.size();) {
        const std::string& key = line.words[at++];
        if (key == "color" || key == "file" || key == "object") {
            if (at >= line.words.size()) {
                throw ContentError(sourceName, line.number, key + " needs a value");
            }
            if (key == "color") {
                part.color = ParseColor(sourceName, line.number, line.words[at++]);
            } else {
                part.names[key] = line.words[at++];
            }
            continue;
        }
        auto count = kValueCounts.find(key);
        if (count == kValueCounts.end()) {
            throw ContentError(sourceName, line.number, "unknown key '" + key + "'");
        }
        std::vector<float> values;
        while (at < line.words.size() && values.size() < count->second &&
               (std::isdigit(static_cast<unsigned char>(line.words[at][0])) || line.words[at][0] == '-' ||
                line.words[at][0] == '.')) {
            values.push_back(ParseFloat(sourceName, line.number, line.words[at++]));
        }
        if (values.empty()) {
            throw ContentError(sourceName, line.number, key + " needs a value");
        }
        part.values[key] = values;
    }
    for (const char* key : {"segments", "rings", "sides"}) {
        float value = part.Get(key, 0, 3);
        if (value < 3 || value > 512 || value != std::floor(value)) {
            throw ContentError(sourceName, line.number, std::string(key) + " must be a whole number from 3 to 512");
        }
    }
    return part;
}

} // namespace

ReadModelFile ModelFilesBeside(const std::string& sourcePath) {
    const std::filesystem::path folder = std::filesystem::path(sourcePath).parent_path();
    return [folder](const std::string& file) { return ReadSourceFile((folder / file).string()); };
}

MeshData BuildMeshData(std::string_view source, const std::string& sourceName, const ReadModelFile& readModel) {
    MeshData mesh;
    Builder builder(mesh);
    for (const SourceLine& line : SplitSourceLines(source, "#", false)) {
        Part part = ParsePart(line, sourceName);
        if (part.kind == "sphere") {
            AddSphere(builder, part);
        } else if (part.kind == "box") {
            AddBox(builder, part);
        } else if (part.kind == "cylinder" || part.kind == "cone") {
            AddCylinder(builder, part, part.kind == "cone");
        } else if (part.kind == "plane") {
            AddPlane(builder, part);
        } else if (part.kind == "quad") {
            AddQuad(builder, part);
        } else if (part.kind == "torus") {
            AddTorus(builder, part);
        } else if (part.kind == "model") {
            AddModel(mesh, part, line, sourceName, readModel);
        } else {
            throw ContentError(sourceName, line.number, "unknown part '" + part.kind + "'");
        }
        if (mesh.vertices.size() > kMostVertices) {
            throw ContentError(sourceName, line.number, "the mesh would hold more than 1048576 vertices");
        }
    }
    if (mesh.indices.empty()) {
        throw ContentError(sourceName, 0, "a mesh needs at least one part");
    }
    return mesh;
}

std::vector<std::byte> MeshFileBytes(const MeshData& mesh) {
    for (std::uint32_t index : mesh.indices) {
        if (index >= mesh.vertices.size()) {
            throw std::logic_error("a generated index is not below the vertex count");
        }
    }
    std::vector<std::byte> bytes;
    AppendUint32(bytes, static_cast<std::uint32_t>(mesh.vertices.size()));
    for (const Vertex& vertex : mesh.vertices) {
        AppendRecord(bytes, vertex);
    }
    AppendUint32(bytes, static_cast<std::uint32_t>(mesh.indices.size() / 3));
    for (std::uint32_t index : mesh.indices) {
        AppendUint32(bytes, index);
    }
    return bytes;
}
