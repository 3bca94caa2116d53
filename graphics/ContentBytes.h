// What the game's readers of content bytes share: records and little-endian numbers copied out with
// memcpy (files are not aligned), a range check that no offset or length can wrap, and how a reading
// keeps its first problem. Pure C++: no platform, no files.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Every format the game reads is little-endian, and every record is copied out as it lies.
static_assert(std::endian::native == std::endian::little);

// The record at `offset`; the caller has checked that its bytes lie inside the data.
template <typename Record>
Record ReadRecord(const std::byte* data, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    std::memcpy(&record, data + offset, sizeof record);
    return record;
}

inline std::uint16_t ReadUint16(const std::byte* data, std::size_t offset) {
    return ReadRecord<std::uint16_t>(data, offset);
}

inline std::uint32_t ReadUint32(const std::byte* data, std::size_t offset) {
    return ReadRecord<std::uint32_t>(data, offset);
}

// Whether `length` bytes from `offset` lie inside `size` bytes, in arithmetic that cannot wrap.
inline bool Fits(std::size_t size, std::uint64_t offset, std::uint64_t length) {
    return offset <= size && length <= size - offset;
}

// Records what is wrong and where in a reading that has `problem` and `problemOffset`, and hands
// the reading back for the caller to return.
template <typename Reading>
Reading& RecordProblem(Reading& reading, const char* problem, std::size_t offset) {
    reading.problem = problem;
    reading.problemOffset = offset;
    return reading;
}
