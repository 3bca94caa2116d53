// Binary mode, size from a seek to the end, one buffer of exactly that size, one read.
#include "graphics/ContentFile.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

#include "graphics/GraphicsErrors.h"

namespace {

enum class Outcome { Read, CannotOpen, TooLarge, CannotRead };

Outcome ReadWhole(std::FILE* file, std::vector<std::byte>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return Outcome::CannotRead;
    }
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return Outcome::CannotRead;
    }
    if (size > std::numeric_limits<std::int32_t>::max()) {
        return Outcome::TooLarge;
    }
    // Nothing is thrown across the game's code: a file the heap cannot hold is a failure like any other.
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Outcome::TooLarge;
    }
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() ? Outcome::Read : Outcome::CannotRead;
}

} // namespace

std::optional<std::vector<std::byte>> ReadContentFile(const char* kind, const char* path) {
    std::vector<std::byte> bytes;
    Outcome outcome = Outcome::CannotOpen;
    if (std::FILE* file = std::fopen(path, "rb")) {
        outcome = ReadWhole(file, bytes);
        std::fclose(file);
    }
    switch (outcome) {
    case Outcome::Read:
        return bytes;
    case Outcome::CannotOpen:
        ReportGraphicsError("Failed to open the " + std::string(kind) + " file " + path);
        break;
    case Outcome::TooLarge:
        ReportGraphicsError("The " + std::string(kind) + " file " + path + " is too large to read into memory");
        break;
    case Outcome::CannotRead:
        ReportGraphicsError("Failed to read the " + std::string(kind) + " file " + path + " whole");
        break;
    }
    return std::nullopt;
}
