// Parses a shader's 'CTAB' comment with bounds checks on every offset: names must end inside the
// table, its records and default values must lie inside it.
#include "materials/ShaderConstantTable.h"

#include <cstring>

namespace {

constexpr std::uint32_t kEndToken = 0x0000FFFF;
constexpr std::uint32_t kCommentOpcode = 0xFFFE;
constexpr std::uint32_t kCtabFourCC = 0x42415443;
constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kConstantInfoSize = 20;
constexpr std::size_t kTypeInfoSize = 16;

std::uint32_t Word(const std::byte* data, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

std::uint16_t Half(const std::byte* data, std::size_t offset) {
    std::uint16_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// A NUL-terminated string at `offset` that ends inside the table.
std::optional<std::string> StringAt(const std::byte* table, std::size_t size, std::uint32_t offset) {
    if (offset >= size) {
        return std::nullopt;
    }
    const void* end = std::memchr(table + offset, 0, size - offset);
    if (end == nullptr) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(table + offset), static_cast<const std::byte*>(end) - (table + offset));
}

bool Fits(std::size_t size, std::uint64_t offset, std::uint64_t length) { return offset <= size && length <= size - offset; }

std::optional<ConstantTableContents> ParseTable(const std::byte* table, std::size_t size) {
    if (size < kHeaderSize || Word(table, 0) != kHeaderSize) {
        return std::nullopt;
    }
    ConstantTableContents contents;
    std::uint32_t creator = Word(table, 4);
    contents.version = Word(table, 8);
    std::uint32_t count = Word(table, 12);
    std::uint32_t infos = Word(table, 16);
    std::uint32_t target = Word(table, 24);
    if (creator != 0) {
        auto text = StringAt(table, size, creator);
        if (!text) {
            return std::nullopt;
        }
        contents.creator = *text;
    }
    if (target != 0) {
        contents.target = StringAt(table, size, target).value_or("");
    }
    if (!Fits(size, infos, std::uint64_t{count} * kConstantInfoSize)) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t info = infos + std::size_t{i} * kConstantInfoSize;
        auto name = StringAt(table, size, Word(table, info));
        std::uint32_t type = Word(table, info + 12);
        std::uint32_t defaultValue = Word(table, info + 16);
        if (!name || !Fits(size, type, kTypeInfoSize)) {
            return std::nullopt;
        }
        // D3DX follows these without checks too: default values must lie inside, and structures
        // (whose members are more offsets still) are not taken at all.
        if (defaultValue != 0 && !Fits(size, defaultValue, std::uint64_t{Half(table, info + 8)} * 16)) {
            return std::nullopt;
        }
        if (Half(table, type + 10) != 0) {
            return std::nullopt;
        }
        ConstantDescription constant;
        constant.name = *name;
        constant.registerSet = static_cast<RegisterSet>(Half(table, info + 4));
        constant.registerIndex = Half(table, info + 6);
        constant.registerCount = Half(table, info + 8);
        constant.parameterClass = static_cast<ParameterClass>(Half(table, type));
        constant.parameterType = Half(table, type + 2);
        constant.rows = Half(table, type + 4);
        constant.columns = Half(table, type + 6);
        constant.elements = Half(table, type + 8);
        contents.constants.push_back(std::move(constant));
    }
    return contents;
}

} // namespace

std::optional<ConstantTableContents> ReadConstantTable(const std::byte* bytecode, std::size_t size) {
    std::size_t words = size / 4;
    if (words < 1 || (Word(bytecode, 0) >> 17) != 0x7FFF) {
        return std::nullopt;
    }
    for (std::size_t at = 1; at < words;) {
        std::uint32_t token = Word(bytecode, at * 4);
        if (token == kEndToken) {
            return std::nullopt;
        }
        if ((token & 0xFFFF) != kCommentOpcode) {
            ++at;
            continue;
        }
        std::size_t length = (token >> 16) & 0x7FFF;
        if (length > words - at - 1) {
            return std::nullopt;
        }
        if (length >= 1 && Word(bytecode, (at + 1) * 4) == kCtabFourCC) {
            return ParseTable(bytecode + (at + 2) * 4, (length - 1) * 4);
        }
        at += 1 + length;
    }
    return std::nullopt;
}

