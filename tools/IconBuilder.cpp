// Draws a target (rings and a centre on a round ground) with 4 x 4 supersampling, and writes the
// ICO directory with one BMP image (colour bits, then the 1-bit transparency mask) per entry.
#include "IconBuilder.h"

#include <array>
#include <cmath>

#include "OutputFile.h"
#include "SourceText.h"

namespace {

// Defaults for any key the source leaves out, as 0xAARRGGBB; all three are opaque.
struct IconColors {
    std::uint32_t background = 0xFF1E2A38;
    std::uint32_t ring = 0xFFE04030;
    std::uint32_t center = 0xFFF2F2F2;
};

// x and y run from -1 to 1 about the centre. Beyond radius 1 the point is transparent. The rim
// past 0.9 and a cross 0.06 either side of each axis take the centre colour. The rest falls in
// bands 0.225 wide: even bands take the ring colour and odd bands the ground. For r = 0.5, band 2
// gives the ring; for r = 0.3, band 1 gives the ground.
std::uint32_t Shade(const IconColors& colors, float x, float y) {
    float r = std::sqrt(x * x + y * y);
    if (r > 1.0f) {
        return 0x00000000;
    }
    if (r > 0.9f) {
        return colors.center;
    }
    int band = static_cast<int>(r / 0.225f);
    if (std::fabs(x) < 0.06f || std::fabs(y) < 0.06f) {
        return colors.center;
    }
    return band % 2 == 0 ? colors.ring : colors.background;
}

// Each pixel averages 4 x 4 samples at the centres of its sub-cells. Colour sums are weighted by
// each sample's alpha and later divided by the alpha total, so transparent samples outside the
// disc do not darken its edge.
Image Draw(const IconColors& colors, int size) {
    Image image{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sums[4] = {};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Maps the sample to -1..1: at size 16, x 0 and sx 0 give (0 + 0.125) / 16 * 2
                    // - 1 = -0.984375.
                    float px = ((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                static_cast<float>(size)) *
                                   2 -
                               1;
                    float py = ((static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                static_cast<float>(size)) *
                                   2 -
                               1;
                    // Scaling by 1.02 pulls the radius-1 edge slightly inside the square, so the
                    // disc stops short of the border pixels.
                    std::uint32_t c = Shade(colors, px * 1.02f, py * 1.02f);
                    float alpha = static_cast<float>(Channel(c, 24)) / 255.0f;
                    sums[3] += alpha;
                    for (int channel = 0; channel < 3; ++channel) {
                        sums[channel] += static_cast<float>(Channel(c, channel * 8)) * alpha;
                    }
                }
            }
            float samples = kSamples * kSamples;
            // Coverage becomes alpha: 8 opaque samples of 16 give 8 / 16 * 255 + 0.5, stored as
            // 128.
            std::uint32_t pixel = static_cast<std::uint32_t>(sums[3] / samples * 255 + 0.5f) << 24;
            // The alpha test skips the division for a fully transparent pixel, which stays 0.
            for (int channel = 0; channel < 3 && sums[3] > 0; ++channel) {
                pixel |= static_cast<std::uint32_t>(sums[channel] / sums[3] + 0.5f) << (channel * 8);
            }
            image.At(x, y) = pixel;
        }
    }
    return image;
}

// 6 x 6 x 6 colour cube, then 40 greys.
std::array<std::uint32_t, 256> Palette() {
    // The 216 cube entries plus 40 greys fill all 256 entries. The greys run from 6 (i = 0) to 6 +
    // 249 = 255 (i = 39), each entry held as 0x00RRGGBB.
    std::array<std::uint32_t, 256> palette = {};
    std::size_t at = 0;
    for (std::uint32_t r = 0; r < 6; ++r) {
        for (std::uint32_t g = 0; g < 6; ++g) {
            for (std::uint32_t b = 0; b < 6; ++b) {
                palette[at++] = (r * 51) << 16 | (g * 51) << 8 | (b * 51);
            }
        }
    }
    for (std::uint32_t i = 0; at < palette.size(); ++i) {
        std::uint32_t grey = 6 + i * 249 / 39;
        palette[at++] = grey << 16 | grey << 8 | grey;
    }
    return palette;
}

