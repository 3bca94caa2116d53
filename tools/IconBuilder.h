// The executable's icon: one picture drawn at every size the game ships, written as a .ico file
// with BMP images at 8 and 32 bits per pixel.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Image.h"

struct IconImage {
    Image image;
    int bitsPerPixel;
};

// Lines: "background AARRGGBB", "ring AARRGGBB", "center AARRGGBB". `#` starts a comment.
// Gives 16, 32, 48 and 256 pixel squares at 8 and 32 bits, and 64 at 32 bits.
std::vector<IconImage> BuildIconImages(std::string_view source, const std::string& sourceName);
std::vector<std::byte> IcoFileBytes(const std::vector<IconImage>& images);
