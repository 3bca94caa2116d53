// Effect files, the two shaders with their constant tables and transform handles, and binding.
#include <cstring>

#include "Fixtures.h"
#include "GameTest.h"
#include "graphics/GraphicsContext.h"
#include "materials/Effect.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
// The text each failed transform lookup shows; it names no uniform, so the three failures of one
// shader give three identical boxes.
const std::string kUniformMissing =
    "MessageBoxA(null, \"Direct3D failed to find the Uniform for vertex shader \", null, MB_OK)";
}

// Each test starts with an open device whose set-up calls are already cleared, and with the two
// test shaders written to data/shaders, so an effect file only has to point at them.
class EffectTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateDevice();
        WriteTestShaders();
    }
    // Zero-initialised so every handle and shader pointer starts null, which the tests on failed
    // loads rely on.
    Effect effect = {};
};

// Flag byte 15 sets all four low bits. The expected calls show the fragment shader's table is read
// and its shader created before anything of the vertex shader, and the vertex table's three
// lookups come before CreateVertexShader.
TEST_F(EffectTest, LoadsTheFragmentShaderFirstThenTheVertexShaderWithItsHandles) {
    WriteTestEffect(15);
    LoadEffect(effect, "data/test.effect");
    EXPECT_EQ(effect.flags, 15);
    EXPECT_THAT(standin::Calls(), ElementsAre("D3DXGetShaderConstantTable(ps_3_0)", "CreatePixelShader(ps_3_0)",
                                              "D3DXGetShaderConstantTable(vs_3_0)",
                                              "GetConstantByName(ConstantTable#2, null, \"g_transform_localToWorld\")",
                                              "GetConstantByName(ConstantTable#2, null, \"g_transform_worldToView\")",
                                              "GetConstantByName(ConstantTable#2, null, \"g_transform_viewToScreen\")",
                                              "CreateVertexShader(vs_3_0)"));
    // The handles compare equal, as C strings, to the uniform names they were looked up by.
    EXPECT_STREQ(effect.localToWorldHandle, "g_transform_localToWorld");
    EXPECT_STREQ(effect.worldToViewHandle, "g_transform_worldToView");
    EXPECT_STREQ(effect.viewToScreenHandle, "g_transform_viewToScreen");
    EXPECT_NE(effect.vertexShader, nullptr);
    EXPECT_NE(effect.fragmentShader, nullptr);
    EXPECT_NE(effect.fragmentConstantTable, nullptr);
    EXPECT_TRUE(MessageBoxes().empty());
}

struct FlagCase {
    const char* name;
    std::uint8_t flags;
    std::vector<std::string> states;
};
// Names each parameter in test output; int{} makes the flag byte print as a number rather than as
// a character.
void PrintTo(const FlagCase& flagCase, std::ostream* out) {
    *out << flagCase.name << " (flag byte " << int{flagCase.flags} << ")";
}

class BindEffectTest : public EffectTest, public ::testing::WithParamInterface<FlagCase> {};

// Calls are cleared after loading so only BindEffect's own calls are compared: both shaders first,
// vertex before pixel, then the states that the flag byte picks.
TEST_P(BindEffectTest, SetsBothShadersAndExactlyTheStatesOfItsFlags) {
    WriteTestEffect(GetParam().flags);
    LoadEffect(effect, "data/test.effect");
    standin::ClearCalls();
    BindEffect(effect);
    std::vector<std::string> expected = {"SetVertexShader(VertexShader#1)", "SetPixelShader(PixelShader#1)"};
    expected.insert(expected.end(), GetParam().states.begin(), GetParam().states.end());
    EXPECT_THAT(standin::Calls(), ElementsAreArray(expected));
}

// From these cases, bit 0 (value 1) turns on blending with source alpha over inverse source alpha
// and bit 2 (value 4) turns on depth writing, so 5 = 0b0101 gives just those two. Bits 1 and 3
// together add the less-equal depth test and counter-clockwise culling. Bits 4 to 7 are ignored,
// as 240 = 0xF0 binds exactly like 0.
INSTANTIATE_TEST_SUITE_P(
    FlagBytes, BindEffectTest,
    ::testing::Values(
        FlagCase{"NoFlags",
                 0,
                 {"SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)", "SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE)",
                  "SetRenderState(D3DRS_ZWRITEENABLE, FALSE)", "SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)"}},
        FlagCase{"AllFourFlags",
                 15,
                 {"SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)", "SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)",
                  "SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)", "SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE)",
                  "SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL)", "SetRenderState(D3DRS_ZWRITEENABLE, TRUE)",
                  "SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW)"}},
        FlagCase{"OnlyBitsAboveTheFour",
                 240,
                 {"SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)", "SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE)",
                  "SetRenderState(D3DRS_ZWRITEENABLE, FALSE)", "SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)"}},
        FlagCase{"BlendingAndDepthWriting",
                 5,
                 {"SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)", "SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)",
                  "SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)", "SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE)",
                  "SetRenderState(D3DRS_ZWRITEENABLE, TRUE)", "SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The two effects are bound without loading, so only render states are recorded. A clear flag only
// turns its enable state off: SRCBLEND, DESTBLEND and ZFUNC keep the values the full bind wrote,
// while ALPHABLENDENABLE and ZENABLE read 0.
TEST_F(EffectTest, StatesThatAClearBitDoesNotNameCarryOverFromTheLastBind) {
    Effect everything = {};
    everything.flags = static_cast<EffectFlags>(15);
    Effect nothing = {};
    BindEffect(everything);
    BindEffect(nothing);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_SRCBLEND), 5u);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_DESTBLEND), 6u);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_ZFUNC), 4u);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_ZENABLE), 0u);
}

