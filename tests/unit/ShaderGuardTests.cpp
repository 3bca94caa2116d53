// What the game gives the platform of a shader file: crafted bytes that the device or D3DX would
// read outside of are refused before either sees them, reported once and naming the file; unusual
// bytes the platform reads safely are not refused.
#include "CraftedShaders.h"
#include "Fixtures.h"
#include "GameTest.h"
#include "graphics/GraphicsContext.h"
#include "materials/Effect.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::string Box(const std::string& text) { return "MessageBoxA(null, \"" + text + "\", null, MB_OK)"; }

std::string CaseName(const ::testing::TestParamInfo<CraftedShader>& info) { return info.param.name; }

} // namespace

class ShaderGuardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateDevice();
    }
    bool LoadVertex(const std::vector<std::byte>& bytes) {
        WriteFile("data/crafted.vso", bytes);
        return LoadVertexShader(effect, "data/crafted.vso");
    }
    Effect effect = {};
};

class NotWholeShaderTest : public ShaderGuardTest, public ::testing::WithParamInterface<CraftedShader> {};

TEST_P(NotWholeShaderTest, ReachesNeitherD3DXNorTheDevice) {
    EXPECT_FALSE(LoadVertex(GetParam().bytes));
    EXPECT_THAT(MessageBoxes(), ElementsAre(Box("The shader file data/crafted.vso is not a whole vs_3_0 shader")));
    EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u);
    EXPECT_EQ(standin::CountCalls("CreateVertexShader"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Crafted, NotWholeShaderTest, ::testing::ValuesIn(NotWholeVertexShaders()), CaseName);

class UnsafeTableShaderTest : public ShaderGuardTest, public ::testing::WithParamInterface<CraftedShader> {};

TEST_P(UnsafeTableShaderTest, IsReportedOnceAndItsTableNeverReachesD3DX) {
    EXPECT_TRUE(LoadVertex(GetParam().bytes));
    EXPECT_THAT(MessageBoxes(),
                ElementsAre(Box("The shader file data/crafted.vso has a constant table that D3DX cannot read safely")));
    EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u);
    EXPECT_EQ(effect.vertexConstantTable, nullptr);
    // The device reads the instructions, which are sound: the shader is still made.
    EXPECT_NE(effect.vertexShader, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Crafted, UnsafeTableShaderTest, ::testing::ValuesIn(UnsafeTableVertexShaders()), CaseName);

class UnusualShaderTest : public ShaderGuardTest, public ::testing::WithParamInterface<CraftedShader> {};

TEST_P(UnusualShaderTest, LoadsWithItsTransformHandles) {
    EXPECT_TRUE(LoadVertex(GetParam().bytes));
    EXPECT_THAT(MessageBoxes(), IsEmpty());
    EXPECT_STREQ(effect.localToWorldHandle, "g_transform_localToWorld");
    EXPECT_STREQ(effect.viewToScreenHandle, "g_transform_viewToScreen");
    EXPECT_NE(effect.vertexShader, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Crafted, UnusualShaderTest, ::testing::ValuesIn(UnusualButSafeVertexShaders()), CaseName);

TEST_F(ShaderGuardTest, ATableD3DXRefusesSafelyIsHandedOverAndItsUniformsAreMissing) {
    ShaderParts parts = TransformVertexShader();
    parts.TableWord(0) = 29; // the header's own size: D3DX checks it and gives no table
    EXPECT_TRUE(LoadVertex(parts.Bytes()));
    EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 1u);
    const std::string missing = Box("Direct3D failed to find the Uniform for vertex shader ");
    EXPECT_THAT(MessageBoxes(), ElementsAre(missing, missing, missing));
}

TEST_F(ShaderGuardTest, AFragmentShaderWithAnUnsafeTableIsMadeWithoutATable) {
    std::vector<std::byte> bytes = FragmentShaderFile();
    std::uint32_t infos;
    std::memcpy(&infos, bytes.data() + 12 + 16, 4); // the table starts after the version, comment and FOURCC
    const std::uint32_t outside = 0x40000000;
    std::memcpy(bytes.data() + 12 + infos, &outside, 4); // the first constant's name
    WriteFile("data/crafted.pso", bytes);
    EXPECT_TRUE(LoadFragmentShader(effect, "data/crafted.pso"));
    EXPECT_THAT(MessageBoxes(),
                ElementsAre(Box("The shader file data/crafted.pso has a constant table that D3DX cannot read safely")));
    EXPECT_EQ(effect.fragmentConstantTable, nullptr);
    EXPECT_NE(effect.fragmentShader, nullptr);
}
