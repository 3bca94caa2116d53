// Reads the constant table ('CTAB' comment) out of Direct3D 9 shader bytecode, checking every offset
// against the bytes it was given. D3DX checks none of them, so the game hands D3DX only tables this
// reader accepts; the content checker and the stand-in's D3DX read tables with it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class RegisterSet : std::uint16_t { Bool = 0, Int4 = 1, Float4 = 2, Sampler = 3 };
enum class ParameterClass : std::uint16_t { Scalar = 0, Vector = 1, MatrixRows = 2, MatrixColumns = 3, Object = 4, Struct = 5 };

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
    std::vector<ConstantDescription> constants;
};

// `bytecode` is the whole shader, version token first. Finds the first 'CTAB' comment within the
// bytes and reads it; no value when there is none or it is malformed.
std::optional<ConstantTableContents> ReadConstantTable(const std::byte* bytecode, std::size_t size);
