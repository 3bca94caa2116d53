// The constant table ('CTAB' comment) of Direct3D 9 shader bytecode, found and read exactly as D3DX
// finds and reads it, with every offset checked against the bytes. D3DX checks none of them, so the
// game hands D3DX only bytecode whose table this reader finds safe; the content checker reads
// tables with it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class RegisterSet : std::uint16_t { Bool = 0, Int4 = 1, Float4 = 2, Sampler = 3 };
enum class ParameterClass : std::uint16_t {
    Scalar = 0,
    Vector = 1,
    MatrixRows = 2,
    MatrixColumns = 3,
    Object = 4,
    Struct = 5
};

// The table's records as they lie in the bytecode, after the 'CTAB' word. Every offset in them
// counts in bytes from the start of the header; an offset of 0 names nothing.
struct ConstantTableHeader {
    std::uint32_t size; // of this header
    std::uint32_t creator;
    std::uint32_t version;
    std::uint32_t constantCount;
    std::uint32_t constantInfo; // the first of constantCount ConstantInfoRecords
    std::uint32_t flags;
    std::uint32_t target;
};
static_assert(sizeof(ConstantTableHeader) == 28);

struct ConstantInfoRecord {
    std::uint32_t name;
    std::uint16_t registerSet;
    std::uint16_t registerIndex;
    std::uint16_t registerCount;
    std::uint16_t reserved;
    std::uint32_t typeInfo;
    std::uint32_t defaultValue;
};
static_assert(sizeof(ConstantInfoRecord) == 20);

struct TypeInfoRecord {
    std::uint16_t parameterClass;
    std::uint16_t parameterType;
    std::uint16_t rows;
    std::uint16_t columns;
    std::uint16_t elements;
    std::uint16_t structMembers;
    std::uint32_t structMemberInfo; // the first of structMembers StructMemberRecords
};
static_assert(sizeof(TypeInfoRecord) == 16);

struct StructMemberRecord {
    std::uint32_t name;
    std::uint32_t typeInfo;
};
static_assert(sizeof(StructMemberRecord) == 8);

struct ConstantDescription {
    std::string name;
    RegisterSet registerSet = RegisterSet::Float4;
    std::uint16_t registerIndex = 0;
    std::uint16_t registerCount = 0;
    ParameterClass parameterClass = ParameterClass::Scalar;
    std::uint16_t parameterType = 0;
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    std::uint16_t elements = 0;
};

struct ConstantTableContents {
    std::uint32_t version = 0; // the table's own version token: vertex when its high word is 0xFFFE
    std::string creator;
    std::string target;
    std::vector<ConstantDescription> constants; // the top-level constants, in file order
};

// What D3DX makes of a shader's bytes when asked for its constant table.
struct ConstantTableReading {
    enum Outcome {
        Read,    // D3DX reads this table, and every byte it reads lies inside
        NoTable, // D3DX gives no table and reads nothing outside: there is none, or it refuses it
        Unsafe,  // D3DX would read outside the bytes: it must not be given them
        RunsOut, // D3DX's search meets neither the table nor an end token inside the bytes
    };
    Outcome outcome = NoTable;
    ConstantTableContents contents; // when Read
    std::size_t problemOffset = 0;  // for NoTable and Unsafe: where in the bytecode, and what
    std::string problem;
};

// `bytecode` is the whole shader, version token first. D3DX takes the first comment whose next
// word is 'CTAB', found by a search that looks at every word and skips only comments.
ConstantTableReading ReadConstantTable(const std::byte* bytecode, std::size_t size);
