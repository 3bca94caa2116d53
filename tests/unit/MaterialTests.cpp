// Material files: uniform records and names, the sampler and the texture; binding uploads and the
// texture stage; files outside the format's limits.
#include <cstring>

#include "Fixtures.h"
#include "GameTest.h"
#include "graphics/GraphicsContext.h"
#include "materials/Material.h"

using ::testing::ElementsAre;

// Every material test starts with a device, the test shaders, an effect of flags 7 and a texture
// file, before it writes its own material file.
class MaterialTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateDevice();
        WriteTestShaders();
        WriteTestEffect(7);
        // The texture file only has to exist; a missing one gives a null texture, as a test below
        // shows.
        WriteFile("data/textures/test.dds", std::string("DDS stand-in"));
    }
    // Loads into the fixture's `material` and registers its uniform array to be freed when the
    // test ends.
    void Load(const std::vector<std::byte>& file) {
        WriteFile("data/test.material", file);
        LoadMaterial(material, "data/test.material");
        FreeAtEnd(material.uniforms);
    }
    // Empties the log first, so only BindMaterial's own calls come back.
    std::vector<std::string> Binding() {
        standin::ClearCalls();
        BindMaterial(material);
        return standin::Calls();
    }
    // Value-initialised, so a load that stops early leaves the remaining fields null or zero.
    Material material = {};
};

