// The DDS layout of the game's textures: the first 128 bytes of the file (the magic and the
// 124-byte header with its pixel format), then every mip level's pixels, largest first. Written by
// the texture builder and read by the content checker; little-endian, copied as it lies.
#pragma once

#include <cstdint>

struct DdsPixelFormat {
    std::uint32_t size;
    std::uint32_t flags;
    std::uint32_t fourCC;
    std::uint32_t rgbBitCount;
    std::uint32_t redMask;
    std::uint32_t greenMask;
    std::uint32_t blueMask;
    std::uint32_t alphaMask;
};
static_assert(sizeof(DdsPixelFormat) == 32);

struct DdsFileHeader {
    std::uint32_t magic;
    std::uint32_t size; // of the header after the magic
    std::uint32_t flags;
    std::uint32_t height;
    std::uint32_t width;
    std::uint32_t pitchOrLinearSize;
    std::uint32_t depth;
    std::uint32_t mipMapCount;
    std::uint32_t reserved1[11];
    DdsPixelFormat pixelFormat;
    std::uint32_t caps;
    std::uint32_t caps2;
    std::uint32_t caps3;
    std::uint32_t caps4;
    std::uint32_t reserved2;
};
static_assert(sizeof(DdsFileHeader) == 128);

constexpr std::uint32_t kDdsMagic = 0x20534444; // "DDS "
constexpr std::uint32_t kDdsHeaderSize = sizeof(DdsFileHeader) - sizeof(std::uint32_t);

// Header flags: caps, height, width, pitch and pixel format always; the mip count with a chain.
constexpr std::uint32_t kDdsFlags = 0x0000100F;
constexpr std::uint32_t kDdsMipMapCountFlag = 0x00020000;
// Caps: a texture; complex and mipmapped with a chain.
constexpr std::uint32_t kDdsTextureCaps = 0x00001000;
constexpr std::uint32_t kDdsMipMapCaps = 0x00400008;

// 32-bit A8R8G8B8: RGB with alpha, no FourCC. Pixels lie as blue, green, red, alpha.
constexpr DdsPixelFormat kDdsA8R8G8B8 = {
    sizeof(DdsPixelFormat), 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr std::uint32_t kDdsBytesPerPixel = 4;
