// D3DX's search for the table and its reading of it, followed step by step, with a bounds check
// wherever D3DX itself has none.
#include "materials/ShaderConstantTable.h"

#include <cstddef>
#include <cstring>
#include <optional>

#include "graphics/ContentBytes.h"
#include "materials/ShaderWords.h"

namespace {

// A table is never shorter than this. ReadConstantTable builds a TableReader only for a table at
// least this long, so the header read in Read stays inside it.
constexpr std::uint32_t kHeaderSize = sizeof(ConstantTableHeader);
// D3DX makes a constant for every array element and structure member, recursively, and follows a
// structure's members without looking for cycles: a table beyond these limits would exhaust it.
constexpr int kDeepestNesting = 16;
constexpr std::uint64_t kMostConstants = 65536;

// Reads one table, whose bytes lie inside; every offset in it is checked before it is followed.
class TableReader {
public:
    // Offsets in the table are from its first byte; tableOffset only turns problem offsets into
    // offsets from the start of the shader.
    TableReader(const std::byte* table, std::size_t size, std::size_t tableOffset)
        : table_(table), size_(size), tableOffset_(tableOffset) {}

    ConstantTableReading Read() {
        ConstantTableReading reading;
        ConstantTableContents& contents = reading.contents;
        const auto header = ReadRecord<ConstantTableHeader>(table_, 0);
        contents.version = header.version;
        // An offset of 0 means there is no creator string, so only nonzero offsets are followed.
        if (header.creator != 0 && !StringAt(header.creator, contents.creator)) {
            return Unsafe(offsetof(ConstantTableHeader, creator), "its creator string does not end inside the table");
        }
        if (header.target != 0) {
            // Reading goes on whether or not the target string ends inside the table.
            StringAt(header.target, contents.target); // D3DX only logs it
        }
        const std::uint32_t count = header.constantCount;
        // The product is taken in 64 bits, so a large count cannot wrap into a size that seems to
        // fit.
        if (!Fits(size_, header.constantInfo, std::uint64_t{count} * sizeof(ConstantInfoRecord))) {
            return Unsafe(offsetof(ConstantTableHeader, constantInfo),
                          "its " + std::to_string(count) + " constant records do not lie inside the table");
        }
        // Starts at one per top-level constant and grows by what lies beneath each, so the limit
        // holds for the whole table.
        std::uint64_t made = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = header.constantInfo + std::size_t{i} * sizeof(ConstantInfoRecord);
            const auto info = ReadRecord<ConstantInfoRecord>(table_, at);
            ConstantDescription constant;
            if (!StringAt(info.name, constant.name)) {
                return Unsafe(at, "the name of constant " + std::to_string(i) + " does not end inside the table");
            }
            constant.registerSet = static_cast<RegisterSet>(info.registerSet);
            constant.registerIndex = info.registerIndex;
            constant.registerCount = info.registerCount;
            // A default value is checked only when present, at 16 bytes per register:
            // registerCount 4 needs 64 bytes from its offset.
            if (info.defaultValue != 0 && !Fits(size_, info.defaultValue, std::uint64_t{info.registerCount} * 16)) {
                return Unsafe(at + offsetof(ConstantInfoRecord, defaultValue),
                              "the default value of " + constant.name + " does not lie inside the table");
            }
            // This also checks that the type record lies inside the table, which the read of that
            // record further down relies on.
            std::optional<std::uint64_t> inner = ConstantsBeneath(info.typeInfo, 0);
            if (!inner) {
                return Unsafe(problemOffset_, "constant " + constant.name + ": " + problem_);
            }
            made += *inner;
            if (made > kMostConstants) {
                return Unsafe(at, "it makes D3DX build more than " + std::to_string(kMostConstants) + " constants");
            }
            const auto type = ReadRecord<TypeInfoRecord>(table_, info.typeInfo);
            constant.parameterClass = static_cast<ParameterClass>(type.parameterClass);
            constant.parameterType = type.parameterType;
            constant.rows = type.rows;
            constant.columns = type.columns;
            constant.elements = type.elements;
            contents.constants.push_back(std::move(constant));
        }
        reading.outcome = ConstantTableReading::Read;
        return reading;
    }

private:
    // A NUL-terminated string at `offset` that ends inside the table.
    bool StringAt(std::uint32_t offset, std::string& text) const {
        // An offset at or past the end names no string; otherwise the NUL is searched for only in
        // the bytes left in the table.
        if (offset >= size_) {
            return false;
        }
        const void* end = std::memchr(table_ + offset, 0, size_ - offset);
        if (end == nullptr) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(table_ + offset),
                    static_cast<const std::byte*>(end) - (table_ + offset));
        return true;
    }

    // How many constants D3DX makes beneath one of type `type`: one per array element, and for a
    // structure one per member and what lies beneath it. Members are followed only for structures.
    std::optional<std::uint64_t> ConstantsBeneath(std::uint32_t at, int depth) {
        // Each call checks its own record, so member types reached by recursion are also checked
        // before they are read.
        if (!Fits(size_, at, sizeof(TypeInfoRecord))) {
            return Fail(at, "its type record does not lie inside the table");
        }
        const auto type = ReadRecord<TypeInfoRecord>(table_, at);
        std::uint64_t perElement = 0;
        if (static_cast<ParameterClass>(type.parameterClass) == ParameterClass::Struct) {
            // Depth counts structure levels only, and it is tested before members are followed, so
            // a structure that names itself as a member fails here.
            if (depth >= kDeepestNesting) {
                return Fail(at, "structures nest deeper than " + std::to_string(kDeepestNesting) + " levels");
            }
            if (!Fits(size_, type.structMemberInfo, std::uint64_t{type.structMembers} * sizeof(StructMemberRecord))) {
                return Fail(at + offsetof(TypeInfoRecord, structMemberInfo),
                            "its structure members do not lie inside the table");
            }
            for (std::uint16_t m = 0; m < type.structMembers; ++m) {
                const std::size_t memberAt = type.structMemberInfo + std::size_t{m} * sizeof(StructMemberRecord);
                const auto member = ReadRecord<StructMemberRecord>(table_, memberAt);
                std::string name;
                if (!StringAt(member.name, name)) {
                    return Fail(memberAt, "a structure member's name does not end inside the table");
                }
                std::optional<std::uint64_t> inner = ConstantsBeneath(member.typeInfo, depth + 1);
                if (!inner) {
                    // The inner call already recorded the failure; passing nullopt on keeps its
                    // offset and text.
                    return std::nullopt;
                }
                perElement += 1 + *inner;
                // This keeps perElement at most kMostConstants, which bounds the product below.
                if (perElement > kMostConstants) {
                    return Fail(at, "it makes D3DX build more than " + std::to_string(kMostConstants) + " constants");
                }
            }
        }
        // Example: 3 structures with 2 scalar members each give perElement 2 and total 3 × (1 + 2)
        // = 9. A lone scalar gives 0, and a scalar array of 4 gives 4.
        std::uint64_t total = type.elements > 1 ? type.elements * (1 + perElement) : perElement;
        if (total > kMostConstants) {
            return Fail(at, "it makes D3DX build more than " + std::to_string(kMostConstants) + " constants");
        }
        return total;
    }

    // Returns nullopt_t so an optional-returning function can return Fail(...) directly; the
    // offset kept is relative to the table.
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

