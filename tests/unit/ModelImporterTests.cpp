// Models from OBJ files: each conversion shown on a small file (axes, winding, texture origin,
// relative indices, polygons, missing normals, vertex colours), and errors that name the line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ContentErrors.h"
#include "MeshBuilder.h"
#include "ObjImporter.h"
#include "SourceText.h"

using ::testing::HasSubstr;

namespace {

MeshData Import(const std::string& obj, const ModelPlacement& placement = {}, const std::string& object = "") {
    MeshData mesh;
    AddObjModel(ReadObjModel(obj, "m.obj"), object, placement, mesh);
    return mesh;
}

std::string ReadError(const std::string& obj) {
    return ErrorOf([&] { ReadObjModel(obj, "m.obj"); });
}

// Twice the signed area of a triangle as the game's camera sees it, looking along -z with y up
// and x to the right: negative when its corners run clockwise on screen, the side the game draws
// (it culls counter-clockwise triangles).
float ScreenTurn(const MeshData& mesh, std::size_t triangle) {
    const Vertex& a = mesh.vertices[mesh.indices[3 * triangle]];
    const Vertex& b = mesh.vertices[mesh.indices[3 * triangle + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[3 * triangle + 2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

float Area(const MeshData& mesh) {
    float area = 0;
    for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        area += std::fabs(ScreenTurn(mesh, t)) / 2;
    }
    return area;
}

// A unit square in the file's x-y plane, counter-clockwise seen from +z: its front, as a modeller
// exports it, faces a viewer who looks along -z, as the game's camera does.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";

TEST(ObjImporterTest, TheSideFacingTheModellersViewerFacesTheGamesCamera) {
    struct Case {
        const char* name;
        ModelPlacement placement;
        bool drawn;
    };
    const Case cases[] = {
        {"as exported", {}, true},
        {"turned half round about y", {{1, 1, 1}, {0, 180, 0}, {0, 0, 0}}, false},
        {"turned half round about x", {{1, 1, 1}, {180, 0, 0}, {0, 0, 0}}, false},
        {"turned a full round about y", {{1, 1, 1}, {0, 360, 0}, {0, 0, 0}}, true},
        // A mirror turns the winding over, and the importer turns it back: the front stays the front.
        {"mirrored in x", {{-1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, true},
        {"mirrored in x and turned half round about y", {{-1, 1, 1}, {0, 180, 0}, {0, 0, 0}}, false},
        {"scaled unevenly", {{3, 0.5f, 2}, {0, 0, 0}, {0, 0, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = Import(kSquare, c.placement);
        ASSERT_EQ(mesh.indices.size(), 6u);
        for (std::size_t t = 0; t < 2; ++t) {
            EXPECT_EQ(ScreenTurn(mesh, t) < 0, c.drawn);
        }
    }
}

TEST(ObjImporterTest, ScalesTurnsAndMovesAlongTheGamesAxes) {
    // One corner on each of the file's axes.
    const char* obj = "v 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n";
    struct Case {
        const char* name;
        ModelPlacement placement;
        Vec3 corners[3];
    };
    const Case cases[] = {
        {"as exported", {}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // Doubled, turned a quarter about y (z towards x, so x towards -z), moved by (1, 2, 3).
        {"placed", {{2, 2, 2}, {0, 90, 0}, {1, 2, 3}}, {{1, 2, 1}, {1, 4, 3}, {3, 2, 3}}},
        // A quarter about x turns y towards z (and z towards -y); then a quarter about z turns x
        // towards y (and y towards -x).
        {"turned about x, then z", {{1, 1, 1}, {90, 0, 90}, {0, 0, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = Import(obj, c.placement);
        ASSERT_EQ(mesh.vertices.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(mesh.vertices[i].x, c.corners[i].x, 1e-5f) << "corner " << i;
            EXPECT_NEAR(mesh.vertices[i].y, c.corners[i].y, 1e-5f) << "corner " << i;
            EXPECT_NEAR(mesh.vertices[i].z, c.corners[i].z, 1e-5f) << "corner " << i;
        }
    }
}

TEST(ObjImporterTest, TextureCoordinatesMoveToTheTopLeftOrigin) {
    MeshData mesh = Import("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0.25\nvt 0.5 1\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[0].u, 0.0f);
    EXPECT_EQ(mesh.vertices[0].v, 1.0f); // the file's bottom left is the texture's last row
    EXPECT_EQ(mesh.vertices[1].u, 1.0f);
    EXPECT_EQ(mesh.vertices[1].v, 0.75f);
    EXPECT_EQ(mesh.vertices[2].v, 0.0f);
    // Without texture coordinates every corner takes the texture's first texel.
    for (const Vertex& v : Import(kSquare).vertices) {
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
}

TEST(ObjImporterTest, RelativeIndicesCountBackFromTheirLine) {
    const std::string relative = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf -4/-1/-1 -3/-1/-1 -2/-1/-1 "
                                 "-1/-1/-1\nv 5 5 5\nv 6 5 5\nv 5 6 5\nf -3 -2 -1\n";
    const std::string absolute =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\nv 5 5 5\nv 6 5 5\nv 5 6 "
        "5\nf 5 6 7\n";
    MeshData a = Import(relative);
    MeshData b = Import(absolute);
    ASSERT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].x, b.vertices[i].x);
        EXPECT_EQ(a.vertices[i].z, b.vertices[i].z);
        EXPECT_EQ(a.vertices[i].color, b.vertices[i].color);
    }
    EXPECT_THAT(ReadError("v 0 0 0\nv 1 0 0\nf -1 -2 -3\n"),
                HasSubstr("m.obj:3: a corner refers to a position before"));
}

TEST(ObjImporterTest, APolygonIsCutIntoTrianglesThatCoverItExactly) {
    struct Case {
        const char* name;
        const char* obj;
        std::size_t triangles;
        float area;
    };
    const Case cases[] = {
        // An L of six corners, written from the corner beside its reflex one: a fan from there
        // would reach outside the L (area 4, one triangle turned over).
        {"concave L", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nf 3 4 5 6 1 2\n", 4, 3},
        // An arrow whose reflex corner is written twice, as a modeller leaves it before merging
        // (one of the four triangles has no area).
        {"corner written twice", "v 0 0 0\nv 4 0 0\nv 4 4 0\nv 2 1 0\nv 2 1 0\nv 0 4 0\nf 1 2 3 4 5 6\n", 4, 10},
        // A corner in the middle of a straight edge.
        {"corner on an edge", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4 5\n", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = Import(c.obj);
        ASSERT_EQ(mesh.indices.size(), 3 * c.triangles);
        EXPECT_NEAR(Area(mesh), c.area, 1e-5f);
        for (std::size_t t = 0; t < c.triangles; ++t) {
            EXPECT_LE(ScreenTurn(mesh, t), 0) << "triangle " << t; // the polygon faces the camera
        }
    }
    // A bow tie crosses itself: no cut covers it, and the line says where it is.
    EXPECT_THAT(ErrorOf([] { Import("v 0 0 0\nv 1 1 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 4\n"); }),
                HasSubstr("m.obj:5: the face crosses itself"));
}

TEST(ObjImporterTest, ACornerWithoutANormalTakesItsFacesNormalForTheLight) {
    // The same square lying flat, lit from above, once with the normal given and once without;
    // then turned upside down, where only the ambient part of the light (0.4) is left.
    const char* up = "v 0 0 0\nv 1 0 0\nv 1 0 -1\nv 0 0 -1\nf 1 2 3 4\n";
    const char* upWithNormals = "v 0 0 0\nv 1 0 0\nv 1 0 -1\nv 0 0 -1\nvn 0 1 0\nf 1//1 2//1 3//1 4//1\n";
    const char* down = "v 0 0 0\nv 0 0 -1\nv 1 0 -1\nv 1 0 0\nf 1 2 3 4\n";
    const std::uint32_t lit = Import(up).vertices[0].color;
    EXPECT_EQ(Import(upWithNormals).vertices[0].color, lit);
    EXPECT_GT(lit & 0xFF, 0x66u);
    EXPECT_EQ(Import(down).vertices[0].color, 0xFF666666u); // 0.4 x 255 = 102
    // A normal given in the file wins over the face's: pointing down, the upward square is dark.
    EXPECT_EQ(Import("v 0 0 0\nv 1 0 0\nv 1 0 -1\nvn 0 -1 0\nf 1//1 2//1 3//1\n").vertices[0].color, 0xFF666666u);
}

TEST(ObjImporterTest, CornersShareAVertexOnlyWhenTheySharePositionCoordinatesAndNormal) {
    // Two triangles over one edge: with one normal for all, 4 vertices; without normals, each
    // face's corners are its own (the faces could be lit differently), 6.
    EXPECT_EQ(
        Import("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n").vertices.size(),
        4u);
    EXPECT_EQ(Import("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n").vertices.size(), 6u);
    // The same position with two texture coordinates makes two vertices (a seam).
    EXPECT_EQ(Import("v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1/2/1 3/1/1 "
                     "2/1/1\n")
                  .vertices.size(),
              4u);
}

TEST(ObjImporterTest, VertexColoursAreTintedAndLitWhenEveryVertexHasOne) {
    // Facing down: lit by the ambient 0.4 alone, so each channel is 0.4 x colour x tint.
    const char* colored = "v 0 0 0 1 0 0.5\nv 1 0 0 1 0 0.5\nv 1 0 -1 1 0 0.5\nf 1 3 2\n";
    EXPECT_EQ(Import(colored).vertices[0].color, 0xFF660033u); // red 102, green 0, blue 0.4 x 127.5 = 51
    ModelPlacement halfRed;
    halfRed.color = 0x808000FF;
    EXPECT_EQ(Import(colored, halfRed).vertices[0].color, 0x80330033u); // alpha from the tint
    // One vertex without a colour: the file's colours are not trusted at all.
    EXPECT_EQ(Import("v 0 0 0 1 0 0.5\nv 1 0 0\nv 1 0 -1 1 0 0.5\nf 1 3 2\n").vertices[0].color, 0xFF666666u);
}

TEST(ObjImporterTest, TakesEveryObjectOrTheOneNamed) {
    const std::string obj = "mtllib nowhere.mtl\no Left\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl Steel\nf 1 2 3\n"
                            "o Right\nv 5 0 0\nv 6 0 0\nv 6 1 0\nf 4 5 6\ng Grip\nf 1 5 6\n";
    ObjModel model = ReadObjModel(obj, "m.obj");
    EXPECT_THAT(model.objects, ::testing::ElementsAre("Left", "Right", "Grip"));
    EXPECT_EQ(Import(obj).indices.size(), 9u);
    MeshData right = Import(obj, {}, "Right");
    ASSERT_EQ(right.indices.size(), 3u);
    for (const Vertex& v : right.vertices) {
        EXPECT_GE(v.x, 5.0f);
    }
}

TEST(ObjImporterTest, EveryProblemNamesTheFileAndTheLine) {
    struct Case {
        const char* obj;
        const char* error;
    };
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\n\nf 1 2 9\n", "m.obj:5: a corner refers to position 9, but the file has 3"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/1 2/2 3/1\n",
         "m.obj:5: a corner refers to texture coordinate 2, but the file has 1"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//1 2//1 3//1\n", "m.obj:4: a corner refers to normal 1, but the file has 0"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "m.obj:3: a face needs at least three corners"},
        // One before the first: the library reads both as -1, the same as "none written".
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/-1 2/-1 3/-1\n", "m.obj:4: a corner refers to a texture coordinate before"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nf 1//-2 2//-2 3//-2\n", "m.obj:5: a corner refers to a normal before"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\n  f 1 0 2\n", "m.obj:4: Failed parse `f' line"},
        {"v 0 0 0\r\nv 1e39 0 0\r\nv 1 1 0\r\nf 1 2 3\r\n", "m.obj:2: the position is not finite"},
        {"v 0 0 0\rv 1 0 0\rvn 0 -1e39 0\rf 1 2 3\r", "m.obj:3: the normal is not finite"},
        {"# exported\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 nan\nf 1 2 3\n", "(built)"}, // NaN is read as 0
    };
    for (const Case& c : cases) {
        EXPECT_THAT(ReadError(c.obj), HasSubstr(c.error)) << c.obj;
    }
    std::string manyCorners = "v 0 0 0\nv 1 0 0\nv 1 1 0\nf";
    for (int i = 0; i < 256; ++i) {
        manyCorners += " " + std::to_string(1 + i % 3);
    }
    EXPECT_THAT(ReadError(manyCorners), HasSubstr("m.obj:4: a face has more than 255 corners"));
}

TEST(MeshBuilderTest, AModelLinePlacesAFileBesideTheSource) {
    std::vector<std::string> asked;
    ReadModelFile files = [&](const std::string& file) -> std::string {
        asked.push_back(file);
        if (file == "models/square.obj") {
            return kSquare;
        }
        throw ContentError(file, 0, "cannot be opened");
    };
    MeshData mesh =
        BuildMeshData("model file models/square.obj scale 2 offset 0 0 5\nbox size 1 1 1\n", "gun.shape", files);
    EXPECT_EQ(asked, std::vector<std::string>{"models/square.obj"});
    EXPECT_EQ(mesh.indices.size(), 6u + 36u);
    EXPECT_EQ(mesh.vertices[2].x, 2.0f); // the square's far corner, doubled
    EXPECT_EQ(mesh.vertices[2].z, 5.0f);

    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"box\nmodel scale 2\n", "gun.shape:2: a model needs a file"},
        {"model file ../outside.obj\n", "gun.shape:1: the model file '../outside.obj' must lie beside"},
        {"model file /etc/passwd\n", "gun.shape:1: the model file '/etc/passwd' must lie beside"},
        {"model file missing.obj\n", "gun.shape:1: cannot read the model: missing.obj:0: cannot be opened"},
        {"model file models/square.obj scale 1 0 1\n", "gun.shape:1: a scale of 0 flattens the model"},
        {"model file models/square.obj scale 1 2\n", "gun.shape:1: scale takes one factor or three"},
        {"model file models/square.stl\n", "gun.shape:1: the model file 'models/square.stl' is not a .obj file"},
        {"model file models/square.obj scale 3e38 offset 3e38 0 0\n",
         "models/square.obj:5: a corner's position is not finite once placed"},
        {"model file models/square.obj object Barrel\n",
         "gun.shape:1: 'models/square.obj' has no object or group named 'Barrel' (it has '')"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(ErrorOf([&] { BuildMeshData(c.source, "gun.shape", files); }), HasSubstr(c.error)) << c.source;
    }
}

} // namespace
