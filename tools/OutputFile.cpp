// The rename makes a build step atomic: readers see the old file or the whole new one.
#include "OutputFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

void WriteOutputFile(const std::string& path, const std::vector<std::byte>& bytes) {
    // The temporary sits beside the target, so the rename below stays within one directory and
    // swaps the whole file in one step; a stale ".partial" from an earlier run is overwritten by
    // the truncating open.
    std::string temporary = path + ".partial";
    {
        // The stream lives in its own block and is closed before the check, so a write or final
        // flush that failed is seen here and the half-written temporary is removed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            throw std::runtime_error(path + ": cannot be written");
        }
    }
    std::error_code error;
    // The error-code form of rename reports failure instead of throwing, which lets the temporary
    // be removed before the error is raised.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw std::runtime_error(path + ": cannot be written: " + error.message());
    }
}

void AppendUint8(std::vector<std::byte>& bytes, unsigned value) {
    bytes.push_back(static_cast<std::byte>(value & 0xFF));
}

// Low byte first: 0x1234 appends 34 then 12.
void AppendUint16(std::vector<std::byte>& bytes, unsigned value) {
    AppendUint8(bytes, value);
    AppendUint8(bytes, value >> 8);
}

// Two 16-bit halves, low half first: 0x11223344 appends 44 33 22 11.
void AppendUint32(std::vector<std::byte>& bytes, std::uint32_t value) {
    AppendUint16(bytes, value & 0xFFFF);
    AppendUint16(bytes, value >> 16);
}

// The float's bit pattern is copied unchanged, so -0 and NaN keep their exact bits in the file.
void AppendFloat(std::vector<std::byte>& bytes, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendUint32(bytes, bits);
}

void AppendString(std::vector<std::byte>& bytes, const std::string& text) {
    for (char c : text) {
        bytes.push_back(static_cast<std::byte>(c));
    }
    bytes.push_back(std::byte{0});
}
