// The content checker on the game's real content, whole and damaged the ways the broken-content
// sweep damages it.
#include <filesystem>
#include <functional>

#include "ContentChecker.h"
#include "GameTest.h"
#include "graphics/WholeFile.h"

using ::testing::HasSubstr;

namespace {

// Runs the checker over the working directory and joins each problem's description with a newline,
// so no problems at all give an empty string and a single problem gives exactly one line.
std::string Problems() {
    std::string text;
    for (const ContentProblem& problem : CheckGameContent(".")) {
        text += Describe(problem) + "\n";
    }
    return text;
}

} // namespace

// Each test starts right after UseGameContent, so the checker sees the game's real content before
// a test changes or removes anything.
class ContentCheckerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseGameContent();
    }
    // Reads the file whole, applies the change and writes the bytes back. If the read fails, the
    // ASSERT ends this helper and names the path.
    void Damage(const std::string& path, std::function<void(std::vector<std::byte>&)> change) {
        std::vector<std::byte> bytes;
        ASSERT_EQ(ReadWholeFile(path.c_str(), bytes), WholeFileOutcome::Read) << path;
        change(bytes);
        WriteFile(path, bytes);
    }
};

// Undamaged content must yield the empty string, not merely fewer problems.
TEST_F(ContentCheckerTest, TheGamesOwnContentHasNoProblem) { EXPECT_EQ(Problems(), ""); }

TEST_F(ContentCheckerTest, FindsEachKindOfDamage) {
    struct Case {
        std::string file;
        std::function<void(std::vector<std::byte>&)> change;
        std::string expected;
    };
    // truncateTo keeps the first size bytes. setByte writes through at(), so an offset past the
    // end throws std::out_of_range instead of writing out of bounds.
    auto truncateTo = [](std::size_t size) { return [size](std::vector<std::byte>& b) { b.resize(size); }; };
    auto setByte = [](std::size_t at, unsigned value) {
        return [at, value](std::vector<std::byte>& b) { b.at(at) = std::byte(value); };
    };
    // Each case is a file, the damage done to it and text the report must contain. The number
    // after a path is where the checker found the damage: floor.mesh cut to 50 bytes is reported
    // at 50.
    const Case cases[] = {
        {"data/floor.mesh", truncateTo(50), "data/floor.mesh:50: ends inside its vertices"},
        {"data/sphere.mesh", [](auto& b) { b.resize(b.size() - 6); }, "data/sphere.mesh:"},
        {"data/gun.mesh", [](auto& b) { b[b.size() - 1] = std::byte{0x7F}; },
         "has a triangle index that is not below its vertex count"},
        {"data/gun.mesh", setByte(3, 0x40), "data/gun.mesh"},
        {"data/metal.material", [](auto& b) { b.resize(b.size() - 3); }, "data/metal.material:"},
        // The effect path's NUL overwritten: the path runs on into the count.
        {"data/wood.material", setByte(26, 0x10), "data/effects/opaque.effect\x10\x1: cannot be opened"},
        // "data/effects/overlay.effect", NUL, count, then the first record's value count at 28.
        {"data/crosshair.material", setByte(28 + 4 + 28, 9), "uniform g_material_tint has more than 4 values"},
        // "data/effects/faded.effect", NUL, then the count: one uniform instead of two.
        {"data/woodTransparent.material", setByte(26, 1), "it needs a second uniform for targeting to fade"},
        {"data/effects/overlay.effect", truncateTo(20), "data/effects/overlay.effect:20: ends before its two shader"},
        {"data/shaders/faded.pso", truncateTo(64),
         "data/shaders/faded.pso:4: is not a whole ps_3_0 shader: the instruction here runs past the end"},
        {"data/shaders/transform.vso", setByte(2, 0xFF), "data/shaders/transform.vso:0: is not a whole vs_3_0 shader"},
        // The last instruction's opcode byte: 0x7E is no instruction at all.
        {"data/shaders/transform.vso", [](auto& b) { b[b.size() - 16] = std::byte{0x7E}; },
         "has an instruction with opcode 126, which vs_3_0 does not have"},
        // The last instruction of the faded shader made a vertex-only mova.
        {"data/shaders/faded.pso", [](auto& b) { b[b.size() - 16] = std::byte{0x2E}; },
         "has an instruction with opcode 46, which ps_3_0 does not have"},
        {"data/textures/wood.dds", truncateTo(5000), "data/textures/wood.dds:5000: ends before its 9 mip levels"},
        {"data/textures/metal.dds", setByte(80, 0x04), "data/textures/metal.dds:80: is not 32-bit A8R8G8B8"},
    };
    // SCOPED_TRACE puts the file in any failure message, since every case runs through the same
    // EXPECT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Removing and restoring the content before each case stops one case's damage from showing
        // up in the next case's report.
        std::filesystem::remove_all("data");
        UseGameContent();
        Damage(c.file, c.change);
        EXPECT_THAT(Problems(), HasSubstr(c.expected));
    }
}

// The whole report is compared, so this missing shader must appear once, not once for each
// material whose effect leads to it.
TEST_F(ContentCheckerTest, TellsAProblemOfASharedFileOnce) {
    // Every material's effect names this vertex shader.
    std::filesystem::remove("data/shaders/transform.vso");
    EXPECT_EQ(Problems(), "data/shaders/transform.vso: cannot be opened\n");
}

TEST_F(ContentCheckerTest, NamesEveryMissingFile) {
    for (const char* file : {"data/planeUP.mesh", "data/gun.material", "data/effects/opaque.effect",
                             "data/shaders/textured.pso", "data/textures/crosshair.dds"}) {
        // Each file is removed from freshly restored content, so each report concerns that one
        // missing file.
        std::filesystem::remove_all("data");
        UseGameContent();
        std::filesystem::remove(file);
        EXPECT_THAT(Problems(), HasSubstr(std::string(file) + ": cannot be opened"));
    }
}

// Laid out like BuildMaterial's output: the 26-byte effect path with its NUL, a count of one, 12
// reserved bytes, four value slots holding 1.0 then zeros, a value count of 4 with four reserved
// bytes, then the uniform name, the sampler name and the texture path.
TEST_F(ContentCheckerTest, FindsUniformsTheShaderDoesNotTakeAsGiven) {
    // The opacity given with four values where the shader declares one: D3DX would write nothing.
    WriteFile("data/metalTransparent.material",
              std::string("data/effects/faded.effect\0", 26) + std::string("\x01\x00\x00\x00", 4) +
                  std::string(12, '\0') + std::string("\x00\x00\x80\x3f", 4) + std::string(12, '\0') +
                  std::string("\x04\0\0\0\0", 5) + "g_material_opacity" + std::string(1, '\0') + "g_material_texture" +
                  std::string(1, '\0') + "data/textures/metal.dds" + std::string(1, '\0'));
    // One material carries both problems: four values for a one-value uniform, and only one
    // uniform where targeting needs two.
    std::string problems = Problems();
    EXPECT_THAT(problems, HasSubstr("uniform g_material_opacity gives 4 values where the shader declares 1"));
    EXPECT_THAT(problems, HasSubstr("it needs a second uniform for targeting to fade"));
}
