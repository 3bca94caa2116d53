// The content builders: meshes wound for the game's culling, round trips through the game's own
// loaders, DDS layout, and errors that name the file and the line.
#include <cmath>

#include "ContentErrors.h"
#include "EffectBuilder.h"
#include "Fixtures.h"
#include "GameTest.h"
#include "IconBuilder.h"
#include "LinearLight.h"
#include "MaterialBuilder.h"
#include "MeshBuilder.h"
#include "SourceText.h"
#include "TextureBuilder.h"
#include "graphics/ContentBytes.h"
#include "graphics/GraphicsContext.h"
#include "materials/Material.h"

using ::testing::HasSubstr;

namespace {

struct Vec {
    float x, y, z;
};
Vec Sub(const Vertex& a, const Vertex& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Seen from outside, a front face runs clockwise: with the camera's right-handed axes its
// (b - a) x (c - a) points into the shape. `outward` gives the outward direction at a point.
template <typename Outward>
int CountFacesWoundInward(const MeshData& mesh, Outward outward) {
    int wrong = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        Vec normal = Cross(Sub(b, a), Sub(c, a));
        if (Dot(normal, normal) < 1e-12f) {
            continue; // a triangle collapsed at a pole has no side
        }
        Vec centroid = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        if (Dot(normal, outward(centroid)) >= 0) {
            ++wrong;
        }
    }
    return wrong;
}

// A 2 x 2 picture in A8R8G8B8 with its one mip level, byte by byte as the DDS documentation lays
// the file out: the magic, the 124-byte header, level 0's four pixels, level 1's one.
// clang-format off
const std::uint8_t k2x2Dds[] = {
    0x44, 0x44, 0x53, 0x20, // "DDS "
    0x7C, 0x00, 0x00, 0x00, // header size: 124
    0x0F, 0x10, 0x02, 0x00, // caps, height, width, pitch, pixel format, mip count
    0x02, 0x00, 0x00, 0x00, // height
    0x02, 0x00, 0x00, 0x00, // width
    0x08, 0x00, 0x00, 0x00, // pitch: two pixels of four bytes
    0x00, 0x00, 0x00, 0x00, // depth
    0x02, 0x00, 0x00, 0x00, // mip levels: 2 x 2 and 1 x 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // eleven reserved words
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x20, 0x00, 0x00, 0x00, // pixel format size: 32
    0x41, 0x00, 0x00, 0x00, // RGB with alpha
    0x00, 0x00, 0x00, 0x00, // no FourCC
    0x20, 0x00, 0x00, 0x00, // 32 bits a pixel
    0x00, 0x00, 0xFF, 0x00, // red mask 0x00FF0000
    0x00, 0xFF, 0x00, 0x00, // green mask 0x0000FF00
    0xFF, 0x00, 0x00, 0x00, // blue mask 0x000000FF
    0x00, 0x00, 0x00, 0xFF, // alpha mask 0xFF000000
    0x08, 0x10, 0x40, 0x00, // caps: complex, texture, mipmap
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // caps 2 to 4
    0x00, 0x00, 0x00, 0x00, // reserved
    0x00, 0x00, 0x00, 0xFF, // opaque black: blue, green, red, alpha
    0xFF, 0x00, 0x00, 0xFF, // opaque blue
    0x00, 0x00, 0xFF, 0x00, // red without alpha
    0xFF, 0xFF, 0xFF, 0xFF, // opaque white
    0xD5, 0x9C, 0x9C, 0xBF, // level 1: the four mixed in linear light, weighted by alpha (below)
};
// clang-format on

std::vector<std::byte> Bytes(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const std::byte*>(bytes), reinterpret_cast<const std::byte*>(bytes) + size};
}

} // namespace

TEST(MeshBuilderTest, EveryPartShowsItsFrontToTheOutside) {
    auto fromCenter = [](Vec c) { return [c](Vec p) { return Vec{p.x - c.x, p.y - c.y, p.z - c.z}; }; };
    EXPECT_EQ(CountFacesWoundInward(BuildMeshData("sphere center 1 2 3 radius 2", "s"), fromCenter({1, 2, 3})), 0);
    EXPECT_EQ(CountFacesWoundInward(BuildMeshData("box center 0 0 0 size 2 1 3", "b"), fromCenter({0, 0, 0})), 0);
    EXPECT_EQ(CountFacesWoundInward(BuildMeshData("cylinder center 0 0 0 radius 0.5 length 4", "c"),
                                    [](Vec p) {
                                        return std::fabs(p.z) > 1.999f ? Vec{0, 0, p.z} : Vec{p.x, p.y, 0};
                                    }),
              0);
    EXPECT_EQ(CountFacesWoundInward(BuildMeshData("torus center 0 0 0 radius 2 tube 0.5", "t"),
                                    [](Vec p) {
                                        float ring = std::sqrt(p.x * p.x + p.y * p.y);
                                        return Vec{p.x - 2 * p.x / ring, p.y - 2 * p.y / ring, p.z};
                                    }),
              0);
    EXPECT_EQ(CountFacesWoundInward(BuildMeshData("plane size 4 4", "p"), [](Vec) { return Vec{0, 1, 0}; }), 0);
    EXPECT_EQ(CountFacesWoundInward(BuildMeshData("quad size 1 1", "q"), [](Vec) { return Vec{0, 0, 1}; }), 0);
}