// With no uniforms declared, each of the three lookups fails and shows its own box, yet
// LoadVertexShader still returns true, creates the shader and leaves the handles null.
TEST_F(EffectTest, AVertexShaderWithoutTheTransformsGivesThreeBoxesAndIsStillCreated) {
    WriteFile("data/shaders/vertex.vso", VertexShaderFile({}));
    EXPECT_TRUE(LoadVertexShader(effect, "data/shaders/vertex.vso"));
    EXPECT_THAT(MessageBoxes(), ElementsAre(kUniformMissing, kUniformMissing, kUniformMissing));
    EXPECT_NE(effect.vertexShader, nullptr);
    EXPECT_EQ(effect.localToWorldHandle, nullptr);
}

// Only worldToView is declared, so the lookups for localToWorld and viewToScreen fail. Cutting
// each call at its '(' keeps just the function names, which shows each box directly follows the
// lookup that failed.
TEST_F(EffectTest, EachMissingTransformIsReportedRightAfterItsLookup) {
    WriteFile("data/shaders/vertex.vso", VertexShaderFile({"g_transform_worldToView"}));
    LoadVertexShader(effect, "data/shaders/vertex.vso");
    std::vector<std::string> order;
    for (const auto& call : standin::Calls()) {
        if (call.starts_with("GetConstantByName") || call.starts_with("MessageBoxA")) {
            order.push_back(call.substr(0, call.find('(')));
        }
    }
    EXPECT_THAT(order, ElementsAre("GetConstantByName", "MessageBoxA", "GetConstantByName", "GetConstantByName",
                                   "MessageBoxA"));
}

// The vertex shader lacks only viewToScreen, giving one uniform box. Because the fragment shader
// loads first, its creation failure is shown before that box and before the vertex creation
// failure.
TEST_F(EffectTest, WhenBothShadersFailTheFragmentMessageComesFirst) {
    WriteFile("data/shaders/vertex.vso", VertexShaderFile({"g_transform_localToWorld", "g_transform_worldToView"}));
    WriteTestEffect(0);
    standin::FailCall("CreatePixelShader");
    standin::FailCall("CreateVertexShader");
    LoadEffect(effect, "data/test.effect");
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Direct3D failed to create the fragment shader\", null, MB_OK)",
                            kUniformMissing,
                            "MessageBoxA(null, \"Direct3D failed to create the vertex shader\", null, MB_OK)"));
    EXPECT_EQ(effect.fragmentShader, nullptr);
    EXPECT_EQ(effect.vertexShader, nullptr);
    standin::ClearCalls();
    BindEffect(effect); // still binds: the null shaders are set
    EXPECT_EQ(standin::Calls()[0], "SetVertexShader(null)");
    EXPECT_EQ(standin::Calls()[1], "SetPixelShader(null)");
}

// Five 0xFF bytes after the flag byte are not read: flags stays 9 (bits 0 and 3) and no box is
// shown.
TEST_F(EffectTest, BytesAfterTheFlagByteChangeNothing) {
    WriteFile("data/test.effect", Concatenate(EffectFile("data/shaders/fragment.pso", "data/shaders/vertex.vso", 9),
                                              std::vector<std::byte>(5, std::byte{0xFF})));
    LoadEffect(effect, "data/test.effect");
    EXPECT_EQ(effect.flags, 9);
    EXPECT_TRUE(MessageBoxes().empty());
}

// Each size stops short of the whole file, the last one dropping only the flag byte; a file cut
// anywhere gives the single box naming its path and never reaches a constant table read.
TEST_F(EffectTest, AnEffectFileEndingEarlyLoadsNoShaderAndSaysSo) {
    const std::vector<std::byte> whole = EffectFile("data/shaders/fragment.pso", "data/shaders/vertex.vso", 15);
    for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{26}, std::size_t{40}, whole.size() - 1}) {
        // Cleared on each pass so the counts below cover one size only.
        standin::ClearCalls();
        WriteFile("data/short.effect", Truncate(whole, size));
        Effect loaded = {};
        LoadEffect(loaded, "data/short.effect");
        EXPECT_THAT(MessageBoxes(), ElementsAre("MessageBoxA(null, \"The effect file data/short.effect ends before its "
                                                "two shader paths and its flag byte\", null, MB_OK)"))
            << size << " bytes";
        EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u);
    }
}

