// The graphics context: creating the interface and device, start-up order, failure reports and
// the release of everything at the end.
#include "Fixtures.h"
#include "GameTest.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/Scene.h"

using ::testing::ElementsAre;

namespace {
// Keeps the logged calls whose name is in `names`, in log order. Matching the name plus an opening
// parenthesis stops it from matching a longer name that begins the same way.
std::vector<std::string> CallsNamed(std::initializer_list<const char*> names) {
    std::vector<std::string> found;
    for (const auto& call : standin::Calls()) {
        for (const char* name : names) {
            if (call.starts_with(std::string(name) + "(")) {
                found.push_back(call);
            }
        }
    }
    return found;
}
} // namespace

class GraphicsContextTest : public GameTest {
protected:
    // Opens the main window and then empties the call log, so each expected list starts at the
    // first graphics call.
    void OpenWindow() {
        ASSERT_TRUE(OpenMainWindow());
        standin::ClearCalls();
    }
};

TEST_F(GraphicsContextTest, CreatesTheDeviceWithExactlyTheseParameters) {
    OpenWindow();
    // Set by hand because this test calls the two creation steps directly rather than
    // InitializeGraphics. The window appears as hwnd#1, both as the focus window and inside the
    // presentation parameters.
    graphicsContext.renderWindow = mainWindow;
    ASSERT_TRUE(CreateDirect3DInterface());
    ASSERT_TRUE(CreateDirect3DDevice());
    EXPECT_THAT(
        standin::Calls(),
        ElementsAre("Direct3DCreate9(D3D_SDK_VERSION)",
                    "CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd#1, D3DCREATE_HARDWARE_VERTEXPROCESSING, "
                    "{0 0 D3DFMT_X8R8G8B8 1 D3DMULTISAMPLE_NONE 0 D3DSWAPEFFECT_DISCARD hwnd#1 TRUE TRUE "
                    "D3DFMT_D16 0 0 D3DPRESENT_INTERVAL_DEFAULT})"));
    EXPECT_NE(graphicsContext.device, nullptr);
}

// When the interface fails, the message goes once to the debugger and once to a box, no device is
// attempted and nothing is released. The window is kept, which shows this path does not run
// shutdown.
TEST_F(GraphicsContextTest, NoInterfaceShowsOneBoxAndLoadsNothing) {
    OpenWindow();
    standin::FailCall("Direct3DCreate9");
    EXPECT_FALSE(InitializeGraphics());
    EXPECT_THAT(CallsNamed({"OutputDebugStringA", "MessageBoxA", "CreateDevice", "Release"}),
                ElementsAre("OutputDebugStringA(\"DirectX failed to create a Direct3D9 interface\")",
                            "MessageBoxA(null, \"DirectX failed to create a Direct3D9 interface\", null, MB_OK)"));
    EXPECT_EQ(graphicsContext.renderWindow, mainWindow); // not shut down
}

TEST_F(GraphicsContextTest, NoDeviceShowsOneBoxAndLeavesEverythingNull) {
    OpenWindow();
    standin::FailCall("CreateDevice");
    EXPECT_FALSE(InitializeGraphics());
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Direct3D failed to create a Direct3D9 device\", null, MB_OK)"));
    EXPECT_EQ(graphicsContext.direct3D, nullptr);
    EXPECT_EQ(graphicsContext.device, nullptr);
    EXPECT_EQ(graphicsContext.renderWindow, nullptr);
    EXPECT_EQ(standin::LiveObjectCount(), 0u);
}

// Meshes load in order and loading stops at the first failure: two meshes are complete, the third
// lacks its index buffer, and no material is reached. Each mesh is released as vertex buffer,
// index buffer, unbound declaration, declaration; then come the device and the interface.
TEST_F(GraphicsContextTest, ThirdMeshFailingReleasesWhatWasCreatedAndLoadsNoMore) {
    UseGameContent();
    OpenWindow();
    standin::FailCall("CreateIndexBuffer", 1, 2); // the third mesh's index buffer
    EXPECT_FALSE(InitializeGraphics());
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Direct3D failed to create an index buffer\", null, MB_OK)"));
    EXPECT_EQ(standin::CountCalls("CreateVertexDeclaration"), 3u);
    EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u); // no material
    EXPECT_THAT(CallsNamed({"Release", "SetVertexDeclaration"}),
                ElementsAre("SetVertexDeclaration(VertexDeclaration#1)", "SetVertexDeclaration(VertexDeclaration#2)",
                            "SetVertexDeclaration(VertexDeclaration#3)", "Release(VertexBuffer#1)",
                            "Release(IndexBuffer#1)", "SetVertexDeclaration(null)", "Release(VertexDeclaration#1)",
                            "Release(VertexBuffer#2)", "Release(IndexBuffer#2)", "SetVertexDeclaration(null)",
                            "Release(VertexDeclaration#2)", "Release(VertexBuffer#3)", "SetVertexDeclaration(null)",
                            "Release(VertexDeclaration#3)", "Release(Device#1)", "Release(Direct3D#1)"));
    EXPECT_EQ(standin::LiveObjectCount(), 0u);
}