// For problems found before a TableReader exists; these offsets are already from the start of the
// shader.
ConstantTableReading Outcome(ConstantTableReading::Outcome outcome, std::size_t offset, std::string problem) {
    ConstantTableReading reading;
    reading.outcome = outcome;
    reading.problemOffset = offset;
    reading.problem = std::move(problem);
    return reading;
}

} // namespace

// RunsOut means the search itself would leave the bytes, which CheckShaderBytecode treats as
// NotWhole. NoTable is no problem there.
ConstantTableReading ReadConstantTable(const std::byte* bytecode, std::size_t size) {
    const std::size_t words = size / 4;
    if (words < 1) {
        return Outcome(ConstantTableReading::RunsOut, 0, "has no version token");
    }
    // Accepts any token whose top fifteen bits are all set; anything else is not bytecode here.
    if ((ReadUint32(bytecode, 0) >> 17) != 0x7FFF) {
        return Outcome(ConstantTableReading::NoTable, 0, "is not shader bytecode, so D3DX gives no table");
    }
    // Every word is looked at; only comments are skipped, by their length.
    for (std::size_t at = 1;;) {
        // Reaching the last word with no end token means the search left the bytes, and a comment
        // length that jumped too far lands here too.
        if (at >= words) {
            return Outcome(ConstantTableReading::RunsOut, size,
                           "D3DX's search for its constant table runs past its end");
        }
        std::uint32_t token = ReadUint32(bytecode, at * 4);
        if (token == kEndToken) {
            return Outcome(ConstantTableReading::NoTable, at * 4, "has no constant table");
        }
        if (!IsCommentToken(token)) {
            ++at;
            continue;
        }
        // The word after a comment token must exist to be compared with the table's four-character
        // code.
        if (at + 1 >= words) {
            return Outcome(ConstantTableReading::RunsOut, at * 4,
                           "D3DX's search for its constant table runs past its end");
        }
        std::uint32_t length = CommentLength(token);
        if (ReadUint32(bytecode, (at + 1) * 4) != kConstantTableFourCC) {
            // Other comments are skipped whole by their length, unchecked here; the next pass
            // catches a jump past the end.
            at += 1 + length;
            continue;
        }
        // D3DX's own 32-bit arithmetic: a comment of length 0 gives a table of 4 GiB less 4 bytes.
        std::uint32_t tableSize = (length - 1) * 4u;
        // The table starts after the comment token and the four-character code; for example, a
        // comment of length 8 holds the code and a 28-byte table.
        std::size_t tableOffset = (at + 2) * 4;
        // A short table that fits is only absent, while a size that does not fit, including the
        // wrapped one from length 0, is unsafe. Past both checks, the table is at least a header
        // long and lies inside the shader.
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
