// The scene list and the six renderables that start-up places.
#include "GameTest.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/Scene.h"

using ::testing::ElementsAre;

// Checks how the scene list grows as renderables are appended and what start-up leaves in it: six
// entries in a fixed drawing order, each pointing into the global renderable array and sharing
// mesh buffers and material uniform storage with the global tables. The later tests remove content
// files before start-up: a missing mesh stops everything, while a missing material or effect
// leaves the rest loaded.
TEST(SceneListTest, GrowsByHalfAgainAndAtLeastByOne) {
    SceneList list;
    Renderable renderables[7] = {};
    std::vector<std::size_t> capacities;
    for (Renderable& renderable : renderables) {
        list.Append(renderable);
        capacities.push_back(list.Capacity());
    }
    // Each growth adds half the capacity rounded down, but at least one: 0 gives 1, 1 gives 2, 2
    // gives 3, 3 gives 4, 4 gives 6, and 6 holds the sixth append before the seventh grows it to 6
    // + 3 = 9.
    EXPECT_THAT(capacities, ElementsAre(1, 2, 3, 4, 6, 6, 9));
    for (std::size_t i = 0; i < 7; ++i) {
        // The list holds the appended renderables themselves, not copies, so every address matches
        // the source array.
        EXPECT_EQ(&list[i], &renderables[i]);
    }
}

class SceneTest : public GameTest {
protected:
    void StartUp() { StartOnGameContent(); }
};

TEST_F(SceneTest, StartUpPlacesTheSixRenderablesInDrawingOrder) {
    StartUp();
    ASSERT_EQ(sceneList.Count(), 6u);
    // By the growth rule six appends end at a capacity of exactly 6, leaving no spare room.
    EXPECT_EQ(sceneList.Capacity(), 6u);
    struct Expected {
        SceneMesh mesh;
        SceneMaterial material;
        Vector3 position;
    };
    const Expected expected[] = {
        {FloorMesh, MetalMaterial, {0, -2, 0}},
        {TransparentObjectMesh, WoodMaterial, {0, 1, -10.5f}},
        {SphereMesh, MetalTransparentMaterial, {0, 0, -3.5f}},
        {SphereMesh, WoodTransparentMaterial, {-4.5f, 0, 0}},
        {PlaneUpMesh, CrosshairMaterial, {0, 0, 6}},
        {GunMesh, GunMaterial, {0, -2.2f, 0}},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        const Renderable& entry = sceneList[i];
        EXPECT_EQ(&entry, &sceneRenderables[i]);
        EXPECT_EQ(entry.mesh.vertexBuffer, sceneMeshes[expected[i].mesh].vertexBuffer) << "entry " << i;
        EXPECT_EQ(entry.mesh.triangleCount, sceneMeshes[expected[i].mesh].triangleCount);
        EXPECT_EQ(entry.material.fragmentShader, sceneMaterials[expected[i].material].fragmentShader);
        EXPECT_EQ(entry.material.uniforms, sceneMaterials[expected[i].material].uniforms);
        EXPECT_EQ(entry.position.x, expected[i].position.x);
        EXPECT_EQ(entry.position.y, expected[i].position.y);
        EXPECT_EQ(entry.position.z, expected[i].position.z);
        EXPECT_EQ(entry.orientation.w, 1.0f);
        // Each entry starts at the identity orientation as far as this check sees: w is 1 and the
        // vector part sums to zero.
        EXPECT_EQ(entry.orientation.x + entry.orientation.y + entry.orientation.z, 0.0f);
    }
}

TEST_F(SceneTest, TheTargetsShareTheSphereBuffersButAreSeparateRecords) {
    StartUp();
    EXPECT_NE(&sceneList[FirstTargetEntry], &sceneList[SecondTargetEntry]);
    EXPECT_EQ(sceneList[FirstTargetEntry].mesh.vertexBuffer, sceneList[SecondTargetEntry].mesh.vertexBuffer);
    EXPECT_EQ(sceneList[FirstTargetEntry].mesh.indexBuffer, sceneList[SecondTargetEntry].mesh.indexBuffer);
    // Moving one entry leaves the others in place, so placements are separate records even where
    // their buffers are shared.
    sceneList[FloorEntry].position.x += 3;
    EXPECT_EQ(sceneList[SecondTargetEntry].position.x, -4.5f);
    EXPECT_EQ(sceneList[GunEntry].position.x, 0.0f);
}

TEST_F(SceneTest, AValueLoweredThroughTheFirstTargetIsTheGlobalMaterialsAndNotTheSecondTargets) {
    StartUp();
    // The entry's uniforms reach the same storage as the global material's, so the change shows in
    // sceneMaterials; the second target uses a different material and keeps 1.0.
    sceneList[FirstTargetEntry].material.uniforms[1].values[0] -= 0.5f;
    EXPECT_EQ(sceneMaterials[MetalTransparentMaterial].uniforms[1].values[0], 0.5f);
    EXPECT_EQ(sceneList[SecondTargetEntry].material.uniforms[1].values[0], 1.0f);
}

TEST_F(SceneTest, TheFourthMeshFailingLeavesTheListEmptyAndLoadsNoMaterial) {
    UseGameContent();
    std::filesystem::remove("data/floor.mesh");
    ASSERT_TRUE(OpenMainWindow());
    EXPECT_FALSE(InitializeGraphics());
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Failed to open the mesh file data/floor.mesh\", null, MB_OK)"));
    // The floor draws first but is the fourth mesh read: three vertex declarations were made
    // before it failed.
    EXPECT_EQ(standin::CountCalls("CreateVertexDeclaration"), 3u); // the fifth mesh is never read
    EXPECT_EQ(standin::CountCalls("D3DXGetShaderConstantTable"), 0u);
    EXPECT_EQ(sceneList.Count(), 0u);
}

TEST_F(SceneTest, EveryMaterialIsLoadedWhateverHappenedToTheOneBefore) {
    UseGameContent();
    std::filesystem::remove("data/woodTransparent.material");
    std::filesystem::remove("data/effects/opaque.effect");
    ASSERT_TRUE(OpenMainWindow());
    ASSERT_TRUE(InitializeGraphics());
    EXPECT_EQ(sceneList.Count(), 6u);
    EXPECT_EQ(sceneMaterials[WoodTransparentMaterial].fragmentShader, nullptr);
    EXPECT_NE(sceneMaterials[MetalTransparentMaterial].fragmentShader, nullptr);
    EXPECT_NE(sceneMaterials[CrosshairMaterial].texture, nullptr);
}
