// Reads OBJ text through tinyobjloader and turns its faces into the game's triangles.
#include "ObjImporter.h"

#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <tiny_obj_loader.h>

#include "SourceText.h"

namespace {

// tinyobjloader keeps a face's corner count in a byte.
constexpr std::size_t kMostCorners = 255;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBlankOrReturn(char c) { return IsBlank(c) || c == '\r'; }

// Which of a corner's optional indices the file writes ("1", "1/2", "1//3", "1/2/3"). The library
// gives -1 both for an index not written and for a relative one that lands just before the first,
// so only the words tell the two apart.
struct WrittenIndices {
    bool texcoord;
    bool normal;
};

// The library says nothing of where a face or a vertex was written, so the statements it reads are
// found again here by its own rules: a line ends at \n, \r or \r\n, a NUL ends it early, blanks and
// tabs may lead, and a keyword is followed by a blank or a tab. A face's corners are its words.
struct StatementLines {
    std::vector<int> positions;
    std::vector<int> texcoords;
    std::vector<int> normals;
    std::vector<int> faces;
    std::vector<std::vector<WrittenIndices>> faceCorners;
};

std::vector<WrittenIndices> CornerWords(std::string_view words) {
    std::vector<WrittenIndices> corners;
    std::size_t at = 0;
    while (true) {
        while (at < words.size() && IsBlankOrReturn(words[at])) {
            ++at;
        }
        if (at == words.size()) {
            return corners;
        }
        std::size_t end = at;
        while (end < words.size() && !IsBlankOrReturn(words[end])) {
            ++end;
        }
        const std::string_view word = words.substr(at, end - at);
        const std::size_t slash = word.find('/');
        const std::size_t second = slash == std::string_view::npos ? slash : word.find('/', slash + 1);
        corners.push_back({slash != std::string_view::npos && second != slash + 1 && slash + 1 < word.size(),
                           second != std::string_view::npos && second + 1 < word.size()});
        at = end;
    }
}

StatementLines FindStatementLines(std::string_view text) {
    StatementLines found;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++number;
        line = line.substr(0, line.find('\0'));
        std::size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) {
            ++start;
        }
        line.remove_prefix(start);
        auto is = [&](std::string_view keyword) {
            return line.starts_with(keyword) && line.size() > keyword.size() && IsBlank(line[keyword.size()]);
        };
        if (is("v")) {
            found.positions.push_back(number);
        } else if (is("vt")) {
            found.texcoords.push_back(number);
        } else if (is("vn")) {
            found.normals.push_back(number);
        } else if (is("f")) {
            found.faces.push_back(number);
            found.faceCorners.push_back(CornerWords(line.substr(1)));
        }
    }
    return found;
}

// The library's messages say "line N" somewhere inside.
int LineNamedIn(const std::string& message) {
    std::smatch match;
    if (std::regex_search(message, match, std::regex(R"(line:? (\d+))"))) {
        return static_cast<int>(std::min(std::stol(match[1].str()), 2147483647L));
    }
    return 0;
}

std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

// The library parsed a different number of statements than were found: one of the two misreads
// the file, and naming lines would be wrong. A fault of ours, not of the file.
void ExpectSameCount(std::size_t parsed, std::size_t found, const char* what) {
    if (parsed != found) {
        throw std::logic_error(std::string("tinyobjloader read ") + std::to_string(parsed) + " " + what + " where " +
                               std::to_string(found) + " statements were found");
    }
}

std::string DescribeIndex(int index, std::size_t count, const char* what) {
    return index < 0 ? std::string("a corner refers to a ") + what + " before the first"
                     : std::string("a corner refers to ") + what + " " + std::to_string(index + 1) +
                           ", but the file has " + std::to_string(count);
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::vector<Vec3> Triples(const std::vector<tinyobj::real_t>& values) {
    std::vector<Vec3> triples;
    triples.reserve(values.size() / 3);
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        triples.push_back({values[i], values[i + 1], values[i + 2]});
    }
    return triples;
}

void CheckFinite(const ObjModel& model, const std::vector<Vec3>& values, const std::vector<int>& lines,
                 const char* what) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!IsFinite(values[i])) {
            throw ContentError(model.name, lines[i], std::string("the ") + what + " is not finite");
        }
    }
}

// A 3 x 3 matrix for column vectors, rows first.
struct Matrix3 {
    Vec3 rows[3];

