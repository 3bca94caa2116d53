// The device's walk over the instructions, each one's length checked against the operands its
// opcode takes, then D3DX's search for the constant table.
#include "materials/ShaderBytecode.h"

#include "graphics/ContentBytes.h"
#include "materials/ShaderConstantTable.h"

namespace {

constexpr std::uint32_t kRelativeAddressing = 1u << 13; // of a parameter token: one address token follows
constexpr std::uint32_t kPredicated = 1u << 28;         // of an instruction token: a predicate token follows

// Opcodes of vs_3_0 and ps_3_0, and those only one of them has.
bool IsCommonOpcode(std::uint32_t opcode) {
    return opcode <= 11 || opcode == 14 || opcode == 15 || (opcode >= 18 && opcode <= 33) ||
           (opcode >= 35 && opcode <= 45) || opcode == 47 || opcode == 48 || opcode == 81 ||
           (opcode >= 94 && opcode <= 96);
}
bool IsVertexOnlyOpcode(std::uint32_t opcode) {
    return opcode == 12 || opcode == 13 || opcode == 16 || opcode == 17 || opcode == 34 || opcode == 46 ||
           opcode == 78 || opcode == 79;
}
bool IsPixelOnlyOpcode(std::uint32_t opcode) {
    return opcode == 65 || opcode == 66 || opcode == 88 || (opcode >= 90 && opcode <= 93);
}

// The tokens the device reads after the instruction token at word `at`, reading no further than
// `end`; none when the operands would run past it.
std::optional<std::size_t> OperandTokens(const std::byte* data, std::size_t at, std::size_t end,
                                         const InstructionOperands& operands, bool predicated) {
    std::size_t next = at + 1;
    auto parameter = [&]() {
        if (next >= end) {
            return false;
        }
        bool relative = (ReadUint32(data, next * 4) & kRelativeAddressing) != 0;
        next += relative ? 2 : 1;
        return next <= end;
    };
    for (int i = 0; i < operands.destinations; ++i) {
        if (!parameter()) {
            return std::nullopt;
        }
    }
    next += predicated ? 1 : 0;
    next += operands.rawWords;
    for (int i = 0; i < operands.sources; ++i) {
        if (!parameter()) {
            return std::nullopt;
        }
    }
    if (next > end) {
        return std::nullopt;
    }
    return next - at - 1;
}

ShaderBytecodeCheck Problem(ShaderBytecodeCheck::Verdict verdict, std::size_t offset, std::string problem) {
    return ShaderBytecodeCheck{verdict, offset, std::move(problem)};
}

// The device: instruction by instruction, each token saying how many tokens follow it. Calls
// `visit(index, token)` for each instruction; a sound walk ends at an end token inside the bytes.
template <typename Visit>
ShaderBytecodeCheck WalkInstructions(const std::byte* data, std::size_t words, Visit visit) {
    for (std::size_t at = 1; at < words;) {
        std::uint32_t token = ReadUint32(data, at * 4);
        if (token == kEndToken) {
            return {};
        }
        std::size_t length = IsCommentToken(token) ? CommentLength(token) : (token >> 24) & 0xF;
        if (length > words - at - 1) {
            return Problem(ShaderBytecodeCheck::NotWhole, at * 4, "the instruction here runs past the end");
        }
        if (!IsCommentToken(token)) {
            std::uint32_t opcode = token & 0xFFFF;
            std::optional<InstructionOperands> operands = InstructionOperandsOf(opcode);
            // Lengths are checked for every opcode the device knows, whichever shader kind has it: a
            // device that reads an instruction by its opcode must find the operands the length says.
            // One it does not know at all it refuses, skipping it by its length.
            if (operands) {
                auto taken = OperandTokens(data, at, words, *operands, (token & kPredicated) != 0);
                if (!taken || *taken != length) {
                    return Problem(ShaderBytecodeCheck::NotWhole, at * 4,
                                   "the instruction here (opcode " + std::to_string(opcode) + ") says " +
                                       std::to_string(length) + " tokens follow, its operands take " +
                                       (taken ? std::to_string(*taken) : std::string("more than are left")));
                }
            }
            if (!visit(at, token)) {
                return {};
            }
        }
        at += 1 + length;
    }
    return Problem(ShaderBytecodeCheck::NotWhole, words * 4, "no end token closes it");
}

} // namespace

