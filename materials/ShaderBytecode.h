// Decides from a shader file's bytes alone whether the platform may be given them: the device reads
// instruction by instruction up to the end token, each instruction's operands by its opcode, and
// D3DX searches the words for its constant table and follows the table's offsets. Neither is told
// the length of the bytes, and neither checks anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "materials/ShaderWords.h"

struct ShaderBytecodeCheck {
    enum Verdict {
        Sound,               // both the device and D3DX may be given the bytes
        NotWhole,            // not a whole shader of the version asked for: give it to neither
        UnsafeConstantTable, // the device may create it, but D3DX would read outside its table
    };
    Verdict verdict = Sound;
    std::size_t offset = 0; // where the problem lies, in bytes from the start
    std::string problem;    // what is wrong there
};

// What follows an instruction token, in shader model 3: parameter tokens (a destination, then
// sources), each followed by an address token when it addresses relatively, and raw words.
struct InstructionOperands {
    std::uint8_t destinations;
    std::uint8_t sources;
    std::uint8_t rawWords; // after the destination: dcl's usage token and register, def's values
};

// The operands the device reads after an instruction of `opcode`; none for an opcode it does not know.
std::optional<InstructionOperands> InstructionOperandsOf(std::uint32_t opcode);
// Whether shaders of `version` (kVertexShaderVersion or kPixelShaderVersion) have the instruction.
bool ShaderHasOpcode(std::uint32_t version, std::uint32_t opcode);

// `version` is the whole version token asked for: kVertexShaderVersion or kPixelShaderVersion.
ShaderBytecodeCheck CheckShaderBytecode(const std::byte* data, std::size_t size, std::uint32_t version);

// For a whole stream: the byte offset of the first instruction whose opcode a shader of `version`
// does not have (the device refuses to create it), or none.
std::optional<std::size_t> FindForeignInstruction(const std::byte* data, std::size_t size, std::uint32_t version);