// A missing fragment shader file is reported and the vertex shader still loads; a missing effect
// file gets its own box.
TEST_F(EffectTest, MissingFilesAreReportedAndLoadingGoesOn) {
    WriteFile("data/test.effect", EffectFile("data/shaders/none.pso", "data/shaders/vertex.vso", 15));
    LoadEffect(effect, "data/test.effect");
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Failed to open the shader file data/shaders/none.pso\", "
                            "null, MB_OK)"));
    EXPECT_NE(effect.vertexShader, nullptr);
    standin::ClearCalls();
    Effect missing = {};
    LoadEffect(missing, "data/none.effect");
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Failed to open the effect file data/none.effect\", null, MB_OK)"));
}

// Every stream gets the same box, LoadFragmentShader returns false, and neither the constant table
// read nor CreatePixelShader is called.
TEST_F(EffectTest, BytecodeThatIsNotAWholeShaderNeverReachesThePlatform) {
    std::vector<std::byte> shader = FragmentShaderFile();
    const std::vector<std::vector<std::byte>> broken = {
        Truncate(shader, shader.size() - 4), // no end token
        Truncate(shader, shader.size() - 2), // not whole tokens
        VertexShaderFile(),                  // the other kind
        Truncate(shader, 24),                // cut inside the table
    };
    for (const auto& bytes : broken) {
        standin::ClearCalls();
        WriteFile("data/shaders/broken.pso", bytes);
        Effect loaded = {};
        EXPECT_FALSE(LoadFragmentShader(loaded, "data/shaders/broken.pso"));
        EXPECT_THAT(MessageBoxes(), ElementsAre("MessageBoxA(null, \"The shader file data/shaders/broken.pso is not a "
                                                "whole ps_3_0 shader\", null, MB_OK)"));
        EXPECT_EQ(standin::CountCalls("CreatePixelShader"), 0u);
        EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u);
    }
}

// The bare stream has no constant table, so vertexConstantTable stays null and no lookup is made,
// yet each of the three handles is still reported missing.
TEST_F(EffectTest, AShaderWithoutAConstantTableIsCreatedAndItsLookupsSkipped) {
    // vs_3_0, mov o0 would need declarations: the smallest valid stream is a version and an end.
    WriteFile("data/shaders/bare.vso", ShaderTokens({0xFFFE0300u, 0x0000FFFFu}));
    EXPECT_TRUE(LoadVertexShader(effect, "data/shaders/bare.vso"));
    EXPECT_EQ(effect.vertexConstantTable, nullptr);
    EXPECT_EQ(standin::CountCalls("GetConstantByName"), 0u);
    EXPECT_THAT(MessageBoxes(), ElementsAre(kUniformMissing, kUniformMissing, kUniformMissing));
}

TEST_F(EffectTest, AConstantTableWithAnOffsetOutsideItNeverReachesD3DX) {
    std::vector<std::byte> shader = FragmentShaderFile();
    // The first constant's name offset (table offset 28, after version, comment token and FOURCC).
    const std::uint32_t outside = 0x7FFF0000;
    std::memcpy(shader.data() + 12 + 28, &outside, 4);
    WriteFile("data/shaders/odd.pso", shader);
    // LoadFragmentShader still returns true: only the table read is skipped and the table left
    // null.
    EXPECT_TRUE(LoadFragmentShader(effect, "data/shaders/odd.pso"));
    EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u);
    EXPECT_EQ(effect.fragmentConstantTable, nullptr);
    EXPECT_NE(effect.fragmentShader, nullptr); // the device ignores comments: the shader is fine
}

// Release order is vertex then fragment, and the constant tables stay set. A second call finds
// both shader pointers null and releases nothing, so the Release count stays at 2.
TEST_F(EffectTest, ReleasingTheShadersReleasesVertexThenFragmentAndKeepsTheConstantTables) {
    WriteTestEffect(15);
    LoadEffect(effect, "data/test.effect");
    standin::ClearCalls();
    ReleaseEffectShaders(effect);
    EXPECT_THAT(standin::Calls(), ElementsAre("Release(VertexShader#1)", "Release(PixelShader#1)"));
    EXPECT_EQ(effect.vertexShader, nullptr);
    EXPECT_EQ(effect.fragmentShader, nullptr);
    EXPECT_NE(effect.vertexConstantTable, nullptr);
    EXPECT_NE(effect.fragmentConstantTable, nullptr);
    ReleaseEffectShaders(effect);
    EXPECT_EQ(standin::CountCalls("Release("), 2u);
}
