// Mesh files into vertex and index buffers: the one copy per buffer, the usage rule, every
// failing call, and files that break their own counts.
#include <cstring>

#include "Fixtures.h"
#include "GameTest.h"
#include "graphics/GraphicsContext.h"

using ::testing::ElementsAre;

namespace {

// Three vertices of 24 bytes each (three position floats, one ARGB colour, two texture floats). A
// file holding them with one triangle is therefore 4 + 72 + 4 + 12 = 92 bytes.
const std::vector<Vertex> kTriangle = {
    {0, 0, 0, 0xFF0000FF, 0, 0}, {1, 0, 0, 0xFF00FF00, 1, 0}, {0, 1, 0, 0xFFFF0000, 0, 1}};

// Copies the half-open byte range [from, to) of a file, so a buffer can be compared with the slice
// of the file it was filled from.
std::vector<std::byte> Bytes(const std::vector<std::byte>& file, std::size_t from, std::size_t to) {
    return {file.begin() + static_cast<std::ptrdiff_t>(from), file.begin() + static_cast<std::ptrdiff_t>(to)};
}

} // namespace

class MeshTest : public GameTest {
protected:
    // The device is created after the base setup, so every test here loads against a live device
    // whose calls are recorded.
    void SetUp() override {
        GameTest::SetUp();
        CreateDevice();
    }
    // Zero-initialised, so every device pointer starts null; ReleasingAnEmptyMeshCallsNothing
    // relies on that.
    Mesh mesh = {};
};

TEST_F(MeshTest, A92ByteFileFillsBothBuffersWithItsBytes) {
    std::vector<std::byte> file = MeshFile(kTriangle, {0, 1, 2});
    // The layout is a 4-byte vertex count, 72 vertex bytes, a 4-byte triangle count and 12 index
    // bytes. So the vertex buffer holds file bytes 4 to 76 and the index buffer bytes 80 to 92,
    // each copied with nothing converted.
    ASSERT_EQ(file.size(), 92u);
    WriteFile("data/triangle.mesh", file);
    ASSERT_TRUE(LoadMesh(mesh, "data/triangle.mesh"));
    EXPECT_EQ(mesh.vertexCount, 3u);
    EXPECT_EQ(mesh.triangleCount, 1u);
    EXPECT_EQ(standin::ContentsOf(mesh.vertexBuffer), Bytes(file, 4, 76));
    EXPECT_EQ(standin::ContentsOf(mesh.indexBuffer), Bytes(file, 80, 92));
    // The whole device conversation, in order. The declaration offsets 0, 12 and 16 match the
    // Vertex layout, and each buffer step reads the creation parameters itself before creating its
    // buffer. Each buffer is locked once with offset 0 and size 0, which locks all of it.
    EXPECT_THAT(standin::Calls(),
                ElementsAre("GetCreationParameters()",
                            "CreateVertexDeclaration(["
                            "{0 0 D3DDECLTYPE_FLOAT3 D3DDECLMETHOD_DEFAULT D3DDECLUSAGE_POSITION 0}, "
                            "{0 12 D3DDECLTYPE_D3DCOLOR D3DDECLMETHOD_DEFAULT D3DDECLUSAGE_COLOR 0}, "
                            "{0 16 D3DDECLTYPE_FLOAT2 D3DDECLMETHOD_DEFAULT D3DDECLUSAGE_TEXCOORD 0}, D3DDECL_END])",
                            "SetVertexDeclaration(VertexDeclaration#1)",
                            "CreateVertexBuffer(72, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, null)",
                            "Lock(VertexBuffer#1, 0, 0, 0)", "Unlock(VertexBuffer#1)", "GetCreationParameters()",
                            "CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_DEFAULT, null)",
                            "Lock(IndexBuffer#1, 0, 0, 0)", "Unlock(IndexBuffer#1)"));
}

