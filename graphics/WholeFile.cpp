// Binary mode, size from a seek to the end, one buffer of exactly that size, one read.
#include "graphics/WholeFile.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

namespace {

WholeFileOutcome ReadOpenFile(std::FILE* file, std::vector<std::byte>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return WholeFileOutcome::CannotRead;
    }
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return WholeFileOutcome::CannotRead;
    }
    if (size > std::numeric_limits<std::int32_t>::max()) {
        return WholeFileOutcome::TooLarge;
    }
    // Nothing is thrown across the game's code: a file the heap cannot hold is a failure like any other.
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return WholeFileOutcome::TooLarge;
    }
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() ? WholeFileOutcome::Read
                                                                           : WholeFileOutcome::CannotRead;
}

} // namespace

WholeFileOutcome ReadWholeFile(const char* path, std::vector<std::byte>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return WholeFileOutcome::CannotOpen;
    }
    WholeFileOutcome outcome = ReadOpenFile(file, bytes);
    std::fclose(file);
    return outcome;
}