TEST_F(GraphicsContextTest, StartUpSetsTheDepthStatesAfterTheMaterials) {
    UseGameContent();
    OpenWindow();
    ASSERT_TRUE(InitializeGraphics());
    EXPECT_TRUE(MessageBoxes().empty());
    std::vector<std::string> afterLastTexture;
    bool seen = false;
    for (const auto& call : standin::Calls()) {
        // Each GetSamplerIndex restarts the list, so only the calls after the last one remain. The
        // depth states must therefore come after the last material's texture.
        if (call.starts_with("GetSamplerIndex")) {
            seen = true;
            afterLastTexture.clear();
        } else if (seen) {
            afterLastTexture.push_back(call);
        }
    }
    EXPECT_THAT(afterLastTexture,
                ElementsAre("SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE)", "SetRenderState(D3DRS_ZWRITEENABLE, TRUE)",
                            "SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL)"));
    // These are the numeric values of D3DZB_TRUE, TRUE and D3DCMP_LESSEQUAL.
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_ZENABLE), 1u);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_ZWRITEENABLE), 1u);
    EXPECT_EQ(standin::RenderStateOf(graphicsContext.device, D3DRS_ZFUNC), 4u);
}

TEST_F(GraphicsContextTest, ShutDownReleasesShadersThenMeshesThenDeviceThenInterface) {
    UseGameContent();
    OpenWindow();
    ASSERT_TRUE(InitializeGraphics());
    // Kept before shutdown so the test can show these were set and were then cleared, rather than
    // never made.
    IDirect3DVertexShader9* firstVertexShader = sceneMaterials[0].vertexShader;
    IDirect3DPixelShader9* firstFragmentShader = sceneMaterials[0].fragmentShader;
    standin::ClearCalls();
    ShutDownGraphics();
    std::vector<std::string> expected;
    for (int material = 0; material < 6; ++material) {
        expected.push_back("Release(VertexShader#" + std::to_string(material + 1) + ")");
        expected.push_back("Release(PixelShader#" + std::to_string(material + 1) + ")");
    }
    for (int mesh = 1; mesh <= 5; ++mesh) {
        std::string n = std::to_string(mesh);
        expected.insert(expected.end(), {"Release(VertexBuffer#" + n + ")", "Release(IndexBuffer#" + n + ")",
                                         "SetVertexDeclaration(null)", "Release(VertexDeclaration#" + n + ")"});
    }
    expected.insert(expected.end(), {"Release(Device#1)", "Release(Direct3D#1)"});
    EXPECT_EQ(standin::Calls(), expected);
    EXPECT_NE(firstVertexShader, nullptr);
    EXPECT_NE(firstFragmentShader, nullptr);
    EXPECT_EQ(sceneMaterials[0].vertexShader, nullptr);
    EXPECT_EQ(sceneMeshes[4].vertexDeclaration, nullptr);
    EXPECT_EQ(graphicsContext.renderWindow, nullptr);
    // Constant tables and textures live until the process ends.
    EXPECT_EQ(standin::LiveObjectCount(), 6u * 2 + 6);
}

// A context holding only a window handle: shutdown makes no platform call, clears the window, and
// a second call does the same.
TEST_F(GraphicsContextTest, ShutDownOnAnEmptyContextOnlyClearsTheWindowAndIsSafeTwice) {
    graphicsContext.renderWindow = reinterpret_cast<HWND>(0x1234);
    ShutDownGraphics();
    ShutDownGraphics();
    EXPECT_TRUE(standin::Calls().empty());
    EXPECT_EQ(graphicsContext.renderWindow, nullptr);
}