TEST_F(MeshTest, BytesAfterTheLastTriangleChangeNothing) {
    // Seven trailing bytes after the indices are neither copied nor reported.
    WriteFile("data/padded.mesh",
              Concatenate(MeshFile(kTriangle, {0, 1, 2}), std::vector<std::byte>(7, std::byte{0xEE})));
    ASSERT_TRUE(LoadMesh(mesh, "data/padded.mesh"));
    EXPECT_EQ(standin::ContentsOf(mesh.indexBuffer).size(), 12u);
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(MeshTest, ColourBytesBlueGreenRedAlphaReadAsOneArgbValue) {
    std::vector<std::byte> file = MeshFile(kTriangle, {0, 1, 2});
    const std::byte red[4] = {std::byte{0x00}, std::byte{0x00}, std::byte{0xFF}, std::byte{0xFF}};
    // Offset 4 skips the vertex count and 12 skips the first position, landing on the first
    // vertex's colour. Read little-endian, the bytes 00 00 FF FF make 0xFFFF0000: alpha FF, red
    // FF, green and blue 0.
    std::memcpy(file.data() + 4 + 12, red, 4);
    WriteFile("data/red.mesh", file);
    ASSERT_TRUE(LoadMesh(mesh, "data/red.mesh"));
    Vertex first;
    std::memcpy(&first, standin::ContentsOf(mesh.vertexBuffer).data(), sizeof first);
    EXPECT_EQ(first.color, 0xFFFF0000u); // opaque red: (1, 0, 0, 1) in the shader
}

TEST_F(MeshTest, OnlyPureSoftwareVertexProcessingAddsSoftwareUsage) {
    const std::string writeOnly = "D3DUSAGE_WRITEONLY";
    const std::string software = "D3DUSAGE_WRITEONLY|D3DUSAGE_SOFTWAREPROCESSING";
    // Software usage is added only when the software bit is set and the hardware bit is not.
    // Another bit beside software still counts as software, but software together with hardware
    // falls back to write-only, as mixed processing does.
    const std::pair<DWORD, std::string> cases[] = {
        {D3DCREATE_HARDWARE_VERTEXPROCESSING, writeOnly},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, software},
        {D3DCREATE_MIXED_VERTEXPROCESSING, writeOnly},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING | 0x100, software},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING, writeOnly}};
    WriteFile("data/triangle.mesh", MeshFile(kTriangle, {0, 1, 2}));
    for (const auto& [flags, usage] : cases) {
        standin::SetReportedBehaviorFlags(flags);
        // The log is cleared each round so that index [0] finds this round's create calls, not an
        // earlier load's.
        standin::ClearCalls();
        Mesh loaded = {};
        ASSERT_TRUE(LoadMesh(loaded, "data/triangle.mesh"));
        EXPECT_EQ(standin::CallsStartingWith("CreateVertexBuffer")[0],
                  "CreateVertexBuffer(72, " + usage + ", 0, D3DPOOL_DEFAULT, null)")
            << "flags " << flags;
        EXPECT_EQ(standin::CallsStartingWith("CreateIndexBuffer")[0],
                  "CreateIndexBuffer(12, " + usage + ", D3DFMT_INDEX32, D3DPOOL_DEFAULT, null)");
    }
}

struct FailingStep {
    const char* name;
    const char* call;
    int skip; // successful calls of the same name first
    const char* message;
    // True when the failing call comes after the vertex buffer was created, so the mesh keeps that
    // buffer.
    bool vertexBufferKept;
    // True when the index bytes reach the index buffer. Only a failed index create or lock stops
    // that, because the index step runs even after the vertex step has failed.
    bool indexBufferFilled;
};
// Lets googletest print a case by its name in failure output instead of dumping its bytes.
void PrintTo(const FailingStep& step, std::ostream* out) { *out << step.name; }

class MeshStepFailureTest : public MeshTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(MeshStepFailureTest, ReportsFailsTheLoadAndStillRunsTheIndexStep) {
    const FailingStep& step = GetParam();
    std::vector<std::byte> file = MeshFile(kTriangle, {0, 1, 2});
    WriteFile("data/triangle.mesh", file);
    // Fails one call of this name after skip successful ones. For Lock and Unlock a skip of 1
    // lands on the index buffer, because the vertex buffer is locked and unlocked first.
    standin::FailCall(step.call, 1, step.skip);
    EXPECT_FALSE(LoadMesh(mesh, "data/triangle.mesh"));
    EXPECT_THAT(MessageBoxes(), ElementsAre("MessageBoxA(null, \"" + std::string(step.message) + "\", null, MB_OK)"));
    EXPECT_EQ(mesh.vertexBuffer != nullptr, step.vertexBufferKept);
    EXPECT_EQ(standin::ContentsOf(mesh.indexBuffer) == Bytes(file, 80, 92), step.indexBufferFilled);
}

