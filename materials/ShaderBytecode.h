// Checks that bytes are a whole Direct3D 9 shader token stream before the platform walks them:
// the platform reads up to the end token and would read past a buffer that lacks one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

constexpr std::uint32_t kVertexShaderKind = 0xFFFE;
constexpr std::uint32_t kPixelShaderKind = 0xFFFF;

// True when the version token is of `kind`, every instruction and comment lies inside the bytes,
// and an end token closes the stream both for the device's walk (by instruction lengths) and for
// D3DX's search for the constant table (word by word, skipping comments).
bool IsWholeShaderBytecode(const std::byte* data, std::size_t size, std::uint32_t kind);

// For a whole stream of `kind`: the byte offset of the first instruction whose opcode that kind of
// shader model 3 shader does not have (the device refuses to create it), or none.
std::optional<std::size_t> FindForeignInstruction(const std::byte* data, std::size_t size, std::uint32_t kind);
