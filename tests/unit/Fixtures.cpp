// Builds the fixtures, and runs the fixture's set-up and tear-down.
#include "Fixtures.h"

#include <cstring>
#include <fstream>
#include <random>

#include "GameTest.h"
#include "OutputFile.h"
#include "ShaderAssembler.h"
#include "graphics/GraphicsContext.h"
#include "tests/support/GameProcess.h"

// Each test runs in its own randomly named directory under the system temp directory, made current
// so the tests' relative data/ paths land there. The call log and game records are reset first so
// nothing carries over from an earlier test.
void GameTest::SetUp() {
    standin::Reset();
    ResetGameRecords();
    previousDirectory_ = std::filesystem::current_path();
    std::random_device random;
    scratch_ = std::filesystem::temp_directory_path() / ("orn5518-test-" + std::to_string(random()));
    std::filesystem::create_directories(scratch_);
    std::filesystem::current_path(scratch_);
}

void GameTest::TearDown() {
    // The game keeps its materials' uniform arrays for the whole run; a test's run ends here.
    ResetGameRecords();
    // Each array collected in uniformsToFree_ is freed with delete[], after the game records that
    // point at them were reset.
    for (MaterialUniform* uniforms : uniformsToFree_) {
        delete[] uniforms;
    }
    uniformsToFree_.clear();
    // The previous directory is restored before removal so the scratch directory is not the
    // current one while it is deleted.
    std::filesystem::current_path(previousDirectory_);
    std::filesystem::remove_all(scratch_);
    standin::Reset();
}

// Paths are taken relative to the scratch directory and missing parent directories are made, so
// "data/shaders/x.pso" needs no set-up; binary mode keeps every byte untranslated.
void GameTest::WriteFile(const std::string& path, const std::vector<std::byte>& bytes) {
    std::filesystem::path target = scratch_ / path;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream file(target, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The text is written without a terminating zero.
void GameTest::WriteFile(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<std::byte>(reinterpret_cast<const std::byte*>(text.data()),
                                           reinterpret_cast<const std::byte*>(text.data()) + text.size()));
}

// ASSERT_TRUE ends only this function on failure; the open's own calls are cleared so each test's
// call list starts at its own first call.
void GameTest::CreateDevice() {
    ASSERT_TRUE(OpenWindowAndDevice());
    standin::ClearCalls();
}

void GameTest::WriteTestShaders() {
    WriteFile("data/shaders/fragment.pso", FragmentShaderFile());
    WriteFile("data/shaders/vertex.vso", VertexShaderFile());
}

void GameTest::WriteTestEffect(std::uint8_t flags) {
    WriteFile("data/test.effect", EffectFile("data/shaders/fragment.pso", "data/shaders/vertex.vso", flags));
}

// Copies the game's data folder into the scratch directory, so tests on real content run on a
// copy.
void GameTest::UseGameContent() {
    std::filesystem::copy(std::filesystem::path(GAME_DIR) / "data", scratch_ / "data",
                          std::filesystem::copy_options::recursive);
}

void GameTest::StartOnGameContent() {
    UseGameContent();
    ASSERT_TRUE(OpenMainWindow());
    ASSERT_TRUE(InitializeGraphics());
}

std::vector<std::byte> ShaderTokens(std::initializer_list<std::uint32_t> tokens) { return ShaderBytes(tokens); }

// Layout is a uint32 vertex count, each Vertex's raw bytes, a uint32 triangle count of
// indices.size() / 3 rounded down, then every index as a uint32; 3 triangles give a count of 3 and
// nine indices.
std::vector<std::byte> MeshFile(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
    std::vector<std::byte> bytes;
    AppendUint32(bytes, static_cast<std::uint32_t>(vertices.size()));
    for (const Vertex& vertex : vertices) {
        std::byte record[sizeof(Vertex)];
        std::memcpy(record, &vertex, sizeof record);
        bytes.insert(bytes.end(), record, record + sizeof record);
    }
    AppendUint32(bytes, static_cast<std::uint32_t>(indices.size() / 3));
    for (std::uint32_t index : indices) {
        AppendUint32(bytes, index);
    }
    return bytes;
}

std::vector<std::byte> ShaderFile(const std::string& assembly) {
    return ShaderBytes(AssembleShader(assembly, "fixture"));
}

// Each uniform takes four constant registers in the order given: with the default three,
// localToWorld gets c0, worldToView c4 and viewToScreen c8; a single name gets c0.
std::vector<std::byte> VertexShaderFile(std::initializer_list<const char*> uniforms) {
    std::string source = "vs_3_0\n";
    int reg = 0;
    for (const char* name : uniforms) {
        source += "uniform float4x4 " + std::string(name) + " c" + std::to_string(reg) + "\n";
        reg += 4;
    }
    source += "dcl_position v0\ndcl_position o0\nmov o0, v0\n";
    return ShaderFile(source);
}

std::vector<std::byte> FragmentShaderFile() {
    return ShaderFile("ps_3_0\n"
                      "uniform float4 g_tint c0\n"
                      "uniform float g_opacity c1\n"
                      "uniform sampler2D g_texture s2\n"
                      "dcl_texcoord v0.xy\n"
                      "dcl_2d s2\n"
                      "texld r0, v0, s2\n"
                      "mul r0, r0, c0\n"
                      "mul r0.w, r0.w, c1.x\n"
                      "mov oC0, r0\n");
}

// The effect file is the fragment path, then the vertex path, then one flag byte.
std::vector<std::byte> EffectFile(const std::string& fragmentPath, const std::string& vertexPath, std::uint8_t flags) {
    std::vector<std::byte> bytes;
    AppendString(bytes, fragmentPath);
    AppendString(bytes, vertexPath);
    AppendUint8(bytes, flags);
    return bytes;
}

// Each uniform record is 33 bytes: 12 fill bytes, four floats, the value count byte and 4 more
// fill bytes; all names follow all the records, then the sampler name and texture path.
std::vector<std::byte> MaterialFile(const std::string& effectPath, const std::vector<UniformRecord>& uniforms,
                                    const std::string& samplerName, const std::string& texturePath) {
    std::vector<std::byte> bytes;
    AppendString(bytes, effectPath);
    AppendUint32(bytes, static_cast<std::uint32_t>(uniforms.size()));
    for (const UniformRecord& uniform : uniforms) {
        bytes.insert(bytes.end(), 12, std::byte{uniform.reservedFill});
        for (float value : uniform.values) {
            AppendFloat(bytes, value);
        }
        AppendUint8(bytes, uniform.valueCount);
        bytes.insert(bytes.end(), 4, std::byte{uniform.reservedFill});
    }
    for (const UniformRecord& uniform : uniforms) {
        AppendString(bytes, uniform.name);
    }
    AppendString(bytes, samplerName);
    AppendString(bytes, texturePath);
    return bytes;
}

std::vector<std::byte> Concatenate(std::vector<std::byte> first, const std::vector<std::byte>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A size larger than the input pads with zero bytes.
std::vector<std::byte> Truncate(std::vector<std::byte> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}
