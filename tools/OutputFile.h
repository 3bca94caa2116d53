// Writes a built file whole or not at all: a temporary beside it, then a rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void WriteOutputFile(const std::string& path, const std::vector<std::byte>& bytes);

// Little-endian writers for the binary formats.
void AppendUint8(std::vector<std::byte>& bytes, unsigned value);
void AppendUint16(std::vector<std::byte>& bytes, unsigned value);
void AppendUint32(std::vector<std::byte>& bytes, std::uint32_t value);
void AppendFloat(std::vector<std::byte>& bytes, float value);
void AppendString(std::vector<std::byte>& bytes, const std::string& text); // with its NUL