INSTANTIATE_TEST_SUITE_P(
    EachCall, MeshStepFailureTest,
    ::testing::Values(
        FailingStep{"CreateVertexDeclaration", "CreateVertexDeclaration", 0,
                    "Direct3D failed to create a Direct3D9 vertex declaration", false, true},
        FailingStep{"SetVertexDeclaration", "SetVertexDeclaration", 0, "Direct3D failed to set the vertex declaration",
                    false, true},
        FailingStep{"CreateVertexBuffer", "CreateVertexBuffer", 0, "Direct3D failed to create a vertex buffer", false,
                    true},
        FailingStep{"LockVertexBuffer", "Lock", 0, "Direct3D failed to lock the vertex buffer", true, true},
        FailingStep{"UnlockVertexBuffer", "Unlock", 0, "Direct3D failed to unlock the vertex buffer", true, true},
        FailingStep{"CreateIndexBuffer", "CreateIndexBuffer", 0, "Direct3D failed to create an index buffer", true,
                    false},
        FailingStep{"LockIndexBuffer", "Lock", 1, "Direct3D failed to lock the index buffer", true, false},
        FailingStep{"UnlockIndexBuffer", "Unlock", 1, "Direct3D failed to unlock the index buffer", true, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MeshTest, UnreadableCreationParametersAreReportedByBothSteps) {
    WriteFile("data/triangle.mesh", MeshFile(kTriangle, {0, 1, 2}));
    // Two failures, one used up by each buffer step, so each step shows its own box. The
    // parameters are read before the declaration is made, so not even CreateVertexDeclaration
    // follows.
    standin::FailCall("GetCreationParameters", 2);
    EXPECT_FALSE(LoadMesh(mesh, "data/triangle.mesh"));
    const std::string box =
        "MessageBoxA(null, \"Direct3D failed to get the device's creation parameters\", null, MB_OK)";
    EXPECT_THAT(MessageBoxes(), ElementsAre(box, box));
    EXPECT_EQ(standin::CountCalls("Create"), 0u);
}

TEST_F(MeshTest, TheLastLoadedDeclarationStaysBound) {
    WriteFile("data/triangle.mesh", MeshFile(kTriangle, {0, 1, 2}));
    // Each load binds its own declaration, so after three loads the device holds the third one's,
    // not the first.
    Mesh meshes[3] = {};
    for (Mesh& loaded : meshes) {
        ASSERT_TRUE(LoadMesh(loaded, "data/triangle.mesh"));
    }
    EXPECT_EQ(standin::CurrentDeclarationOf(graphicsContext.device), meshes[2].vertexDeclaration);
}

struct BrokenMesh {
    const char* name;
    std::vector<std::byte> bytes;
    const char* problem;
};
void PrintTo(const BrokenMesh& mesh, std::ostream* out) { *out << mesh.name; }

class BrokenMeshTest : public MeshTest, public ::testing::WithParamInterface<BrokenMesh> {};

TEST_P(BrokenMeshTest, FailsWithOneReportAndNoDeviceObject) {
    WriteFile("data/broken.mesh", GetParam().bytes);
    EXPECT_FALSE(LoadMesh(mesh, "data/broken.mesh"));
    EXPECT_THAT(MessageBoxes(), ElementsAre("MessageBoxA(null, \"The mesh file data/broken.mesh " +
                                            std::string(GetParam().problem) + "\", null, MB_OK)"));
    // The file is checked in full before any device call, so a broken file never reaches even
    // GetCreationParameters.
    EXPECT_EQ(standin::CountCalls("Create"), 0u);
    EXPECT_EQ(standin::CountCalls("GetCreationParameters"), 0u);
}

// Also the base for the truncations below: 3 bytes cut the count and 40 falls inside the vertices.
// 78 stops inside the triangle count yet is reported as ending inside the vertices, and 91 drops
// the last index byte. Index 3 equals the vertex count, so it is rejected like the far one.
const std::vector<std::byte> kGoodMesh = MeshFile(kTriangle, {0, 1, 2});

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenMeshTest,
    ::testing::Values(BrokenMesh{"Empty", {}, "ends before its vertex count"},
                      BrokenMesh{"HalfACount", Truncate(kGoodMesh, 3), "ends before its vertex count"},
                      BrokenMesh{"InsideVertices", Truncate(kGoodMesh, 40), "ends inside its vertices"},
                      BrokenMesh{"NoTriangleCount", Truncate(kGoodMesh, 78), "ends inside its vertices"},
                      BrokenMesh{"InsideTriangles", Truncate(kGoodMesh, 91), "ends inside its triangles"},
                      BrokenMesh{"IndexAtVertexCount", MeshFile(kTriangle, {0, 1, 3}),
                                 "has a triangle index that is not below its vertex count"},
                      BrokenMesh{"IndexFarBeyond", MeshFile(kTriangle, {0xFFFFFFFF, 1, 2}),
                                 "has a triangle index that is not below its vertex count"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MeshTest, ACountThatOverflows32BitsIsTooShortNotWrapped) {
    std::vector<std::byte> file = kGoodMesh;
    const std::uint32_t vertexCount = 0x0AAAAAAB; // 24 x this wraps past 2^32
    // 0x0AAAAAAB x 24 is 0x100000008, which truncated to 32 bits is a mere 8 bytes that the
    // remaining 88 would cover. The load must still fail, before any device object is made.
    std::memcpy(file.data(), &vertexCount, 4);
    WriteFile("data/wrap.mesh", file);
    EXPECT_FALSE(LoadMesh(mesh, "data/wrap.mesh"));
    EXPECT_EQ(standin::CountCalls("Create"), 0u);
}

TEST_F(MeshTest, AMissingFileIsReportedByPath) {
    EXPECT_FALSE(LoadMesh(mesh, "data/nowhere.mesh"));
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Failed to open the mesh file data/nowhere.mesh\", null, MB_OK)"));
    // The same text goes both to the message box and to the debugger output.
    EXPECT_THAT(standin::CallsStartingWith("OutputDebugStringA"),
                ElementsAre("OutputDebugStringA(\"Failed to open the mesh file data/nowhere.mesh\")"));
}

// The device makes no empty buffer (Wine answers E_INVALIDARG): a mesh without triangles, or
// without vertices and triangles, fails to load with the text of the buffer it could not create.
TEST_F(MeshTest, AMeshWithoutTrianglesFailsBecauseTheDeviceMakesNoEmptyBuffer) {
    WriteFile("data/points.mesh", MeshFile(kTriangle, {}));
    EXPECT_FALSE(LoadMesh(mesh, "data/points.mesh"));
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Direct3D failed to create an index buffer\", null, MB_OK)"));
    EXPECT_EQ(mesh.indexBuffer, nullptr);
    // The vertex step succeeded before the index step failed, so its buffer stays in the mesh.
    EXPECT_NE(mesh.vertexBuffer, nullptr);
}

