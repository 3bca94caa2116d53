// The words of Direct3D 9 shader bytecode: little-endian 32-bit tokens (read with ReadUint32),
// the version tokens, the end token, comments and the constant table's FOURCC. The game's checks
// read them and the content tools' assembler writes them.
#pragma once

#include <cstdint>

constexpr std::uint32_t kVertexShaderVersion = 0xFFFE0300; // vs_3_0
constexpr std::uint32_t kPixelShaderVersion = 0xFFFF0300;  // ps_3_0
constexpr std::uint32_t kEndToken = 0x0000FFFF;
constexpr std::uint32_t kCommentOpcode = 0xFFFE;
constexpr std::uint32_t kConstantTableFourCC = 0x42415443; // 'CTAB'

// "vs_3_0" or "ps_3_0", as shader assembly and the failure texts name a version token.
inline const char* ShaderVersionName(std::uint32_t version) {
    return version == kVertexShaderVersion ? "vs_3_0" : "ps_3_0";
}

inline bool IsCommentToken(std::uint32_t token) { return (token & 0xFFFF) == kCommentOpcode; }
// Bits 16 to 30: the words of comment data that follow the token.
inline std::uint32_t CommentLength(std::uint32_t token) { return (token >> 16) & 0x7FFF; }
inline std::uint32_t CommentToken(std::uint32_t length) { return kCommentOpcode | (length << 16); }
