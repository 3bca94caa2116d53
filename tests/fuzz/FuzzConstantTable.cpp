// The stand-in's constant-table reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "platform/standin/ConstantTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    standin::ReadConstantTable(reinterpret_cast<const std::byte*>(data), size);
    return 0;
}
