// The game's reader of constant tables, as D3DX finds and reads them, on any bytes.
#include <cstddef>
#include <cstdint>

#include "materials/ShaderConstantTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadConstantTable(reinterpret_cast<const std::byte*>(data), size);
    return 0;
}