TEST(MeshBuilderTest, BakesTheLightIntoVertexColoursAndKeepsAlpha) {
    MeshData sphere = BuildMeshData("sphere radius 1 color 80FFFFFF", "s");
    std::uint32_t lit = 0;
    std::uint32_t dark = 0xFFFFFFFF;
    for (const Vertex& vertex : sphere.vertices) {
        EXPECT_EQ(vertex.color >> 24, 0x80u);
        lit = std::max(lit, vertex.color & 0xFF);
        dark = std::min(dark, vertex.color & 0xFF);
    }
    EXPECT_GE(lit, 250u);
    EXPECT_LE(dark, 110u);
}

TEST(MeshBuilderTest, ReportsBadSourcesWithFileAndLine) {
    EXPECT_THAT(ErrorOf([] { BuildMeshData("# nothing\n", "m.shape"); }),
                HasSubstr("m.shape:0: a mesh needs at least one part"));
    EXPECT_THAT(ErrorOf([] { BuildMeshData("sphere\ncube size 1\n", "m.shape"); }),
                HasSubstr("m.shape:2: unknown part 'cube'"));
    EXPECT_THAT(ErrorOf([] { BuildMeshData("box sise 1 1 1\n", "m.shape"); }),
                HasSubstr("m.shape:1: unknown key 'sise'"));
    EXPECT_THAT(ErrorOf([] { BuildMeshData("sphere segments 2\n", "m.shape"); }),
                HasSubstr("m.shape:1: segments must be a whole number from 3 to 512"));
    EXPECT_THAT(ErrorOf([] { BuildMeshData("box color red\n", "m.shape"); }),
                HasSubstr("m.shape:1: 'red' is not a colour"));
}

