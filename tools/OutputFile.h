// Writes a built file whole or not at all: a temporary beside it, then a rename.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

void WriteOutputFile(const std::string& path, const std::vector<std::byte>& bytes);

// Little-endian writers for the binary formats.
void AppendUint8(std::vector<std::byte>& bytes, unsigned value);
void AppendUint16(std::vector<std::byte>& bytes, unsigned value);
void AppendUint32(std::vector<std::byte>& bytes, std::uint32_t value);
void AppendFloat(std::vector<std::byte>& bytes, float value);
void AppendString(std::vector<std::byte>& bytes, const std::string& text); // with its NUL

// A record of a file format, copied as it lies in memory (on this little-endian machine, its bytes
// on disk), over the bytes at `offset` or after the last.
template <typename Record>
void PutRecord(std::vector<std::byte>& bytes, std::size_t offset, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record> && std::endian::native == std::endian::little);
    std::memcpy(bytes.data() + offset, &record, sizeof record);
}

template <typename Record>
void AppendRecord(std::vector<std::byte>& bytes, const Record& record) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof record);
    PutRecord(bytes, at, record);
}