    Vec3 operator*(Vec3 v) const { return {Dot(rows[0], v), Dot(rows[1], v), Dot(rows[2], v)}; }
    Matrix3 operator*(const Matrix3& other) const {
        Matrix3 result{};
        for (int r = 0; r < 3; ++r) {
            const Vec3 row = rows[r];
            result.rows[r] = {row.x * other.rows[0].x + row.y * other.rows[1].x + row.z * other.rows[2].x,
                              row.x * other.rows[0].y + row.y * other.rows[1].y + row.z * other.rows[2].y,
                              row.x * other.rows[0].z + row.y * other.rows[1].z + row.z * other.rows[2].z};
        }
        return result;
    }
    float Determinant() const { return Dot(rows[0], Cross(rows[1], rows[2])); }
    // Cofactors: the inverse transposed, times the determinant.
    Matrix3 Cofactors() const { return {{Cross(rows[1], rows[2]), Cross(rows[2], rows[0]), Cross(rows[0], rows[1])}}; }
};

// Scaled, then turned. OBJ's axes are the game's already: right-handed, y up, looking along -z.
Matrix3 PlacementMatrix(const ModelPlacement& placement) {
    auto radians = [](float degrees) { return degrees * std::numbers::pi_v<float> / 180; };
    const float ax = radians(placement.rotationDegrees.x);
    const float ay = radians(placement.rotationDegrees.y);
    const float az = radians(placement.rotationDegrees.z);
    const Matrix3 aboutX{{{1, 0, 0}, {0, std::cos(ax), -std::sin(ax)}, {0, std::sin(ax), std::cos(ax)}}};
    const Matrix3 aboutY{{{std::cos(ay), 0, std::sin(ay)}, {0, 1, 0}, {-std::sin(ay), 0, std::cos(ay)}}};
    const Matrix3 aboutZ{{{std::cos(az), -std::sin(az), 0}, {std::sin(az), std::cos(az), 0}, {0, 0, 1}}};
    const Vec3 s = placement.scale;
    const Matrix3 scaled{{{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}}};
    return aboutZ * aboutY * aboutX * scaled;
}

// Newell's normal of a polygon: outwards for corners counter-clockwise seen from outside, as
// OBJ winds its faces; its length is twice the area.
Vec3 PolygonNormal(const std::vector<Vec3>& points) {
    Vec3 normal{0, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 a = points[i];
        const Vec3 b = points[(i + 1) % points.size()];
        normal = Add(normal, {(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)});
    }
    return normal;
}

// Cuts a polygon, whose normal is `n`, into triangles of the same winding by clipping ears in its
// plane, so concave faces come out whole. Nothing when it cannot be cut: the polygon crosses itself.
std::vector<std::size_t> Triangulate(const std::vector<Vec3>& points, Vec3 n) {
    if (points.size() == 3) {
        return {0, 1, 2};
    }
    // Drop the normal's largest axis; the other two, in cyclic order, see the polygon
    // counter-clockwise when that component is positive. Without a normal (a flat polygon, or a
    // twisted one whose halves cancel), drop the axis along which the corners spread least.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int drop = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
    float sign = (drop == 0 ? n.x : drop == 1 ? n.y : n.z) < 0 ? -1.0f : 1.0f;
    if (ax == 0 && ay == 0 && az == 0) {
        Vec3 low = points[0], high = points[0];
        for (const Vec3& p : points) {
            low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
            high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
        }
        const Vec3 spread = Subtract(high, low);
        drop = spread.x <= spread.y && spread.x <= spread.z ? 0 : spread.y <= spread.z ? 1 : 2;
        sign = 1;
    }
    struct Point {
        float a, b;
    };
    std::vector<Point> flat;
    for (const Vec3& p : points) {
        const float c[3] = {p.x, p.y, p.z};
        flat.push_back({c[(drop + 1) % 3], sign * c[(drop + 2) % 3]});
    }
    auto turn = [&](std::size_t i, std::size_t j, std::size_t k) {
        return (flat[j].a - flat[i].a) * (flat[k].b - flat[i].b) - (flat[j].b - flat[i].b) * (flat[k].a - flat[i].a);
    };
    // Two edges that are not neighbours and cross each other: no cut into triangles can follow
    // such an outline, and clipping would cover what it does not.
    const std::size_t count = points.size();
    const auto sideOf = [&](std::size_t i, std::size_t j, std::size_t k) {
        const float t = turn(i, j, k);
        return t > 0 ? 1 : t < 0 ? -1 : 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 2; j < count; ++j) {
            if (i == 0 && j == count - 1) {
                continue; // neighbours across the start
            }
            const std::size_t i2 = i + 1, j2 = (j + 1) % count;
            if (sideOf(i, i2, j) * sideOf(i, i2, j2) < 0 && sideOf(j, j2, i) * sideOf(j, j2, i2) < 0) {
                return {};
            }
        }
    }
    std::vector<std::size_t> left(points.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = i;
    }
    const auto before = [&](std::size_t at) { return left[(at + left.size() - 1) % left.size()]; };
    const auto after = [&](std::size_t at) { return left[(at + 1) % left.size()]; };
    const auto samePlace = [&](std::size_t p, std::size_t q) {
        return flat[p].a == flat[q].a && flat[p].b == flat[q].b;
    };
    std::vector<std::size_t> triangles;
    std::size_t start = 0;
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t step = 0; step < left.size() && !clipped; ++step) {
            const std::size_t at = (start + step) % left.size();
            const std::size_t i = before(at), j = left[at], k = after(at);
            if (turn(i, j, k) <= 0) {
                continue; // a reflex or flat corner is no ear
            }
            // Only a reflex corner can reach into an ear; one where the ear's own corners are (a
            // corner written twice) does not.
            bool empty = true;
            for (std::size_t o = 0; o < left.size() && empty; ++o) {
                const std::size_t other = left[o];
                if (samePlace(other, i) || samePlace(other, j) || samePlace(other, k) ||
                    turn(before(o), other, after(o)) > 0) {
                    continue;
                }
                empty = !(turn(i, j, other) >= 0 && turn(j, k, other) >= 0 && turn(k, i, other) >= 0);
            }
            if (empty) {
                triangles.insert(triangles.end(), {i, j, k});
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
                start = at;
                clipped = true;
            }
        }
        if (clipped) {
            continue;
        }
        // No ear: a corner on a straight edge (or a repeated one) adds nothing and goes first.
        bool dropped = false;
        for (std::size_t at = 0; at < left.size() && !dropped; ++at) {
            if (turn(before(at), left[at], after(at)) == 0) {
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
                dropped = true;
            }
        }
        if (!dropped) {
            return {}; // the polygon crosses itself
        }
    }
    triangles.insert(triangles.end(), left.begin(), left.end());
    return triangles;
}

