// The shader assembler: token words checked against words derived by hand from the bytecode
// reference, the constant table read back by the game's reader, and its error messages.
#include <cstring>

#include "ContentErrors.h"
#include "GameTest.h"
#include "ShaderAssembler.h"
#include "SourceText.h"
#include "materials/ShaderConstantTable.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The tokens after the constant table: declarations, instructions, end.
std::vector<std::uint32_t> Body(const std::vector<std::uint32_t>& tokens) {
    // Feeds assembly text to AssembleShader and checks the token words it returns, reads the
    // constant table back through the game's ReadConstantTable, and matches each failure message,
    // prefixed with file name and line, by substring. The output is laid out as a version token,
    // one comment token whose bits 16 to 30 give the comment length in words, the comment, then
    // the body. For a comment length of 64 the body starts at word 1 + 1 + 64 = 66.
    std::size_t comment = 1 + ((tokens[1] >> 16) & 0x7FFF);
    return {tokens.begin() + 1 + static_cast<std::ptrdiff_t>(comment), tokens.end()};
}

ConstantTableContents Table(const std::vector<std::uint32_t>& tokens) {
    std::vector<std::byte> bytes = ShaderBytes(tokens);
    // Any outcome other than Read fails the calling test with the reader's problem text; the
    // contents are returned anyway.
    ConstantTableReading table = ReadConstantTable(bytes.data(), bytes.size());
    EXPECT_EQ(table.outcome, ConstantTableReading::Read) << table.problem;
    return table.contents;
}

std::string AssemblyError(const std::string& source) {
    // The name passed here, shader.asm, is the prefix every expected message in the error test
    // begins with.
    return ErrorOf([&] { AssembleShader(source, "shader.asm"); });
}

} // namespace

TEST(ShaderAssemblerTest, AssemblesTheReferenceVertexShader) {
    auto tokens = AssembleShader("vs_3_0\ndcl_position v0\ndcl_position o0\nm4x4 o0, v0, c0\n", "vs");
    // The high half is 0xFFFE for a vertex shader and 0xFFFF for a pixel shader; the low half
    // 0x0300 is version 3_0.
    EXPECT_EQ(tokens[0], 0xFFFE0300u);
    EXPECT_EQ(tokens[2], 0x42415443u); // the table comes first, right after the version
    // Each instruction token has its opcode in the low 16 bits and its operand word count in bits
    // 24 to 27: 0x0200001F is dcl with two words after it, 0x03000014 is m4x4 with three, and
    // 0x0000FFFF ends the shader.
    EXPECT_THAT(Body(tokens), ElementsAre(0x0200001Fu, 0x80000000u, 0x900F0000u, 0x0200001Fu, 0x80000000u, 0xE00F0000u,
                                          0x03000014u, 0xE00F0000u, 0x90E40000u, 0xA0E40000u, 0x0000FFFFu));
}

TEST(ShaderAssemblerTest, AssemblesTheReferencePixelShader) {
    auto tokens = AssembleShader("ps_3_0\n"
                                 "dcl_texcoord0 v0.xy\n"
                                 "dcl_2d s0\n"
                                 "texld r0, v0, s0\n"
                                 "mul oC0, r0, c0\n",
                                 "ps");
    EXPECT_EQ(tokens[0], 0xFFFF0300u);
    // Two dcl instructions, for v0 and s0, then texld (opcode 0x42) and mul (opcode 5), each
    // followed by three operand words.
    EXPECT_THAT(Body(tokens), ElementsAre(0x0200001Fu, 0x80000005u, 0x90030000u, 0x0200001Fu, 0x90000000u, 0xA00F0800u,
                                          0x03000042u, 0x800F0000u, 0x90E40000u, 0xA0E40800u, 0x03000005u, 0x800F0800u,
                                          0x80E40000u, 0xA0E40000u, 0x0000FFFFu));
}

TEST(ShaderAssemblerTest, EncodesModifiersSwizzlesMasksAndDefinitions) {
    auto tokens = AssembleShader("vs_3_0\n"
                                 "def c4, 1.0, 0.5, 0.0, 2.0\n"
                                 "dcl_texcoord1 o2.xy\n"
                                 "mov_sat r1.xz, -c4.yzwx\n"
                                 "sub r0, r1, c4.x\n"
                                 "rcp r2.w, r1.y\n"
                                 "mov o2.xy, r2.xy  // comment\n",
                                 "vs");
    // 1.0, 0.5, 0.0 and 2.0 appear as their IEEE-754 single-precision bits. A top byte of 0xA1
    // marks a negated constant source, as in -c4.yzwx and in the c4.x that sub negates, where a
    // plain constant reads 0xA0. The trailing // comment adds no words.
    EXPECT_THAT(Body(tokens),
                ElementsAre(0x05000051u, 0xA00F0004u, 0x3F800000u, 0x3F000000u, 0x00000000u, 0x40000000u, // def
                            0x0200001Fu, 0x80010005u, 0xE0030002u,                                        // dcl
                            0x02000001u, 0x80150001u, 0xA1390004u,                                        // mov_sat
                            0x03000002u, 0x800F0000u, 0x80E40001u, 0xA1000004u,                           // sub as add
                            0x02000006u, 0x80080002u, 0x80550001u,                                        // rcp
                            0x02000001u, 0xE0030002u, 0x80540002u,                                        // mov
                            0x0000FFFFu));
}

