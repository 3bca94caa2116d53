// The stand-in's constant-table reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "materials/ShaderConstantTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadConstantTable(reinterpret_cast<const std::byte*>(data), size);
    return 0;
}
