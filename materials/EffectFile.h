// The effect file format, read without the platform: two NUL-terminated shader paths (fragment
// first) and a flag byte. Shared by the game's loader and the content checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The flag byte: independent bits; bits 4 to 7 mean nothing.
enum EffectFlags : std::uint8_t {
    AlphaBlending = 1,
    DepthTesting = 2,
    DepthWriting = 4,
    FaceCulling = 8,
};
constexpr std::uint8_t kEffectFlagsInUse = AlphaBlending | DepthTesting | DepthWriting | FaceCulling;

struct EffectFileContents {
    std::string fragmentShaderPath;
    std::string vertexShaderPath;
    std::uint8_t flags = 0;
};

// No value when the bytes end before the second NUL or the flag byte. Bytes after it are ignored.
std::optional<EffectFileContents> ReadEffectFile(const std::byte* data, std::size_t size);