TEST(ShaderAssemblerTest, WritesDeclaredUniformsIntoTheConstantTable) {
    auto tokens = AssembleShader("ps_3_0\n"
                                 "uniform float4x4 g_matrix c4\n"
                                 "uniform float4 g_tint c0\n"
                                 "uniform float g_opacity c1\n"
                                 "uniform float3 g_direction : c2\n"
                                 "uniform sampler2D g_texture s3\n"
                                 "dcl_2d s3\n"
                                 "mov oC0, c0\n",
                                 "ps");
    // Constants come back in declaration order, not register order, so g_matrix at c4 comes first.
    ConstantTableContents table = Table(tokens);
    EXPECT_EQ(table.version, 0xFFFF0300u);
    EXPECT_EQ(table.target, "ps_3_0");
    ASSERT_EQ(table.constants.size(), 5u);
    struct Expected {
        const char* name;
        RegisterSet set;
        std::uint16_t index, count;
        ParameterClass parameterClass;
        std::uint16_t type, rows, columns;
    };
    // A float4x4 takes four registers, c4 to c7, and is stored column-major; a float or float3
    // still takes a whole register, with columns giving the width used. The colon form for
    // g_direction names its register just as the plain form does.
    const Expected expected[] = {
        {"g_matrix", RegisterSet::Float4, 4, 4, ParameterClass::MatrixColumns, 3, 4, 4},
        {"g_tint", RegisterSet::Float4, 0, 1, ParameterClass::Vector, 3, 1, 4},
        {"g_opacity", RegisterSet::Float4, 1, 1, ParameterClass::Scalar, 3, 1, 1},
        {"g_direction", RegisterSet::Float4, 2, 1, ParameterClass::Vector, 3, 1, 3},
        {"g_texture", RegisterSet::Sampler, 3, 1, ParameterClass::Object, 12, 1, 1},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& constant = table.constants[i];
        EXPECT_EQ(constant.name, expected[i].name);
        EXPECT_EQ(constant.registerSet, expected[i].set) << constant.name;
        EXPECT_EQ(constant.registerIndex, expected[i].index) << constant.name;
        EXPECT_EQ(constant.registerCount, expected[i].count) << constant.name;
        EXPECT_EQ(constant.parameterClass, expected[i].parameterClass) << constant.name;
        EXPECT_EQ(constant.parameterType, expected[i].type) << constant.name;
        EXPECT_EQ(constant.rows, expected[i].rows) << constant.name;
        EXPECT_EQ(constant.columns, expected[i].columns) << constant.name;
        EXPECT_EQ(constant.elements, 1) << constant.name;
    }
}

TEST(ShaderAssemblerTest, ReportsWhatItCannotAssembleWithFileAndLine) {
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"", "shader.asm:1: empty shader"},
        {"vs_2_0\n", "shader.asm:1: the first line must be vs_3_0 or ps_3_0"},
        {"vs_3_0\nfrobnicate r0, r1\n", "shader.asm:2: unknown instruction 'frobnicate'"},
        {"vs_3_0\nmov r0, v0\n", "shader.asm:2: input v0 is read but not declared"},
        {"vs_3_0\ndcl_position v0\nmov r0, v0\ndcl_color v1\n", "shader.asm:4: declarations must come before"},
        {"vs_3_0\ndcl_position v0\nmov r0\n", "shader.asm:3: mov takes a destination and 1 source(s)"},
        {"vs_3_0\ndcl_position v0\nmov r40, v0\n", "shader.asm:3: '40' is not a whole number from 0 to 31"},
        {"vs_3_0\ndcl_position v0\nmov r0.yx, v0\n", "shader.asm:3: write mask 'yx' must name components in order"},
        {"vs_3_0\ndcl_position v0\nrcp r0, v0\n", "shader.asm:3: rcp reads one component"},
        {"vs_3_0\ndcl_position v0\nm4x4 r0, v0, c0.x\n", "shader.asm:3: the matrix operand of m4x4 takes no swizzle"},
        {"ps_3_0\ndcl_position v0\n", "shader.asm:2: a pixel shader reads its position from vPos"},
        {"vs_3_0\ndcl_position o0.xy\n", "shader.asm:2: the position output must be declared with all four"},
        {"vs_3_0\ntexld r0, r1, s0\n", "shader.asm:2: texld is not available in vs_3_0"},
        {"ps_3_0\ntexld r0, r1, s0\n", "shader.asm:2: sampler s0 is used but not declared"},
        {"vs_3_0\nuniform float4x4 g_m c254\n", "shader.asm:2: uniform g_m runs past the last constant register"},
        {"vs_3_0\nuniform float4 g_a c1\nuniform float4x4 g_b c0\n",
         "shader.asm:2: uniforms g_a and g_b share a register"},
        {"vs_3_0\nuniform float4 g_a c3\ndef c3, 1, 1, 1, 1\n",
         "shader.asm:2: uniform g_a lives in a register that def sets"},
        {"vs_3_0\nuniform sampler2D g_s c0\n", "shader.asm:2: uniform g_s of type sampler2D cannot live in c0"},
        {"vs_3_0\ndef c0, 1, x, 1, 1\n", "shader.asm:2: 'x' is not a finite number"},
    };
    for (const Case& c : cases) {
        // Only a substring must match, so a message may go on after the expected text; the source
        // is printed when a case fails.
        EXPECT_THAT(AssemblyError(c.source), HasSubstr(c.message)) << c.source;
    }
}
