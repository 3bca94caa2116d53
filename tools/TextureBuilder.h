// Texture sources: procedural pictures described by a few named values, or image files (see
// ImageImporter.h), written as DDS files of 32-bit A8R8G8B8 pixels with a full mip chain, each
// level a box filter of the one above in linear light.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Image.h"

// Lines: "size N" (a power of two, 1 to 4096), "generator wood|metal|gunmetal|crosshair",
// "base AARRGGBB", "accent AARRGGBB", "seed N". `#` starts a comment.
struct TextureSource {
    int size = 256;
    std::string generator;
    std::uint32_t base = 0xFF808080;
    std::uint32_t accent = 0xFFFFFFFF;
    std::uint32_t seed = 1;
};

TextureSource ParseTextureSource(std::string_view source, const std::string& sourceName);
Image BuildTextureImage(std::string_view source, const std::string& sourceName);
std::vector<Image> BuildMipChain(const Image& image);
std::vector<std::byte> DdsFileBytes(const std::vector<Image>& levels);
