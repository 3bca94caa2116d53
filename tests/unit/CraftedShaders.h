// Shaders crafted against the platform's rules for reading bytecode: each one is a small vs_3_0
// (three float4x4 transforms at c0, c4, c8; `mov o0, v0`) with one thing changed, so that the
// device or D3DX would read it differently from what a careless check assumes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The tokens of a shader, split where crafting needs them.
struct ShaderParts {
    std::uint32_t version;
    std::vector<std::uint32_t> table; // the 'CTAB' comment: its token, the FOURCC, the table's words
    std::vector<std::uint32_t> body;  // declarations and instructions, without the end token

    // The table's word at a byte offset from its header, as the table's own offsets count.
    std::uint32_t& TableWord(std::uint32_t offset) { return table.at(2 + offset / 4); }
    std::vector<std::byte> Bytes(bool tableAfterBody = false) const; // version, table, body, end
    std::vector<std::byte> BytesTableAfterBody() const;              // version, body, table, end
};

ShaderParts TransformVertexShader();

struct CraftedShader {
    std::string name;
    std::vector<std::byte> bytes;
};
inline void PrintTo(const CraftedShader& shader, std::ostream* out) { *out << shader.name; }

// Each verdict's cases: bytes neither the device nor D3DX may be given; bytes the device may take
// but whose constant table D3DX would read outside of; and unusual bytes both read safely.
std::vector<CraftedShader> NotWholeVertexShaders();
std::vector<CraftedShader> UnsafeTableVertexShaders();
std::vector<CraftedShader> UnusualButSafeVertexShaders();