TEST_F(MeshTest, AMeshWithoutVerticesFailsBothBuffers) {
    WriteFile("data/nothing.mesh", MeshFile({}, {}));
    EXPECT_FALSE(LoadMesh(mesh, "data/nothing.mesh"));
    // Two boxes in this order: the failed vertex step does not stop the index step from running
    // and reporting its own failure.
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Direct3D failed to create a vertex buffer\", null, MB_OK)",
                            "MessageBoxA(null, \"Direct3D failed to create an index buffer\", null, MB_OK)"));
}

// A file whose length, taken by seeking to its end, is more than a read gives: sysfs reports a
// page for every attribute.
TEST_F(MeshTest, AFileThatReadsShortIsReportedAsNotReadWhole) {
    const char* path = "/sys/devices/system/cpu/online";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " is not here";
    }
    EXPECT_FALSE(LoadMesh(mesh, path));
    EXPECT_THAT(
        MessageBoxes(),
        ElementsAre(
            "MessageBoxA(null, \"Failed to read the mesh file /sys/devices/system/cpu/online whole\", null, MB_OK)"));
    // The short read is caught before any device object is made.
    EXPECT_EQ(standin::CountCalls("CreateVertexDeclaration"), 0u);
}

TEST_F(MeshTest, ReleasingAMeshUnbindsItsDeclarationBeforeReleasingIt) {
    WriteFile("data/triangle.mesh", MeshFile(kTriangle, {0, 1, 2}));
    ASSERT_TRUE(LoadMesh(mesh, "data/triangle.mesh"));
    standin::ClearCalls();
    ReleaseMesh(mesh);
    // Buffers go first; the declaration is then unbound before it is released, so the device does
    // not keep a released declaration bound.
    EXPECT_THAT(standin::Calls(), ElementsAre("Release(VertexBuffer#1)", "Release(IndexBuffer#1)",
                                              "SetVertexDeclaration(null)", "Release(VertexDeclaration#1)"));
    EXPECT_EQ(mesh.vertexBuffer, nullptr);
    EXPECT_EQ(mesh.indexBuffer, nullptr);
    EXPECT_EQ(mesh.vertexDeclaration, nullptr);
}

TEST_F(MeshTest, ReleasingAnEmptyMeshCallsNothing) {
    // With every pointer null, nothing is released or unbound.
    ReleaseMesh(mesh);
    EXPECT_TRUE(standin::Calls().empty());
}
