// Models from Wavefront OBJ files, as modellers export them. tinyobjloader parses the text; here
// every index is checked, polygons are cut into triangles, and the model is placed and lit like
// the procedural shapes. OBJ's axes are the game's (right-handed, y up, the camera looking along
// -z, one unit a unit), so only the placement moves it. Texture coordinates move to the device's
// top-left origin (v becomes 1 - v), and triangles turn from OBJ's counter-clockwise to the
// game's clockwise front faces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MeshBuilder.h"
#include "MeshGeometry.h"

// One corner of a face: indices from 0 into the model's lists; -1 when the file gives none.
struct ObjCorner {
    int position;
    int texcoord;
    int normal;
};

struct ObjFace {
    int line;   // where the file states it
    int object; // into ObjModel::objects
    std::vector<ObjCorner> corners;
};

// What a file holds once read and checked: every index lies in its list, every number is finite,
// and every face has 3 to 255 corners.
struct ObjModel {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<float> texcoords; // u, v pairs, origin bottom left as the file has them
    std::vector<Vec3> normals;
    std::vector<Vec3> colors;         // one a position, 0 to 1; empty unless every vertex has one
    std::vector<std::string> objects; // the names of its objects and groups, "" for faces before any
    std::vector<ObjFace> faces;
};

// Throws a ContentError naming `name` and the line of the problem.
ObjModel ReadObjModel(std::string_view text, const std::string& name);

// Where a model goes in a mesh: scaled along the game's axes, turned about x, then y, then z
// (positive angles turn y towards z, z towards x and x towards y), then moved by `offset`.
// `color` tints the file's vertex colours (white where it has none).
struct ModelPlacement {
    Vec3 scale{1, 1, 1};
    Vec3 rotationDegrees{0, 0, 0};
    Vec3 offset{0, 0, 0};
    std::uint32_t color = 0xFFFFFFFF;
};

// Appends the faces of the object or group named `object`, or of all when it is empty; returns
// how many triangles were added. A scale with a zero in it is the caller's to refuse.
std::size_t AddObjModel(const ObjModel& model, const std::string& object, const ModelPlacement& placement,
                        MeshData& mesh);