// A vertex colour, 0 to 1 a channel, tints the line's colour.
std::uint32_t Tinted(std::uint32_t tint, Vec3 color) {
    const auto unit = [](float value) { return std::fmin(std::fmax(value, 0.0f), 1.0f); }; // NaN becomes 0
    return ScaledChannels(tint, {unit(color.x), unit(color.y), unit(color.z)});
}

} // namespace

ObjModel ReadObjModel(std::string_view text, const std::string& name) {
    ObjModel model;
    model.name = name;
    const StatementLines lines = FindStatementLines(text);
    for (std::size_t i = 0; i < lines.faces.size(); ++i) {
        if (lines.faceCorners[i].size() < 3) {
            throw ContentError(name, lines.faces[i], "a face needs at least three corners");
        }
        if (lines.faceCorners[i].size() > kMostCorners) {
            throw ContentError(name, lines.faces[i], "a face has more than 255 corners; export it triangulated");
        }
    }

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string error;
    std::istringstream stream{std::string(text)};
    // No material reader: a `mtllib` is not opened, since the game's look comes from its own
    // material files. Polygons stay whole, to be checked before they are cut; vertex colours are
    // taken only when every vertex has one.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &error, &stream, nullptr, false, false)) {
        throw ContentError(name, LineNamedIn(error), FirstLine(error));
    }
    model.positions = Triples(attrib.vertices);
    model.normals = Triples(attrib.normals);
    model.texcoords.assign(attrib.texcoords.begin(), attrib.texcoords.end());
    if (attrib.colors.size() == attrib.vertices.size()) {
        model.colors = Triples(attrib.colors);
    }
    ExpectSameCount(model.positions.size(), lines.positions.size(), "positions");
    ExpectSameCount(model.normals.size(), lines.normals.size(), "normals");
    ExpectSameCount(model.texcoords.size() / 2, lines.texcoords.size(), "texture coordinates");
    CheckFinite(model, model.positions, lines.positions, "position");
    CheckFinite(model, model.normals, lines.normals, "normal");
    for (std::size_t i = 0; i < lines.texcoords.size(); ++i) {
        if (!std::isfinite(model.texcoords[2 * i]) || !std::isfinite(model.texcoords[2 * i + 1])) {
            throw ContentError(name, lines.texcoords[i], "the texture coordinate is not finite");
        }
    }
    // Colours come from the position lines, so a position that is finite may still carry a colour
    // that is not; it is clamped where it is used.

    // Shapes hold the faces in the order of the file.
    std::size_t faces = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        faces += shape.mesh.num_face_vertices.size();
    }
    ExpectSameCount(faces, lines.faces.size(), "faces");
    std::size_t face = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        model.objects.push_back(shape.name);
        std::size_t corner = 0;
        for (unsigned char count : shape.mesh.num_face_vertices) {
            const std::vector<WrittenIndices>& written = lines.faceCorners[face];
            ExpectSameCount(count, written.size(), "corners of a face");
            ObjFace objFace{lines.faces[face], static_cast<int>(model.objects.size() - 1), {}};
            for (std::size_t k = 0; k < count; ++k) {
                const tinyobj::index_t& index = shape.mesh.indices.at(corner + k);
                objFace.corners.push_back({index.vertex_index, index.texcoord_index, index.normal_index});
            }
            corner += count;
            ++face;
            const auto check = [&](int index, std::size_t size, bool isWritten, const char* what) {
                if ((!isWritten && index == -1) ||
                    (isWritten && index >= 0 && static_cast<std::size_t>(index) < size)) {
                    return;
                }
                throw ContentError(name, objFace.line, DescribeIndex(index, size, what));
            };
            for (std::size_t k = 0; k < objFace.corners.size(); ++k) {
                const ObjCorner& c = objFace.corners[k];
                check(c.position, model.positions.size(), true, "position");
                check(c.texcoord, model.texcoords.size() / 2, written[k].texcoord, "texture coordinate");
                check(c.normal, model.normals.size(), written[k].normal, "normal");
            }
            model.faces.push_back(std::move(objFace));
        }
    }
    return model;
}

