// Two walks over the token stream, the way the device and D3DX each read it, both bounded.
#include "materials/ShaderBytecode.h"

#include <cstring>

namespace {

constexpr std::uint32_t kEndToken = 0x0000FFFF;
constexpr std::uint32_t kCommentOpcode = 0xFFFE;

std::uint32_t Token(const std::byte* data, std::size_t index) {
    std::uint32_t value;
    std::memcpy(&value, data + index * 4, sizeof value);
    return value;
}

bool IsComment(std::uint32_t token) { return (token & 0xFFFF) == kCommentOpcode; }
std::size_t CommentLength(std::uint32_t token) { return (token >> 16) & 0x7FFF; }

// The device: instruction by instruction, each token saying how many tokens follow it. Calls
// `visit(index, token)` for each instruction (not comments) and stops when it returns false. True
// when the walk reached an end token.
template <typename Visit>
bool WalkInstructions(const std::byte* data, std::size_t words, Visit visit) {
    for (std::size_t at = 1; at < words;) {
        std::uint32_t token = Token(data, at);
        if (token == kEndToken) {
            return true;
        }
        if (IsComment(token)) {
            at += 1 + CommentLength(token);
            continue;
        }
        if (!visit(at, token)) {
            return false;
        }
        at += 1 + ((token >> 24) & 0xF);
    }
    return false;
}

// D3DX's search for the constant table: every word, skipping only comments.
bool TableSearchEnds(const std::byte* data, std::size_t words) {
    for (std::size_t at = 1; at < words;) {
        std::uint32_t token = Token(data, at);
        if (token == kEndToken) {
            return true;
        }
        at += IsComment(token) ? 1 + CommentLength(token) : 1;
    }
    return false;
}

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

} // namespace

std::optional<std::size_t> FindForeignInstruction(const std::byte* data, std::size_t size, std::uint32_t kind) {
    std::optional<std::size_t> foreign;
    WalkInstructions(data, size / 4, [&](std::size_t at, std::uint32_t token) {
        const std::uint32_t opcode = token & 0xFFFF;
        const bool known = IsCommonOpcode(opcode) ||
                           (kind == kVertexShaderKind ? IsVertexOnlyOpcode(opcode) : IsPixelOnlyOpcode(opcode));
        if (!known) {
            foreign = at * 4;
        }
        return known;
    });
    return foreign;
}

bool IsWholeShaderBytecode(const std::byte* data, std::size_t size, std::uint32_t kind) {
    std::size_t words = size / 4;
    if (size % 4 != 0 || words < 2 || (Token(data, 0) >> 16) != kind) {
        return false;
    }
    const bool deviceWalkEnds = WalkInstructions(data, words, [](std::size_t, std::uint32_t) { return true; });
    return deviceWalkEnds && TableSearchEnds(data, words);
}
