// Binary mode, size from a seek to the end, one buffer of exactly that size, one read.
#include "graphics/ContentFile.h"

#include <cstdint>
#include <cstdio>
#include <limits>

std::optional<std::vector<std::byte>> ReadContentFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<std::vector<std::byte>> contents;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0 && size <= std::numeric_limits<std::int32_t>::max() && std::fseek(file, 0, SEEK_SET) == 0) {
            std::vector<std::byte> bytes(static_cast<std::size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) {
                contents = std::move(bytes);
            }
        }
    }
    std::fclose(file);
    return contents;
}