std::optional<InstructionOperands> InstructionOperandsOf(std::uint32_t opcode) {
    using Operands = InstructionOperands;
    // clang-format off
    switch (opcode) {
    case 0: case 28: case 29: case 39: case 42: case 43: case 44: // nop ret endloop endrep else endif break
        return Operands{0, 0, 0};
    case 25: case 30: case 38: case 40: case 96: // call label rep if breakp
        return Operands{0, 1, 0};
    case 26: case 27: case 41: case 45: // callnz loop ifc breakc
        return Operands{0, 2, 0};
    case 1: case 6: case 7: case 14: case 15: case 16: case 19: case 35: case 36: case 37: case 46: case 78:
    case 79: case 91: case 92: // mov rcp rsq exp log lit frc abs nrm sincos mova expp logp dsx dsy
        return Operands{1, 1, 0};
    case 2: case 3: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 17: case 20: case 21:
    case 22: case 23: case 24: case 32: case 33: case 66: case 94: case 95: // two-source arithmetic, texld texldl setp
        return Operands{1, 2, 0};
    case 4: case 18: case 34: case 88: case 90: // mad lrp sgn cmp dp2add
        return Operands{1, 3, 0};
    case 93: // texldd
        return Operands{1, 4, 0};
    case 65: // texkill: its one register is written as a destination
        return Operands{1, 0, 0};
    case 31: // dcl: the usage token and the register, neither addressed relatively
        return Operands{0, 0, 2};
    case 47: // defb
        return Operands{1, 0, 1};
    case 48: case 81: // defi def
        return Operands{1, 0, 4};
    default:
        return std::nullopt;
    }
    // clang-format on
}

bool ShaderHasOpcode(std::uint32_t version, std::uint32_t opcode) {
    return IsCommonOpcode(opcode) ||
           (version == kVertexShaderVersion ? IsVertexOnlyOpcode(opcode) : IsPixelOnlyOpcode(opcode));
}

ShaderBytecodeCheck CheckShaderBytecode(const std::byte* data, std::size_t size, std::uint32_t version) {
    const std::size_t words = size / 4;
    if (size % 4 != 0 || words < 2) {
        return Problem(ShaderBytecodeCheck::NotWhole, size, "its length is not a whole number of tokens");
    }
    if (ReadUint32(data, 0) != version) {
        return Problem(ShaderBytecodeCheck::NotWhole, 0,
                       "its version token is not " + std::string(ShaderVersionName(version)));
    }
    ShaderBytecodeCheck walk = WalkInstructions(data, words, [](std::size_t, std::uint32_t) { return true; });
    if (walk.verdict != ShaderBytecodeCheck::Sound) {
        return walk;
    }
    ConstantTableReading table = ReadConstantTable(data, size);
    if (table.outcome == ConstantTableReading::RunsOut) {
        return Problem(ShaderBytecodeCheck::NotWhole, table.problemOffset, table.problem);
    }
    if (table.outcome == ConstantTableReading::Unsafe) {
        return Problem(ShaderBytecodeCheck::UnsafeConstantTable, table.problemOffset, table.problem);
    }
    return {};
}

std::optional<std::size_t> FindForeignInstruction(const std::byte* data, std::size_t size, std::uint32_t version) {
    std::optional<std::size_t> foreign;
    WalkInstructions(data, size / 4, [&](std::size_t at, std::uint32_t token) {
        const bool known = ShaderHasOpcode(version, token & 0xFFFF);
        if (!known) {
            foreign = at * 4;
        }
        return known;
    });
    return foreign;
}
