// The game's own content, as the content build writes it, loaded on the stand-in.
#include "GameTest.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/Scene.h"

class RealContentTest : public GameTest {
protected:
    // Loads the game's own built content before each test, so the tests see the materials and
    // meshes the game starts with.
    void SetUp() override {
        GameTest::SetUp();
        StartOnGameContent();
    }
};

TEST_F(RealContentTest, StartsWithoutAnyMessage) {
    EXPECT_TRUE(MessageBoxes().empty());
    // Every material needs both shaders, all three matrix handles and a texture, and every uniform
    // below uniformCount needs a handle.
    for (const Material& material : sceneMaterials) {
        EXPECT_NE(material.vertexShader, nullptr);
        EXPECT_NE(material.fragmentShader, nullptr);
        EXPECT_NE(material.localToWorldHandle, nullptr);
        EXPECT_NE(material.worldToViewHandle, nullptr);
        EXPECT_NE(material.viewToScreenHandle, nullptr);
        EXPECT_NE(material.texture, nullptr);
        for (std::uint8_t i = 0; i < material.uniformCount; ++i) {
            EXPECT_NE(material.uniforms[i].handle, nullptr);
        }
    }
}

TEST_F(RealContentTest, TheTargetsFadeThroughAOneValueUniformTheirShaderReads) {
    // For both transparent targets, uniform 1 holds one value starting at 1 and the material
    // blends by alpha, so lowering that value fades the target.
    for (SceneMaterial target : {MetalTransparentMaterial, WoodTransparentMaterial}) {
        const Material& material = sceneMaterials[target];
        ASSERT_GE(material.uniformCount, 2);
        EXPECT_EQ(material.uniforms[1].valueCount, 1);
        EXPECT_EQ(material.uniforms[1].values[0], 1.0f);
        EXPECT_TRUE(material.flags & AlphaBlending);
    }
    // Lowering the value reaches the shader's register at the next bind.
    sceneMaterials[MetalTransparentMaterial].uniforms[1].values[0] = 0.25f;
    BindMaterial(sceneMaterials[MetalTransparentMaterial]);
    // The new value shows up in pixel constant register 1 after BindMaterial, not at the moment it
    // is assigned.
    EXPECT_EQ(standin::PixelConstant(graphicsContext.device, 1)[0], 0.25f);
}

TEST_F(RealContentTest, EveryMeshIndexIsBelowItsVertexCount) {
    for (const Mesh& mesh : sceneMeshes) {
        std::vector<std::byte> indices = standin::ContentsOf(mesh.indexBuffer);
        // Each triangle holds three 4-byte indices, so the buffer is 12 bytes per triangle; every
        // index is then checked against vertexCount.
        ASSERT_EQ(indices.size(), mesh.triangleCount * 12u);
        for (std::size_t i = 0; i < indices.size(); i += 4) {
            std::uint32_t index;
            std::memcpy(&index, indices.data() + i, 4);
            ASSERT_LT(index, mesh.vertexCount);
        }
    }
}