// Uses squared RGB distance and ignores alpha; the strict comparison keeps the lowest index on a
// tie.
std::uint8_t Nearest(const std::array<std::uint32_t, 256>& palette, std::uint32_t color) {
    std::uint8_t best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int distance = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int d = static_cast<int>(Channel(palette[i], shift)) - static_cast<int>(Channel(color, shift));
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

// Writes a 40-byte BMP info header, the palette when the image is 8-bit, the colour rows bottom
// first, then the mask rows. The width serves for both sides, so the image is taken as square.
// Colour rows pad to 4 bytes and mask rows to 32 bits: at size 48 a mask row is (48 + 31) / 32 * 4
// = 8 bytes.
std::vector<std::byte> BitmapBytes(const IconImage& icon) {
    const Image& image = icon.image;
    int size = image.width;
    bool paletted = icon.bitsPerPixel == 8;
    std::size_t colorStride = paletted ? static_cast<std::size_t>((size + 3) & ~3) : static_cast<std::size_t>(size) * 4;
    std::size_t maskStride = static_cast<std::size_t>((size + 31) / 32) * 4;
    std::size_t imageSize = (colorStride + maskStride) * static_cast<std::size_t>(size);
    std::vector<std::byte> bytes;
    AppendUint32(bytes, 40);
    AppendUint32(bytes, static_cast<std::uint32_t>(size));
    AppendUint32(bytes, static_cast<std::uint32_t>(size * 2)); // colour bits and mask, stacked
    AppendUint16(bytes, 1);
    AppendUint16(bytes, static_cast<unsigned>(icon.bitsPerPixel));
    AppendUint32(bytes, 0);
    AppendUint32(bytes, static_cast<std::uint32_t>(imageSize));
    AppendUint32(bytes, 0);
    AppendUint32(bytes, 0);
    AppendUint32(bytes, paletted ? 256 : 0);
    AppendUint32(bytes, 0);
    auto palette = Palette();
    if (paletted) {
        for (std::uint32_t color : palette) {
            AppendUint32(bytes, color); // blue, green, red, 0
        }
    }
    for (int y = size - 1; y >= 0; --y) { // bottom row first
        std::size_t rowStart = bytes.size();
        for (int x = 0; x < size; ++x) {
            std::uint32_t pixel = image.At(x, y);
            if (paletted) {
                AppendUint8(bytes, Nearest(palette, pixel));
            } else {
                AppendUint32(bytes, pixel);
            }
        }
        // Pads the row to its stride with zeros; at 32 bits the row is already a multiple of 4
        // bytes.
        bytes.resize(rowStart + colorStride, std::byte{0});
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::byte> row(maskStride, std::byte{0});
        for (int x = 0; x < size; ++x) {
            // A set mask bit marks the pixel transparent; the leftmost pixel of each byte takes
            // its highest bit.
            if (Channel(image.At(x, y), 24) < 128) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::byte>(0x80 >> (x % 8));
            }
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

} // namespace

// Each line sets one colour, and a repeated key overrides the earlier one. Each size is drawn once
// and that picture is shared by its 8-bit and 32-bit entries, giving 9 images.
std::vector<IconImage> BuildIconImages(std::string_view source, const std::string& sourceName) {
    IconColors colors;
    for (const SourceLine& line : SplitSourceLines(source, "#", false)) {
        if (line.words.size() != 2) {
            throw ContentError(sourceName, line.number, "expected 'KEY AARRGGBB'");
        }
        std::uint32_t color = ParseColor(sourceName, line.number, line.words[1]);
        if (line.words[0] == "background") {
            colors.background = color;
        } else if (line.words[0] == "ring") {
            colors.ring = color;
        } else if (line.words[0] == "center") {
            colors.center = color;
        } else {
            throw ContentError(sourceName, line.number, "unknown key '" + line.words[0] + "'");
        }
    }
    std::vector<IconImage> images;
    for (int size : {16, 32, 48, 256}) {
        Image picture = Draw(colors, size);
        images.push_back({picture, 8});
        images.push_back({picture, 32});
    }
    images.push_back({Draw(colors, 64), 32});
    return images;
}

// Each bitmap is built before its directory entry so that its size is known. Offsets begin past
// the 6-byte header and the 16-byte entries, so 9 images start at 150, and each image follows the
// one before. A width or height of 256 is written as 0.
std::vector<std::byte> IcoFileBytes(const std::vector<IconImage>& images) {
    std::vector<std::byte> bytes;
    AppendUint16(bytes, 0);
    AppendUint16(bytes, 1); // icon
    AppendUint16(bytes, static_cast<unsigned>(images.size()));
    std::vector<std::vector<std::byte>> bitmaps;
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IconImage& icon : images) {
        bitmaps.push_back(BitmapBytes(icon));
        int size = icon.image.width;
        AppendUint8(bytes, size >= 256 ? 0 : static_cast<unsigned>(size));
        AppendUint8(bytes, size >= 256 ? 0 : static_cast<unsigned>(size));
        AppendUint8(bytes, 0);
        AppendUint8(bytes, 0);
        AppendUint16(bytes, 1);
        AppendUint16(bytes, static_cast<unsigned>(icon.bitsPerPixel));
        AppendUint32(bytes, static_cast<std::uint32_t>(bitmaps.back().size()));
        AppendUint32(bytes, offset);
        offset += static_cast<std::uint32_t>(bitmaps.back().size());
    }
    for (const auto& bitmap : bitmaps) {
        bytes.insert(bytes.end(), bitmap.begin(), bitmap.end());
    }
    return bytes;
}
