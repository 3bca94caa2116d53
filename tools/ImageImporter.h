// Textures from image files as painters save them: PNG, JPEG, TGA or BMP, decoded by stb_image
// with their alpha (opaque where the file has none). The game's DDS files keep to sides that are
// powers of two, which every Direct3D 9 device can mipmap, so a picture with another size is
// stretched up to the next power of two on each side (no detail is lost), filtered in linear light
// and wrapping around its edges, as the game's textures repeat.
#pragma once

#include <string>
#include <string_view>

#include "Image.h"

// True for the file names the texture verb decodes as images (by extension, in any case).
bool IsImageFileName(const std::string& path);

// Throws a ContentError naming `name` when the bytes are no image stb_image reads, or a side
// is longer than 4096.
Image DecodeImageFile(std::string_view bytes, const std::string& name);

Image StretchToPowersOfTwo(const Image& image);
