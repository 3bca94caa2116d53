// D3DX's search for the table and its reading of it, followed step by step, with a bounds check
// wherever D3DX itself has none.
#include "materials/ShaderConstantTable.h"

#include <cstring>
#include <optional>

#include "graphics/ContentBytes.h"
#include "materials/ShaderWords.h"

namespace {

constexpr std::uint32_t kHeaderSize = 28;
constexpr std::uint64_t kConstantInfoSize = 20;
constexpr std::uint64_t kTypeInfoSize = 16;
constexpr std::uint64_t kMemberInfoSize = 8;
// D3DX makes a constant for every array element and structure member, recursively, and follows a
// structure's members without looking for cycles: a table beyond these limits would exhaust it.
constexpr int kDeepestNesting = 16;
constexpr std::uint64_t kMostConstants = 65536;

// Reads one table, whose bytes lie inside; every offset in it is checked before it is followed.
class TableReader {
public:
    TableReader(const std::byte* table, std::size_t size, std::size_t tableOffset)
        : table_(table), size_(size), tableOffset_(tableOffset) {}

    ConstantTableReading Read() {
        ConstantTableReading reading;
        ConstantTableContents& contents = reading.contents;
        std::uint32_t creator = ReadUint32(table_, 4);
        contents.version = ReadUint32(table_, 8);
        std::uint32_t count = ReadUint32(table_, 12);
        std::uint32_t infos = ReadUint32(table_, 16);
        std::uint32_t target = ReadUint32(table_, 24);
        if (creator != 0 && !StringAt(creator, contents.creator)) {
            return Unsafe(4, "its creator string does not end inside the table");
        }
        if (target != 0) {
            StringAt(target, contents.target); // D3DX only logs it
        }
        if (!Fits(size_, infos, count * kConstantInfoSize)) {
            return Unsafe(16, "its " + std::to_string(count) + " constant records do not lie inside the table");
        }
        std::uint64_t made = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t info = infos + std::size_t{i} * kConstantInfoSize;
            ConstantDescription constant;
            if (!StringAt(ReadUint32(table_, info), constant.name)) {
                return Unsafe(info, "the name of constant " + std::to_string(i) + " does not end inside the table");
            }
            constant.registerSet = static_cast<RegisterSet>(ReadUint16(table_, info + 4));
            constant.registerIndex = ReadUint16(table_, info + 6);
            constant.registerCount = ReadUint16(table_, info + 8);
            std::uint32_t type = ReadUint32(table_, info + 12);
            std::uint32_t defaultValue = ReadUint32(table_, info + 16);
            if (defaultValue != 0 && !Fits(size_, defaultValue, std::uint64_t{constant.registerCount} * 16)) {
                return Unsafe(info + 16, "the default value of " + constant.name + " does not lie inside the table");
            }
            std::optional<std::uint64_t> inner = ConstantsBeneath(type, 0);
            if (!inner) {
                return Unsafe(problemOffset_, "constant " + constant.name + ": " + problem_);
            }
            made += *inner;
            if (made > kMostConstants) {
                return Unsafe(info, "it makes D3DX build more than " + std::to_string(kMostConstants) + " constants");
            }
            constant.parameterClass = static_cast<ParameterClass>(ReadUint16(table_, type));
            constant.parameterType = ReadUint16(table_, type + 2);
            constant.rows = ReadUint16(table_, type + 4);
            constant.columns = ReadUint16(table_, type + 6);
            constant.elements = ReadUint16(table_, type + 8);
            contents.constants.push_back(std::move(constant));
        }
        reading.outcome = ConstantTableReading::Read;
        return reading;
    }

private:
    // A NUL-terminated string at `offset` that ends inside the table.
    bool StringAt(std::uint32_t offset, std::string& text) const {
        if (offset >= size_) {
            return false;
        }
        const void* end = std::memchr(table_ + offset, 0, size_ - offset);
        if (end == nullptr) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(table_ + offset), static_cast<const std::byte*>(end) - (table_ + offset));
        return true;
    }

    // How many constants D3DX makes beneath one of type `type`: one per array element, and for a
    // structure one per member and what lies beneath it. Members are followed only for structures.
    std::optional<std::uint64_t> ConstantsBeneath(std::uint32_t type, int depth) {
        if (!Fits(size_, type, kTypeInfoSize)) {
            return Fail(type, "its type record does not lie inside the table");
        }
        std::uint64_t perElement = 0;
        if (static_cast<ParameterClass>(ReadUint16(table_, type)) == ParameterClass::Struct) {
            if (depth >= kDeepestNesting) {
                return Fail(type, "structures nest deeper than " + std::to_string(kDeepestNesting) + " levels");
            }
            std::uint16_t members = ReadUint16(table_, type + 10);
            std::uint32_t memberInfo = ReadUint32(table_, type + 12);
            if (!Fits(size_, memberInfo, members * kMemberInfoSize)) {
                return Fail(type + 12, "its structure members do not lie inside the table");
            }
            for (std::uint16_t m = 0; m < members; ++m) {
                std::size_t member = memberInfo + m * kMemberInfoSize;
                std::string name;
                if (!StringAt(ReadUint32(table_, member), name)) {
                    return Fail(member, "a structure member's name does not end inside the table");
                }
                std::optional<std::uint64_t> inner = ConstantsBeneath(ReadUint32(table_, member + 4), depth + 1);
                if (!inner) {
                    return std::nullopt;
                }
                perElement += 1 + *inner;
                if (perElement > kMostConstants) {
                    return Fail(type, "it makes D3DX build more than " + std::to_string(kMostConstants) + " constants");
                }
            }
        }
        std::uint16_t elements = ReadUint16(table_, type + 8);
        std::uint64_t total = elements > 1 ? elements * (1 + perElement) : perElement;
        if (total > kMostConstants) {
            return Fail(type, "it makes D3DX build more than " + std::to_string(kMostConstants) + " constants");
        }
        return total;
    }

    std::nullopt_t Fail(std::size_t offset, std::string problem) {
        problemOffset_ = offset;
        problem_ = std::move(problem);
        return std::nullopt;
    }

    ConstantTableReading Unsafe(std::size_t offset, const std::string& problem) const {
        ConstantTableReading reading;
        reading.outcome = ConstantTableReading::Unsafe;
        reading.problemOffset = tableOffset_ + offset;
        reading.problem = problem;
        return reading;
    }

    const std::byte* table_;
    std::size_t size_;
    std::size_t tableOffset_;
    std::size_t problemOffset_ = 0;
    std::string problem_;
};

