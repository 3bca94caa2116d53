// The stand-in behaves as the platform does where the game meets it: its D3DX and device read
// crafted shaders as the platform would and stop the test where the platform would read outside;
// the rest was measured under Wine (empty buffers, unregistering a class, a box with a quit pending).
#include "CraftedShaders.h"
#include "GameTest.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"

namespace {

// Drives the platform layer the tests link against with sound and crafted shader bytes, empty
// buffers and odd arguments, and checks its answers. Sound bytecode is accepted by both the table
// reader and the device; bytecode the device cannot take is refused with D3DERR_INVALIDCALL; bytes
// that would make either one read outside end the process, which the death tests expect. The call
// log, the window-class registry and the message box are checked against fixed results. Tokens
// only views a byte vector as the DWORD stream these calls take, so the vector must outlive the
// pointer.
const DWORD* Tokens(const std::vector<std::byte>& bytes) { return reinterpret_cast<const DWORD*>(bytes.data()); }

// Finds a crafted shader by name; an unknown name fails the test but still returns an empty vector
// so the caller can go on.
std::vector<std::byte> Crafted(const std::vector<CraftedShader>& shaders, const std::string& name) {
    for (const CraftedShader& shader : shaders) {
        if (shader.name == name) {
            return shader.bytes;
        }
    }
    ADD_FAILURE() << "no crafted shader " << name;
    return {};
}

} // namespace

class StandinPlatformTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateDevice();
    }
    // Starts null, so the checks after a call see only what that call wrote.
    ID3DXConstantTable* table = nullptr;
};

using StandinPlatformDeathTest = StandinPlatformTest;

TEST_F(StandinPlatformTest, D3DXReadsASoundTableAndTheDeviceMakesItsShader) {
    std::vector<std::byte> bytes = TransformVertexShader().Bytes();
    EXPECT_EQ(D3DXGetShaderConstantTable(Tokens(bytes), &table), D3D_OK);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetConstantByName(nullptr, "g_transform_worldToView"), "g_transform_worldToView");
    IDirect3DVertexShader9* shader = nullptr;
    EXPECT_EQ(graphicsContext.device->CreateVertexShader(Tokens(bytes), &shader), D3D_OK);
    EXPECT_NE(shader, nullptr);
}

TEST_F(StandinPlatformTest, TheDeviceRefusesAVersionAboveThreeAndAnInstructionTheStageLacks) {
    ShaderParts parts = TransformVertexShader();
    // Only the minor version is raised, to 3_1, so the refusal comes from the version alone.
    parts.version = 0xFFFE0301;
    IDirect3DVertexShader9* shader = nullptr;
    // The temporary from Bytes lives until the end of the full expression, so the pointer from
    // Tokens stays valid for the call.
    EXPECT_EQ(graphicsContext.device->CreateVertexShader(Tokens(parts.Bytes()), &shader), D3DERR_INVALIDCALL);
    parts = TransformVertexShader();
    parts.body.insert(parts.body.end(), {0x01000041, 0x800F0000}); // texkill r0: pixel shaders only
    EXPECT_EQ(graphicsContext.device->CreateVertexShader(Tokens(parts.Bytes()), &shader), D3DERR_INVALIDCALL);
}

TEST_F(StandinPlatformDeathTest, D3DXStopsTheTestOnANameOutsideItsTable) {
    std::vector<std::byte> bytes = Crafted(UnsafeTableVertexShaders(), "NameOutside");
    EXPECT_DEATH(D3DXGetShaderConstantTable(Tokens(bytes), &table), "D3DX's constant table reader reads outside");
}

TEST_F(StandinPlatformDeathTest, D3DXStopsTheTestOnStructureMembersOutsideItsTable) {
    std::vector<std::byte> bytes = Crafted(UnsafeTableVertexShaders(), "StructMembersOutside");
    EXPECT_DEATH(D3DXGetShaderConstantTable(Tokens(bytes), &table), "reads outside");
}

TEST_F(StandinPlatformDeathTest, D3DXStopsTheTestOnAStructureThatContainsItself) {
    std::vector<std::byte> bytes = Crafted(UnsafeTableVertexShaders(), "StructContainsItself");
    EXPECT_DEATH(D3DXGetShaderConstantTable(Tokens(bytes), &table), "exhaust the platform's stack or memory");
}

TEST_F(StandinPlatformDeathTest, D3DXStopsTheTestCopyingATableOfLengthZero) {
    if (!standin::KnowsBoundsOfGivenBytes()) {
        GTEST_SKIP() << "the bounds of the game's bytes are known only under AddressSanitizer";
    }
    std::vector<std::byte> bytes = Crafted(UnsafeTableVertexShaders(), "ZeroLengthCommentInDefValues");
    EXPECT_DEATH(D3DXGetShaderConstantTable(Tokens(bytes), &table), "D3DX's copy of the constant table reads outside");
}