TEST(MeshBuilderTest, WritesAMeshFileByteForByte) {
    MeshData mesh{{{1.0f, 2.0f, 3.0f, 0xAABBCCDD, 0.5f, 0.25f}}, {0, 0, 0}};
    // clang-format off
    const std::uint8_t expected[] = {
        0x01, 0x00, 0x00, 0x00, // one vertex
        0x00, 0x00, 0x80, 0x3F, // x 1.0
        0x00, 0x00, 0x00, 0x40, // y 2.0
        0x00, 0x00, 0x40, 0x40, // z 3.0
        0xDD, 0xCC, 0xBB, 0xAA, // colour: blue, green, red, alpha
        0x00, 0x00, 0x00, 0x3F, // u 0.5
        0x00, 0x00, 0x80, 0x3E, // v 0.25
        0x01, 0x00, 0x00, 0x00, // one triangle
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    // clang-format on
    EXPECT_EQ(MeshFileBytes(mesh), Bytes(expected, sizeof expected));
}

TEST_F(GameTest, ABuiltMeshLoadsIntoTheGameWithItsBytes) {
    CreateDevice();
    MeshData data = BuildMeshData("box size 1 1 1\nsphere radius 0.5 segments 8 rings 4", "m.shape");
    std::vector<std::byte> file = MeshFileBytes(data);
    WriteFile("data/built.mesh", file);
    Mesh mesh = {};
    ASSERT_TRUE(LoadMesh(mesh, "data/built.mesh"));
    EXPECT_EQ(mesh.vertexCount, data.vertices.size());
    EXPECT_EQ(mesh.triangleCount * 3, data.indices.size());
    EXPECT_EQ(standin::ContentsOf(mesh.vertexBuffer).size(), 24 * data.vertices.size());
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(GameTest, BuiltEffectAndMaterialLoadIntoTheGame) {
    CreateDevice();
    WriteTestShaders();
    WriteFile("data/textures/t.dds", std::string("texture"));
    WriteFile("data/e.effect", BuildEffect("fragment data/shaders/fragment.pso\nvertex data/shaders/vertex.vso\n"
                                           "flags AlphaBlending FaceCulling  # blended\n",
                                           "e.effect.txt"));
    WriteFile("data/m.material", BuildMaterial("effect data/e.effect\n"
                                               "uniform g_tint 0.5 0.25 1 1\n"
                                               "uniform g_opacity 0.75\n"
                                               "uniform g_nothing\n"
                                               "sampler g_texture\n"
                                               "texture data/textures/t.dds\n",
                                               "m.material.txt"));
    Material material = {};
    LoadMaterial(material, "data/m.material");
    FreeAtEnd(material.uniforms);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(material.flags, AlphaBlending | FaceCulling);
    ASSERT_EQ(material.uniformCount, 3);
    EXPECT_EQ(material.uniforms[0].valueCount, 4);
    EXPECT_EQ(material.uniforms[0].values[1], 0.25f);
    EXPECT_EQ(material.uniforms[1].valueCount, 1);
    EXPECT_EQ(material.uniforms[2].valueCount, 0);
    EXPECT_EQ(material.samplerIndex, 2u);
    EXPECT_NE(material.texture, nullptr);
}

TEST(EffectAndMaterialBuilderTest, WriteTheirFilesByteForByte) {
    const std::uint8_t effect[] = {'f', 0x00, 'v', 0x00, 0x06}; // depth testing and writing
    EXPECT_EQ(BuildEffect("fragment f\nvertex v\nflags DepthTesting DepthWriting\n", "e.txt"),
              Bytes(effect, sizeof effect));
    // clang-format off
    const std::uint8_t material[] = {
        'e', 0x00,
        0x01, 0x00, 0x00, 0x00,                                                 // one uniform
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // reserved
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F,                         // 1.0, 0.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // unused values
        0x02,                                                                   // two values uploaded
        0x00, 0x00, 0x00, 0x00,                                                 // reserved
        'u', 0x00, 's', 0x00, 't', 0x00,
    };
    // clang-format on
    EXPECT_EQ(BuildMaterial("effect e\nuniform u 1 0.5\nsampler s\ntexture t\n", "m.txt"),
              Bytes(material, sizeof material));
}

TEST(EffectAndMaterialBuilderTest, ReportBadSourcesWithFileAndLine) {
    EXPECT_THAT(ErrorOf([] { BuildEffect("fragment a\nvertex b\nflags Blending\n", "e.txt"); }),
                HasSubstr("e.txt:3: unknown flag 'Blending'"));
    EXPECT_THAT(ErrorOf([] { BuildEffect("fragment a\nflags none\n", "e.txt"); }),
                HasSubstr("e.txt:0: an effect needs a fragment shader, a vertex shader and its flags"));
    EXPECT_THAT(ErrorOf([] { BuildMaterial("effect e\nuniform u 1 2 3 4 5\n", "m.txt"); }),
                HasSubstr("m.txt:2: a uniform is 'uniform NAME' with up to four values"));
    EXPECT_THAT(ErrorOf([] { BuildMaterial("effect e\nuniform u 1 two\n", "m.txt"); }),
                HasSubstr("m.txt:2: 'two' is not a finite number"));
    EXPECT_THAT(ErrorOf([] { BuildMaterial("effect e\nsampler s\n", "m.txt"); }),
                HasSubstr("m.txt:0: a material needs an effect, a sampler and a texture"));
}

TEST(TextureBuilderTest, WritesA32BitDdsWithAFullMipChain) {
    Image image = BuildTextureImage("size 8\ngenerator wood\n", "t.txt");
    std::vector<Image> levels = BuildMipChain(image);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[3].width, 1);
    std::vector<std::byte> file = DdsFileBytes(levels);
    ASSERT_EQ(file.size(), 128u + 4 * (64 + 16 + 4 + 1));
    // The 2 x 2 file's header with the height, width, pitch and mip count of 8 x 8.
    std::vector<std::byte> header = Bytes(k2x2Dds, 128);
    header[12] = std::byte{8};
    header[16] = std::byte{8};
    header[20] = std::byte{32};
    header[28] = std::byte{4};
    EXPECT_EQ(std::vector<std::byte>(file.begin(), file.begin() + 128), header);
    const std::uint32_t first = image.pixels[0];
    EXPECT_EQ(file[128], std::byte(first & 0xFF)); // blue, green, red, alpha on disk
    EXPECT_EQ(file[129], std::byte((first >> 8) & 0xFF));
    EXPECT_EQ(file[130], std::byte((first >> 16) & 0xFF));
    EXPECT_EQ(file[131], std::byte(first >> 24));
}

TEST(TextureBuilderTest, WritesA2x2PictureByteForByte) {
    Image image{2, 2, {0xFF000000, 0xFF0000FF, 0x00FF0000, 0xFFFFFFFF}};
    EXPECT_EQ(DdsFileBytes(BuildMipChain(image)), Bytes(k2x2Dds, sizeof k2x2Dds));
}

TEST(TextureBuilderTest, APictureOfOneLevelNamesNoMipChain) {
    Image image{1, 1, {0x80112233}};
    // The 2 x 2 file's header for 1 x 1 in one level: no mip count flag, and a texture only.
    std::vector<std::byte> expected = Bytes(k2x2Dds, 128);
    expected[10] = std::byte{0x00};
    expected[12] = std::byte{1};
    expected[16] = std::byte{1};
    expected[20] = std::byte{4};
    expected[28] = std::byte{1};
    expected[108] = std::byte{0x00};
    expected[110] = std::byte{0x00};
    for (std::uint8_t pixelByte : {0x33, 0x22, 0x11, 0x80}) {
        expected.push_back(std::byte{pixelByte});
    }
    EXPECT_EQ(DdsFileBytes(BuildMipChain(image)), expected);
}

TEST(TextureBuilderTest, MipLevelsMixTheLevelAboveInLinearLightWeightedByAlpha) {
    Image image{2, 2, {0xFF000000, 0xFF0000FF, 0x00FF0000, 0xFFFFFFFF}};
    std::vector<Image> levels = BuildMipChain(image);
    ASSERT_EQ(levels.size(), 2u);
    // Alpha: (255 + 255 + 0 + 255) / 4 = 191.25. The transparent red pixel adds no colour; of the
    // three opaque ones, red and green are lit in one (white), blue in two: linear 1/3 and 2/3,
    // which sRGB encodes as 1.055 x (1/3)^(1/2.4) - 0.055 = 0.6125 (156) and 0.8360 (213). A mean
    // of the encoded bytes would give 128, 64 and 191 and tint the level with the hidden red.
    EXPECT_EQ(levels[1].pixels[0], 0xBF9C9CD5u);
}

TEST(TextureBuilderTest, LinearLightRoundTripsEveryByteAndMixesHalfwayBrighterThanTheBytes) {
    for (std::uint32_t value = 0; value < 256; ++value) {
        ASSERT_EQ(SrgbFromLinear(LinearFromSrgb(value)), value);
    }
    // Black and white mixed half and half is half the light: 0.5 encodes as 188, not 128.
    Image image{2, 1, {0xFF000000, 0xFFFFFFFF}};
    EXPECT_EQ(BuildMipChain(image)[1].pixels[0], 0xFFBCBCBCu);
}

TEST(TextureBuilderTest, TheCrosshairIsTransparentAroundItsSight) {
    Image image = BuildTextureImage("size 64\ngenerator crosshair\naccent FF00FF00\n", "c.txt");
    EXPECT_EQ(image.At(2, 2) >> 24, 0u);
    EXPECT_EQ(image.At(32, 32) >> 24, 0xFFu);
    EXPECT_THAT(ErrorOf([] { BuildTextureImage("size 100\ngenerator wood\n", "t.txt"); }),
                HasSubstr("t.txt:1: the size must be a power of two"));
}

TEST(IconBuilderTest, HoldsTheNineImagesOfBothIconGroups) {
    std::vector<IconImage> images = BuildIconImages("", "icon.txt");
    std::vector<std::pair<int, int>> sizes;
    for (const IconImage& icon : images) {
        sizes.emplace_back(icon.image.width, icon.bitsPerPixel);
    }
    EXPECT_THAT(sizes, ::testing::UnorderedElementsAre(std::pair{16, 8}, std::pair{16, 32}, std::pair{32, 8},
                                                       std::pair{32, 32}, std::pair{48, 8}, std::pair{48, 32},
                                                       std::pair{256, 8}, std::pair{256, 32}, std::pair{64, 32}));
    std::vector<std::byte> file = IcoFileBytes(images);
    EXPECT_EQ(ReadUint16(file.data(), 2), 1); // an icon
    EXPECT_EQ(ReadUint16(file.data(), 4), 9);
    // Each entry's image lies inside the file and starts with a 40-byte bitmap header.
    for (std::size_t i = 0; i < 9; ++i) {
        std::uint32_t size = ReadUint32(file.data(), 6 + 16 * i + 8);
        std::uint32_t offset = ReadUint32(file.data(), 6 + 16 * i + 12);
        ASSERT_LE(std::size_t{offset} + size, file.size());
        EXPECT_EQ(ReadUint32(file.data(), offset), 40u);
    }
}

TEST(MeshBuilderTest, RefusesASourceThatAsksForAHugeMesh) {
    EXPECT_THAT(ErrorOf([] {
                    BuildMeshData("sphere segments 512 rings 512\nsphere segments 512 rings 512\n"
                                  "sphere segments 512 rings 512\nsphere segments 512 rings 512\n",
                                  "m.shape");
                }),
                HasSubstr("m.shape:4: the mesh would hold more than 1048576 vertices"));
}