ConstantTableReading Outcome(ConstantTableReading::Outcome outcome, std::size_t offset, std::string problem) {
    ConstantTableReading reading;
    reading.outcome = outcome;
    reading.problemOffset = offset;
    reading.problem = std::move(problem);
    return reading;
}

} // namespace

ConstantTableReading ReadConstantTable(const std::byte* bytecode, std::size_t size) {
    const std::size_t words = size / 4;
    if (words < 1) {
        return Outcome(ConstantTableReading::RunsOut, 0, "has no version token");
    }
    if ((ReadUint32(bytecode, 0) >> 17) != 0x7FFF) {
        return Outcome(ConstantTableReading::NoTable, 0, "is not shader bytecode, so D3DX gives no table");
    }
    // Every word is looked at; only comments are skipped, by their length.
    for (std::size_t at = 1;;) {
        if (at >= words) {
            return Outcome(ConstantTableReading::RunsOut, size, "D3DX's search for its constant table runs past its end");
        }
        std::uint32_t token = ReadUint32(bytecode, at * 4);
        if (token == kEndToken) {
            return Outcome(ConstantTableReading::NoTable, at * 4, "has no constant table");
        }
        if (!IsCommentToken(token)) {
            ++at;
            continue;
        }
        if (at + 1 >= words) {
            return Outcome(ConstantTableReading::RunsOut, at * 4, "D3DX's search for its constant table runs past its end");
        }
        std::uint32_t length = CommentLength(token);
        if (ReadUint32(bytecode, (at + 1) * 4) != kConstantTableFourCC) {
            at += 1 + length;
            continue;
        }
        // D3DX's own 32-bit arithmetic: a comment of length 0 gives a table of 4 GiB less 4 bytes.
        std::uint32_t tableSize = (length - 1) * 4u;
        std::size_t tableOffset = (at + 2) * 4;
        if (tableSize < kHeaderSize && Fits(size, tableOffset, tableSize)) {
            return Outcome(ConstantTableReading::NoTable, at * 4, "its constant table is shorter than its header");
        }
        if (!Fits(size, tableOffset, tableSize)) {
            return Outcome(ConstantTableReading::Unsafe, at * 4,
                           "D3DX would copy " + std::to_string(tableSize) +
                               " bytes from it, past the end of the shader");
        }
        if (ReadUint32(bytecode, tableOffset) != kHeaderSize) {
            return Outcome(ConstantTableReading::NoTable, tableOffset, "its constant table's header size is not 28");
        }
        return TableReader(bytecode + tableOffset, tableSize, tableOffset).Read();
    }
}