// The names follow the records: e bytes of path, a terminator, a 4-byte count and two 33-byte
// records give e + 1 + 4 + 66 = e + 71.
TEST_F(MaterialTest, TwoRecordsPlaceTheNamesAtSeventyOneBytesPastThePath) {
    std::vector<std::byte> file =
        MaterialFile("data/test.effect", {{"g_tint", {0.5f, 0.25f, 1, 1}, 4}, {"g_opacity", {0.75f, 9, 9, 9}, 1}},
                     "g_texture", "data/textures/test.dds");
    const std::size_t e = std::strlen("data/test.effect");
    ASSERT_EQ(std::memcmp(file.data() + e + 71, "g_tint", 7), 0);
    Load(file);
    ASSERT_EQ(material.uniformCount, 2);
    EXPECT_STREQ(material.uniforms[0].handle, "g_tint");
    EXPECT_STREQ(material.uniforms[1].handle, "g_opacity");
    EXPECT_EQ(material.uniforms[1].values[0], 0.75f);
    EXPECT_EQ(material.uniforms[1].valueCount, 1);
    // The sampler index, 2 here, is the texture stage that BindMaterial sets.
    EXPECT_EQ(material.samplerIndex, 2u);
    EXPECT_NE(material.texture, nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_THAT(Binding(),
                ElementsAre("SetFloatArray(ConstantTable#1, \"g_tint\", [0.5, 0.25, 1, 1])",
                            "SetFloatArray(ConstantTable#1, \"g_opacity\", [0.75])", "SetTexture(2, Texture#1)"));
    // g_opacity uploads one value into register 1; the register's other three components stay 0.
    EXPECT_EQ(standin::PixelConstant(graphicsContext.device, 1), (std::vector<float>{0.75f, 0, 0, 0}));
}

TEST_F(MaterialTest, CreatesTheTextureWithTheFilesOwnSizeLevelsAndFormat) {
    Load(MaterialFile("data/test.effect", {}, "g_texture", "data/textures/test.dds"));
    EXPECT_THAT(standin::CallsStartingWith("D3DXCreateTextureFromFileExA"),
                ElementsAre("D3DXCreateTextureFromFileExA(Device#1, \"data/textures/test.dds\", D3DX_DEFAULT_NONPOW2, "
                            "D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT, "
                            "D3DX_DEFAULT, 0x00000000, null, null)"));
}

TEST_F(MaterialTest, NoUniformsStillBindsTheTexture) {
    std::vector<std::byte> file = MaterialFile("data/test.effect", {}, "g_texture", "data/textures/test.dds");
    const std::size_t e = std::strlen("data/test.effect");
    // With no records, the sampler name comes straight after the count at e + 1 + 4 = e + 5; the
    // 10 bytes compared include its terminator.
    ASSERT_EQ(std::memcmp(file.data() + e + 5, "g_texture", 10), 0);
    Load(file);
    EXPECT_EQ(material.uniformCount, 0);
    EXPECT_THAT(Binding(), ElementsAre("SetTexture(2, Texture#1)"));
}

// Only valueCount floats are uploaded. A count of 0 still makes a call with an empty array, and a
// repeated name is uploaded again in record order.
TEST_F(MaterialTest, OnlyTheValueCountIsUploaded) {
    Load(MaterialFile("data/test.effect",
                      {{"g_tint", {1, 2, 3, 4}, 0}, {"g_opacity", {5, 6, 7, 8}, 1}, {"g_tint", {9, 8, 7, 6}, 4}},
                      "g_texture", "data/textures/test.dds"));
    EXPECT_THAT(Binding(),
                ElementsAre("SetFloatArray(ConstantTable#1, \"g_tint\", [])",
                            "SetFloatArray(ConstantTable#1, \"g_opacity\", [5])",
                            "SetFloatArray(ConstantTable#1, \"g_tint\", [9, 8, 7, 6])", "SetTexture(2, Texture#1)"));
}

// The fill goes into the record's reserved bytes; a fill of 0xA5 loads the same values and count
// as a fill of zero.
TEST_F(MaterialTest, ReservedBytesChangeNothing) {
    auto file = [](std::uint8_t fill) {
        return MaterialFile("data/test.effect", {{"g_tint", {1, 0.5f, 0.25f, 1}, 4, fill}}, "g_texture",
                            "data/textures/test.dds");
    };
    Load(file(0x00));
    MaterialUniform zeroFilled = material.uniforms[0];
    // Reset between the two loads, so the second load starts from an empty material.
    material = {};
    Load(file(0xA5));
    EXPECT_EQ(std::memcmp(material.uniforms[0].values, zeroFilled.values, sizeof zeroFilled.values), 0);
    EXPECT_EQ(material.uniforms[0].valueCount, zeroFilled.valueCount);
}

// A name the fragment shader's table lacks gets a null handle and no message. Binding still puts
// g_tint's values into register 0.
TEST_F(MaterialTest, NamesTheFragmentShaderLacksGiveNullHandlesAndNoMessage) {
    // "g_transform_worldToView" is a uniform of the vertex shader only.
    Load(MaterialFile("data/test.effect", {{"g_transform_worldToView", {1, 1, 1, 1}, 4}, {"g_tint", {1, 1, 1, 1}, 4}},
                      "g_texture", "data/textures/test.dds"));
    EXPECT_EQ(material.uniforms[0].handle, nullptr);
    EXPECT_STREQ(material.uniforms[1].handle, "g_tint");
    EXPECT_TRUE(MessageBoxes().empty());
    BindMaterial(material);
    EXPECT_EQ(standin::PixelConstant(graphicsContext.device, 0), (std::vector<float>{1, 1, 1, 1}));
}

// A texture that cannot be created leaves a null texture and shows no message; binding still sets
// stage 2, to null.
TEST_F(MaterialTest, AMissingTextureGivesNoMessageAndANullTexture) {
    Load(MaterialFile("data/test.effect", {}, "g_texture", "data/textures/none.dds"));
    EXPECT_EQ(material.texture, nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_THAT(Binding(), ElementsAre("SetTexture(2, null)"));
}

// A sampler name the table lacks gives an index of all ones. Each bind then writes the message
// without a newline, so two binds run together, and sets no texture.
TEST_F(MaterialTest, AFailedTextureBindWritesOneLineWithoutEndPerBind) {
    Load(MaterialFile("data/test.effect", {}, "g_missing_sampler", "data/textures/test.dds"));
    EXPECT_EQ(material.samplerIndex, static_cast<std::uint32_t>(-1));
    standin::ClearCalls();
    ::testing::internal::CaptureStderr();
    BindMaterial(material);
    BindMaterial(material);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Texture unable to setTexture unable to set");
    // -1 names no stage; the platform would take the call silently, so the game does not make it.
    EXPECT_EQ(standin::CountCalls("SetTexture"), 0u);
}

// The copy holds the same uniform array, so lowering a value through the copy changes what binding
// the original uploads. The single free at the end covers both.
TEST_F(MaterialTest, AValueLoweredThroughACopyIsWhatEveryHolderUploads) {
    Load(MaterialFile("data/test.effect", {{"g_tint", {1, 1, 1, 1}, 4}, {"g_opacity", {1, 0, 0, 0}, 1}}, "g_texture",
                      "data/textures/test.dds"));
    Material copy = material;
    copy.uniforms[1].values[0] = 0.25f;
    EXPECT_EQ(Binding()[1], "SetFloatArray(ConstantTable#1, \"g_opacity\", [0.25])");
}

// A broken file, the text its message adds after the file path, and whether the effect was loaded
// before the problem was met.
struct BrokenMaterial {
    const char* name;
    std::vector<std::byte> bytes;
    const char* problem;
    bool effectLoaded;
};
void PrintTo(const BrokenMaterial& material, std::ostream* out) { *out << material.name; }

class BrokenMaterialTest : public MaterialTest, public ::testing::WithParamInterface<BrokenMaterial> {};

// Each broken file gives exactly one message naming it and never a texture, and whatever did load
// must still bind.
TEST_P(BrokenMaterialTest, IsReportedByFileAndNeverReadPastItsEnd) {
    Load(GetParam().bytes);
    EXPECT_THAT(MessageBoxes(), ElementsAre("MessageBoxA(null, \"The material file data/test.material " +
                                            std::string(GetParam().problem) + "\", null, MB_OK)"));
    EXPECT_EQ(material.vertexShader != nullptr, GetParam().effectLoaded);
    EXPECT_EQ(material.texture, nullptr);
    BindMaterial(material); // whatever was loaded binds without reading outside it
}

// One uniform: the 17-byte path with its terminator, a 4-byte count, one 33-byte record, then
// "g_tint" and "g_texture" with terminators, then the texture path.
const std::vector<std::byte> kMaterial =
    MaterialFile("data/test.effect", {{"g_tint", {1, 1, 1, 1}, 4}}, "g_texture", "data/textures/test.dds");
// The offset of the uniform count, 17 here.
const std::size_t kAfterPath = std::strlen("data/test.effect") + 1;

// Overwrites the count with `count` in the machine's byte order.
std::vector<std::byte> WithCount(std::uint32_t count) {
    std::vector<std::byte> bytes = kMaterial;
    std::memcpy(bytes.data() + kAfterPath, &count, 4);
    return bytes;
}

// Byte 28 of the first record holds its value count; the clamping test below relies on this.
std::vector<std::byte> WithValueCount(std::uint8_t count) {
    std::vector<std::byte> bytes = kMaterial;
    bytes[kAfterPath + 4 + 28] = std::byte{count};
    return bytes;
}

// The cuts fall in each field in turn. InsideCount stops at 20 bytes, one short of a whole count.
// InsideRecords stops 20 bytes into the 33-byte record, and a count of 200 would need 6600 bytes
// of records. InsideNames stops after "g_t", NoSampler just after "g_tint" and its terminator, and
// InsideTexturePath loses the final terminator.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenMaterialTest,
    ::testing::Values(
        BrokenMaterial{"Empty", {}, "ends inside its effect path", false},
        BrokenMaterial{"InsidePath", Truncate(kMaterial, 8), "ends inside its effect path", false},
        BrokenMaterial{"InsideCount", Truncate(kMaterial, kAfterPath + 3), "ends before its uniform count", true},
        BrokenMaterial{"CountAbove255", WithCount(256), "declares more than 255 uniforms", true},
        BrokenMaterial{"InsideRecords", Truncate(kMaterial, kAfterPath + 4 + 20), "ends inside its uniform records",
                       true},
        BrokenMaterial{"MoreRecordsThanBytes", WithCount(200), "ends inside its uniform records", true},
        BrokenMaterial{"InsideNames", Truncate(kMaterial, kAfterPath + 4 + 33 + 3), "ends inside its uniform names",
                       true},
        BrokenMaterial{"NoSampler", Truncate(kMaterial, kAfterPath + 4 + 33 + 7), "ends inside its sampler name", true},
        BrokenMaterial{"InsideTexturePath", Truncate(kMaterial, kMaterial.size() - 1), "ends inside its texture path",
                       true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A value count of 200 is reported and held at 4, and loading goes on as far as the texture.
TEST_F(MaterialTest, AValueCountAboveFourIsReportedAndUploadsFour) {
    Load(WithValueCount(200));
    EXPECT_THAT(MessageBoxes(), ElementsAre("MessageBoxA(null, \"The material file data/test.material gives a uniform "
                                            "more than 4 values; it uploads 4\", null, MB_OK)"));
    EXPECT_EQ(material.uniforms[0].valueCount, 4);
    EXPECT_NE(material.texture, nullptr);
}

// The file cannot be opened: one message, and the material keeps its empty state.
TEST_F(MaterialTest, AMissingFileIsReportedAndLeavesTheMaterialEmpty) {
    LoadMaterial(material, "data/none.material");
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Failed to open the material file data/none.material\", "
                            "null, MB_OK)"));
    EXPECT_EQ(material.uniformCount, 0);
    EXPECT_EQ(material.fragmentShader, nullptr);
}

// This fragment shader yields no constant table, so no handle or sampler index is looked up. The
// index stays 0, and binding only sets the texture of stage 0.
TEST_F(MaterialTest, WithoutAFragmentConstantTableNothingIsLookedUpOrUploaded) {
    WriteFile("data/shaders/fragment.pso", ShaderTokens({0xFFFF0300u, 0x0000FFFFu}));
    Load(kMaterial);
    EXPECT_EQ(material.fragmentConstantTable, nullptr);
    EXPECT_EQ(material.uniforms[0].handle, nullptr);
    EXPECT_EQ(material.samplerIndex, 0u);
    EXPECT_THAT(Binding(), ElementsAre("SetTexture(0, Texture#1)"));
}
