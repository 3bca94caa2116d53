// One frame: its exact calls, the matrices uploaded, and what it does with odd scenes.
#include "Fixtures.h"
#include "GameTest.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/FrameRenderer.h"
#include "scene/Scene.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class FrameRendererTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateDevice();
    }
    // One renderable with a loaded triangle and a material of the test effect.
    void AddRenderable(Renderable& renderable, std::uint32_t triangles) {
        // All indices are 0, so every triangle uses the single vertex and the triangle count alone
        // sets what DrawIndexedPrimitive is told.
        std::vector<std::uint32_t> indices(triangles * 3, 0);
        WriteFile("data/shape.mesh", MeshFile({{0, 0, 0, 0, 0, 0}}, indices));
        WriteTestShaders();
        WriteTestEffect(0);
        // The texture path names no written file; the frame then sets a null texture at stage 2,
        // the sampler register g_texture takes.
        WriteFile("data/test.material",
                  MaterialFile("data/test.effect", {{"g_tint", {1, 1, 1, 1}, 4}}, "g_texture", "data/none.dds"));
        ASSERT_TRUE(LoadMesh(renderable.mesh, "data/shape.mesh"));
        LoadMaterial(renderable.material, "data/test.material");
        // LoadMaterial's uniform array is handed to TearDown to be freed with delete[].
        FreeAtEnd(renderable.material.uniforms);
        sceneList.Append(renderable);
    }
};

// With nothing in the list, the frame only clears to opaque black with depth 1, then begins, ends
// and presents.
TEST_F(FrameRendererTest, AnEmptyListOnlyClearsBeginsEndsAndPresents) {
    RenderFrame();
    EXPECT_THAT(standin::Calls(), ElementsAre("Clear(0, null, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0)",
                                              "BeginScene()", "EndScene()", "Present(null, null, null, null)"));
}

// Loading calls are cleared so the list starts at the frame. Constant table #1 is the fragment
// shader's, read first on load, and #2 the vertex shader's. Each matrix is written in rows, so
// localToWorld carries the position (2, 3, -4) in its last column, worldToView moves z by -10, and
// viewToScreen's last row (0, 0, -1, 0) puts -z into w.
TEST_F(FrameRendererTest, DrawsARenderableWithItsBindsTransformsStreamAndIndices) {
    Renderable renderable = {};
    renderable.position = {2, 3, -4};
    AddRenderable(renderable, 1);
    standin::ClearCalls();
    RenderFrame();
    const std::string table = "ConstantTable#2";
    EXPECT_THAT(standin::Calls(),
                ElementsAre("Clear(0, null, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0)", "BeginScene()",
                            "SetVertexShader(VertexShader#1)", "SetPixelShader(PixelShader#1)",
                            "SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)",
                            "SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE)", "SetRenderState(D3DRS_ZWRITEENABLE, FALSE)",
                            "SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)",
                            "SetFloatArray(ConstantTable#1, \"g_tint\", [1, 1, 1, 1])", "SetTexture(2, null)",
                            "SetMatrixTranspose(" + table +
                                ", \"g_transform_localToWorld\", [1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, -4, 0, 0, 0, 1])",
                            "SetMatrixTranspose(" + table +
                                ", \"g_transform_worldToView\", [1, 0, 0, -0, 0, 1, 0, -0, 0, 0, 1, -10, 0, 0, 0, 1])",
                            "SetMatrixTranspose(" + table +
                                ", \"g_transform_viewToScreen\", [1.3022939, 0, 0, 0, 0, 1.7320509, 0, 0, 0, 0, "
                                "-1.001001, -0.1001001, 0, 0, -1, 0])",
                            "SetStreamSource(0, VertexBuffer#1, 0, 24)", "SetIndices(IndexBuffer#1)",
                            "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 1, 0, 1)", "EndScene()",
                            "Present(null, null, null, null)"));
}

// Uniforms sit at c0, c4 and c8, so registers 0 and 2 are rows 0 and 2 of localToWorld, register 6
// is row 2 of worldToView and register 11 the last row of viewToScreen.
TEST_F(FrameRendererTest, TheShaderReceivesEachMatrixAsItsTranspose) {
    Renderable renderable = {};
    renderable.position = {2, 3, -4};
    AddRenderable(renderable, 1);
    RenderFrame();
    // Register i of a column-major uniform holds row i of the matrix: m4x4 then computes M p.
    EXPECT_EQ(standin::VertexConstant(graphicsContext.device, 0), (std::vector<float>{1, 0, 0, 2}));
    EXPECT_EQ(standin::VertexConstant(graphicsContext.device, 2), (std::vector<float>{0, 0, 1, -4}));
    EXPECT_EQ(standin::VertexConstant(graphicsContext.device, 6), (std::vector<float>{0, 0, 1, -10}));
    EXPECT_EQ(standin::VertexConstant(graphicsContext.device, 11), (std::vector<float>{0, 0, -1, 0}));
}

// Entries draw in the order appended, each with its own triangle count, while both meshes have one
// vertex.
TEST_F(FrameRendererTest, EachMeshIsDrawnWithItsOwnTriangleCount) {
    Renderable small = {};
    Renderable large = {};
    AddRenderable(small, 1);
    AddRenderable(large, 3);
    standin::ClearCalls();
    RenderFrame();
    EXPECT_THAT(standin::CallsStartingWith("DrawIndexedPrimitive"),
                ElementsAre("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 1, 0, 1)",
                            "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 1, 0, 3)"));
}

// The captured text holds "Texture unable to set" once per frame with no line break between, and
// the mesh still draws in both frames.
TEST_F(FrameRendererTest, AFailedTextureBindIsWrittenOncePerFrameAndTheMeshStillDrawn) {
    Renderable renderable = {};
    AddRenderable(renderable, 1);
    standin::FailCall("SetTexture", 2);
    ::testing::internal::CaptureStderr();
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Texture unable to setTexture unable to set");
    EXPECT_EQ(standin::CountCalls("DrawIndexedPrimitive"), 2u);
}

// Runs on the game's own content. Each frame must draw the six list entries in list order, each
// with its mesh's vertex and triangle counts, upload three matrices per entry (6 × 3 = 18) and
// present once; running two frames checks that the same calls repeat.
TEST_F(GameTest, TheStartUpSceneDrawsItsSixEntriesInListOrderEveryFrame) {
    StartOnGameContent();
    for (int frame = 0; frame < 2; ++frame) {
        standin::ClearCalls();
        RenderFrame();
        std::vector<std::string> expected;
        std::vector<std::string> streams;
        for (std::size_t i = 0; i < 6; ++i) {
            const Mesh& mesh = sceneList[i].mesh;
            streams.push_back("SetStreamSource(0, " + standin::NameOf(mesh.vertexBuffer) + ", 0, 24)");
            expected.push_back("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, " + std::to_string(mesh.vertexCount) +
                               ", 0, " + std::to_string(mesh.triangleCount) + ")");
        }
        EXPECT_THAT(standin::CallsStartingWith("SetStreamSource"), ElementsAreArray(streams));
        EXPECT_THAT(standin::CallsStartingWith("DrawIndexedPrimitive"), ElementsAreArray(expected));
        EXPECT_EQ(standin::CountCalls("SetMatrixTranspose"), 18u);
        EXPECT_EQ(standin::CountCalls("Present"), 1u);
    }
}
