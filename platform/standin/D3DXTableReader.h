// Inside the stand-in only: how D3DX finds and reads the constant table of shader bytecode,
// modelled from the bytecode reference on its own (it shares nothing with the game's reader, so a
// test sees where the two part ways). D3DX checks no offset: every read this model makes outside
// the bytes it was handed, or outside its copy of the table, stops the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin::detail {

struct TableConstant {
    std::string name;
    std::uint16_t registerSet = 0;
    std::uint16_t registerIndex = 0;
    std::uint16_t registerCount = 0; // as in the file
    std::uint16_t parameterClass = 0;
    std::uint16_t parameterType = 0;
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    std::uint16_t elements = 0;
    std::vector<TableConstant> members; // array elements, or a structure's members
};

struct ShaderTable {
    std::uint32_t version = 0; // the table's own: its high word says which stage the setters write
    std::vector<TableConstant> constants;
};

enum class TableSearch { Found, NotBytecode, NoTable, Refused };

// `tokens` as the game handed them to D3DXGetShaderConstantTable.
TableSearch ReadShaderTable(const std::uint32_t* tokens, ShaderTable& table);

} // namespace standin::detail