std::size_t AddObjModel(const ObjModel& model, const std::string& object, const ModelPlacement& placement,
                        MeshData& mesh) {
    const Matrix3 place = PlacementMatrix(placement);
    // Normals turn with the inverse transpose; the cofactors point the same way when the
    // determinant is positive.
    const float determinant = place.Determinant();
    const Matrix3 turnNormal = place.Cofactors();
    const float normalSign = determinant < 0 ? -1.0f : 1.0f;
    // OBJ's faces wind counter-clockwise seen from outside; the game draws clockwise ones (it culls
    // counter-clockwise triangles). So the corners are taken the other way round, unless the
    // placement mirrors the model, which turns its winding over by itself.
    const bool reverse = determinant > 0;

    std::map<std::tuple<int, int, int, std::size_t>, std::uint32_t> made;
    std::size_t triangles = 0;
    for (std::size_t f = 0; f < model.faces.size(); ++f) {
        const ObjFace& face = model.faces[f];
        if (!object.empty() && model.objects[static_cast<std::size_t>(face.object)] != object) {
            continue;
        }
        std::vector<Vec3> points;
        for (const ObjCorner& c : face.corners) {
            points.push_back(model.positions[static_cast<std::size_t>(c.position)]);
        }
        const Vec3 faceNormal = PolygonNormal(points);
        std::vector<std::uint32_t> vertexOf;
        for (const ObjCorner& c : face.corners) {
            // A corner with a normal of its own is shared by every face that names the same three
            // indices; one without takes its face's normal, so it is the face's alone.
            const auto key = std::make_tuple(c.position, c.texcoord, c.normal, c.normal == -1 ? f : 0);
            auto found = made.find(key);
            if (found != made.end()) {
                vertexOf.push_back(found->second);
                continue;
            }
            const Vec3 p = Add(place * model.positions[static_cast<std::size_t>(c.position)], placement.offset);
            if (!IsFinite(p)) {
                throw ContentError(model.name, face.line, "a corner's position is not finite once placed");
            }
            const Vec3 fileNormal = c.normal == -1 ? faceNormal : model.normals[static_cast<std::size_t>(c.normal)];
            const Vec3 n = turnNormal * fileNormal;
            const Vec3 color =
                model.colors.empty() ? Vec3{1, 1, 1} : model.colors[static_cast<std::size_t>(c.position)];
            float u = 0;
            float v = 0;
            if (c.texcoord != -1) {
                u = model.texcoords[2 * static_cast<std::size_t>(c.texcoord)];
                v = 1 - model.texcoords[2 * static_cast<std::size_t>(c.texcoord) + 1];
            }
            mesh.vertices.push_back(
                {p.x, p.y, p.z,
                 Lit(Tinted(placement.color, color), {n.x * normalSign, n.y * normalSign, n.z * normalSign}), u, v});
            const auto index = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
            made.emplace(key, index);
            vertexOf.push_back(index);
        }
        const std::vector<std::size_t> cut = Triangulate(points, faceNormal);
        if (cut.empty()) {
            throw ContentError(
                model.name, face.line,
                "the face crosses itself and cannot be cut into triangles; triangulate it when exporting");
        }
        for (std::size_t t = 0; t < cut.size(); t += 3) {
            const std::uint32_t a = vertexOf[cut[t]], b = vertexOf[cut[t + 1]], c = vertexOf[cut[t + 2]];
            if (reverse) {
                mesh.indices.insert(mesh.indices.end(), {a, c, b});
            } else {
                mesh.indices.insert(mesh.indices.end(), {a, b, c});
            }
            ++triangles;
        }
    }
    return triangles;
}
