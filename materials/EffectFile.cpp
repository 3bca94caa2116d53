// Finds both NULs inside the bytes before taking anything.
#include "materials/EffectFile.h"

#include <cstring>

std::optional<EffectFileContents> ReadEffectFile(const std::byte* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // An empty buffer has no first NUL, and memchr is never called with a zero size.
    const char* fragmentEnd = size ? static_cast<const char*>(std::memchr(text, 0, size)) : nullptr;
    if (fragmentEnd == nullptr) {
        return std::nullopt;
    }
    const char* vertexPath = fragmentEnd + 1;
    std::size_t left = size - static_cast<std::size_t>(vertexPath - text);
    const char* vertexEnd = left ? static_cast<const char*>(std::memchr(vertexPath, 0, left)) : nullptr;
    // The flag byte must follow the second NUL: for the bytes a, NUL, b, NUL (size 4), the second
    // NUL is at index 3 and 4 >= 4 gives no value; a fifth byte would be read as the flags.
    if (vertexEnd == nullptr || static_cast<std::size_t>(vertexEnd + 1 - text) >= size) {
        return std::nullopt;
    }
    return EffectFileContents{std::string(text, fragmentEnd), std::string(vertexPath, vertexEnd),
                              static_cast<std::uint8_t>(vertexEnd[1])};
}