TEST_F(StandinPlatformDeathTest, TheDeviceStopsTheTestReadingOperandsPastTheEnd) {
    if (!standin::KnowsBoundsOfGivenBytes()) {
        GTEST_SKIP() << "the bounds of the game's bytes are known only under AddressSanitizer";
    }
    ShaderParts parts = TransformVertexShader();
    parts.body.push_back(0x00000004); // mad, with a length of 0: its four operands lie past the end token
    std::vector<std::byte> bytes = parts.Bytes();
    IDirect3DVertexShader9* shader = nullptr;
    EXPECT_DEATH(graphicsContext.device->CreateVertexShader(Tokens(bytes), &shader),
                 "the device's shader parser reads outside");
}

TEST_F(StandinPlatformTest, EmptyBuffersAreRefusedAsUnderWine) {
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    // 0x80070057 is the HRESULT E_INVALIDARG, a different code from D3DERR_INVALIDCALL.
    const HRESULT invalidArgument = static_cast<HRESULT>(0x80070057u);
    EXPECT_EQ(graphicsContext.device->CreateVertexBuffer(0, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &vertices, nullptr),
              invalidArgument);
    EXPECT_EQ(graphicsContext.device->CreateIndexBuffer(0, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_DEFAULT,
                                                        &indices, nullptr),
              invalidArgument);
}

TEST_F(StandinPlatformTest, ATextureOnAStageThatIsNoneIsAcceptedSilentlyAsUnderWine) {
    // Casting -1 to DWORD gives stage 0xFFFFFFFF; a null texture there still returns D3D_OK.
    EXPECT_EQ(graphicsContext.device->SetTexture(static_cast<DWORD>(-1), nullptr), D3D_OK);
}

TEST_F(StandinPlatformTest, TheLogNamesTheValuesItKnowsAndGivesAnyOtherAsItsNumber) {
    // Clearing first leaves only the calls below in the log, so the expected list matches from its
    // first element.
    standin::ClearCalls();
    // The fill mode and a triangle strip: values of the platform's enums that the game never passes.
    graphicsContext.device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(8), 1);
    graphicsContext.device->SetRenderState(D3DRS_CULLMODE, 7);
    graphicsContext.device->Clear(0, nullptr, D3DCLEAR_TARGET | 0x100, 0x00FF00FF, 0.5f, 0);
    graphicsContext.device->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(5), 0, 0, 3, 0, 1);
    MessageBoxA(nullptr, "text", nullptr, MB_YESNO | MB_ICONQUESTION | 0x1000);
    MessageBoxA(nullptr, "text", nullptr, 0x35);
    GetAsyncKeyState(0x70);
    // Known names are printed, and leftover flag bits follow in hex, as 0x100 after
    // D3DCLEAR_TARGET. A value with no known name prints as a decimal number: 0x35 splits into 5
    // and 48, and the key code 0x70 is logged as 112.
    EXPECT_THAT(standin::Calls(),
                ::testing::ElementsAre("SetRenderState(8, 1)", "SetRenderState(D3DRS_CULLMODE, 7)",
                                       "Clear(0, null, D3DCLEAR_TARGET|0x100, 0x00FF00FF, 0.5, 0)",
                                       "DrawIndexedPrimitive(5, 0, 0, 3, 0, 1)",
                                       "MessageBoxA(null, \"text\", null, MB_YESNO|MB_ICONQUESTION|0x1000)",
                                       "MessageBoxA(null, \"text\", null, 5|48)", "GetAsyncKeyState(112)"));
}

TEST_F(StandinPlatformTest, AClassIsNotUnregisteredWhileAWindowOfItLivesNorWhenUnknown) {
    const char* name = "Vostrel's Main Window Class";
    // While the main window lives the class has a window, so unregistering fails; after the first
    // success the class is gone, so the second attempt fails too.
    EXPECT_FALSE(UnregisterClassA(name, nullptr));
    EXPECT_EQ(GetLastError(), 1412u); // ERROR_CLASS_HAS_WINDOWS
    ASSERT_TRUE(DestroyWindow(mainWindow));
    EXPECT_TRUE(UnregisterClassA(name, nullptr));
    EXPECT_FALSE(UnregisterClassA(name, nullptr));
    EXPECT_EQ(GetLastError(), 1411u); // ERROR_CLASS_DOES_NOT_EXIST
}

TEST_F(StandinPlatformTest, ABoxEndsAtOnceWhileAQuitIsPendingAndLeavesItPending) {
    standin::ScriptMessageBoxAnswers({IDYES});
    PostQuitMessage(7);
    // With WM_QUIT posted, the box returns IDOK at once instead of the scripted IDYES, and the
    // quit stays queued with its exit code 7.
    EXPECT_EQ(MessageBoxA(nullptr, "Are you sure you want to quit?", "Exit Program?", MB_YESNO), IDOK);
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    // The scripted answer was never used: the next box takes it.
    EXPECT_EQ(MessageBoxA(nullptr, "Are you sure you want to quit?", "Exit Program?", MB_YESNO), IDYES);
}
