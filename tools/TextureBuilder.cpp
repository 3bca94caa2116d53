// The procedural generators (tileable value noise underneath) and the DDS writer.
#include "TextureBuilder.h"

#include <cmath>

#include "DdsFile.h"
#include "LinearLight.h"
#include "OutputFile.h"
#include "SourceText.h"

namespace {

// The lattice coordinates and the seed are mixed with multiplies and xor-shifts in unsigned 32-bit
// arithmetic, which wraps. The low 24 bits are then divided by 2^24, which gives a value in [0, 1)
// that a float holds exactly.
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Smooth value noise on a lattice of `period` cells that wraps, so textures tile.
float Noise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    // floor, rather than truncation, picks the cell to the lower left even for negative
    // coordinates.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    // The double modulo keeps the result in [0, period) even for negative v. With period 4, x0 + 1
    // = 4 maps to 0, so the right edge samples the same corners as the left edge.
    auto wrap = [](int v, int period) { return ((v % period) + period) % period; };
    auto corner = [&](int dx, int dy) { return Hash(wrap(x0 + dx, periodX), wrap(y0 + dy, periodY), seed); };
    // The smoothstep 3f² - 2f³ has zero slope at 0 and 1, so the noise has no creases at cell
    // edges. For example, f = 0.5 gives 0.5.
    float sx = fx * fx * (3 - 2 * fx);
    float sy = fy * fy * (3 - 2 * fy);
    // Bilinear blend of the four corners, first across x, then across y.
    float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Sums octaves of noise; `u`, `v` in [0, 1), `cellsX` and `cellsY` the coarsest lattice.
float Fractal(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
    // Amplitudes halve (0.5, 0.25, …) while each lattice doubles, so the sum stays below 1. With
    // cellsX 4 and 4 octaves the lattices are 4, 8, 16 and 32. Each octave adds its index to the
    // seed, so the octaves differ.
    float sum = 0;
    float amplitude = 0.5f;
    for (int octave = 0; octave < octaves; ++octave) {
        int x = cellsX << octave;
        int y = cellsY << octave;
        // The lattice wraps at the cell count of each axis, so stretched noise still tiles.
        sum += amplitude * Noise(u * static_cast<float>(x), v * static_cast<float>(y), x, y,
                                 seed + static_cast<std::uint32_t>(octave));
        amplitude *= 0.5f;
    }
    return sum;
}

std::uint32_t Wood(const TextureSource& s, float u, float v) {
    // Nine rings run along v, and a whole number of rings lets the texture tile. The grain shifts
    // their phase, and the sine is mapped to [0, 1]. The 32 × 2 streak lattice gives features that
    // are narrow in u and long in v. The mix factor runs from -0.1 to just under 0.975.
    float grain = Fractal(u, v, 4, 4, 4, s.seed);
    float rings = std::sin((v * 9 + grain * 2.5f) * 2 * 3.14159265f) * 0.5f + 0.5f;
    float streaks = Fractal(u, v, 32, 2, 2, s.seed + 7);
    return MixColors(s.base, s.accent, rings * 0.7f + streaks * 0.5f - 0.1f);
}

std::uint32_t Metal(const TextureSource& s, float u, float v) {
    // The 64 × 2 lattice stretches features along v like brushing; the coarse 4 × 4 lattice adds
    // blotches.
    float brushed = Fractal(u, v, 64, 2, 3, s.seed);
    float blotches = Fractal(u, v, 4, 4, 3, s.seed + 3);
    std::uint32_t color = MixColors(s.base, s.accent, brushed * 0.6f + blotches * 0.5f - 0.1f);
    // Panel seams every quarter of the texture.
    float seamU = std::fabs(u * 4 - std::round(u * 4));
    // This is the distance to the nearest quarter line in quarter units. Below 0.012 means within
    // 0.003 of the texture. At size 1024 that is the three pixel centres on each side of each
    // quarter line. The lines include the edges, which join into a six-pixel seam when the texture
    // tiles.
    float seamV = std::fabs(v * 4 - std::round(v * 4));
    if (seamU < 0.012f || seamV < 0.012f) {
        color = MixColors(color, 0xFF000000, 0.55f);
    }
    return color;
}

std::uint32_t Gunmetal(const TextureSource& s, float u, float v) {
    float wear = Fractal(u, v, 8, 8, 5, s.seed);
    // The 2 × 48 lattice is long in u and thin in v. The threshold adds a fixed 0.35 rather than a
    // gradient, so scratches have hard edges.
    float scratches = Fractal(u, v, 2, 48, 2, s.seed + 11);
    return MixColors(s.base, s.accent, wear * 0.6f + (scratches > 0.62f ? 0.35f : 0.0f));
}

// A ring with four ticks on a transparent ground; edges are anti-aliased by distance.
std::uint32_t Crosshair(const TextureSource& s, float u, float v, float pixel) {
    // u and v are mapped to [-1, 1] with the origin at the centre. d is the distance outside a
    // band of half-width halfWidth. Coverage ramps linearly from 1 to 0 over ±pixel, so an edge
    // spans two texels; d = 0 gives 0.5.
    float x = u * 2 - 1;
    float y = v * 2 - 1;
    float radius = std::sqrt(x * x + y * y);
    auto coverage = [pixel](float distance, float halfWidth) {
        float d = std::fabs(distance) - halfWidth;
        return d <= -pixel ? 1.0f : d >= pixel ? 0.0f : 0.5f - d / (2 * pixel);
    };
    float ring = coverage(radius - 0.62f, 0.07f);
    float tickX = std::fabs(x) > 0.25f && std::fabs(x) < 0.95f ? coverage(y, 0.055f) : 0.0f;
    float tickY = std::fabs(y) > 0.25f && std::fabs(y) < 0.95f ? coverage(x, 0.055f) : 0.0f;
    float dot = coverage(radius, 0.09f);
    // Taking the maximum keeps alpha at or below 1 where the ring, the dot and the ticks overlap.
    float alpha = std::fmax(std::fmax(ring, dot), std::fmax(tickX, tickY));
    std::uint32_t color = s.accent & 0x00FFFFFF;
    // The colour comes from accent. Coverage scales Channel(s.accent, 24), and + 0.5 rounds to the
    // nearest value before it is shifted into the top byte.
    return color | (static_cast<std::uint32_t>(alpha * static_cast<float>(Channel(s.accent, 24)) + 0.5f) << 24);
}

} // namespace

// A key may repeat, and the later value wins. words[0] always exists because SplitSourceLines
// drops lines with no words. Values are split at white space only, not at commas.
TextureSource ParseTextureSource(std::string_view source, const std::string& sourceName) {
    TextureSource texture;
    for (const SourceLine& line : SplitSourceLines(source, "#", false)) {
        const std::string& key = line.words[0];
        if (line.words.size() != 2) {
            throw ContentError(sourceName, line.number, "expected 'KEY VALUE'");
        }
        const std::string& value = line.words[1];
        if (key == "size") {
            texture.size = static_cast<int>(ParseInteger(sourceName, line.number, value, 1, 4096));
            // x & (x - 1) is zero only for powers of two: 64 & 63 = 0 passes, while 96 & 95 = 64
            // is rejected.
            if ((texture.size & (texture.size - 1)) != 0) {
                throw ContentError(sourceName, line.number, "the size must be a power of two");
            }
        } else if (key == "generator") {
            // The generator names are checked here, so BuildTextureImage can treat whatever is not
            // wood, metal or gunmetal as the crosshair.
            if (value != "wood" && value != "metal" && value != "gunmetal" && value != "crosshair") {
                throw ContentError(sourceName, line.number, "unknown generator '" + value + "'");
            }
            texture.generator = value;
        } else if (key == "base" || key == "accent") {
            (key == "base" ? texture.base : texture.accent) = ParseColor(sourceName, line.number, value);
        } else if (key == "seed") {
            texture.seed = static_cast<std::uint32_t>(ParseInteger(sourceName, line.number, value, 0, 1000000));
        } else {
            throw ContentError(sourceName, line.number, "unknown key '" + key + "'");
        }
    }
    if (texture.generator.empty()) {
        throw ContentError(sourceName, 0, "a texture needs a generator");
    }
    return texture;
}

Image BuildTextureImage(std::string_view source, const std::string& sourceName) {
    TextureSource texture = ParseTextureSource(source, sourceName);
    Image image{
        texture.size, texture.size,
        std::vector<std::uint32_t>(static_cast<std::size_t>(texture.size) * static_cast<std::size_t>(texture.size))};
    // This is one texel in the [-1, 1] coordinates Crosshair uses: size 64 gives 0.03125.
    float pixel = 2.0f / static_cast<float>(texture.size);
    for (int y = 0; y < texture.size; ++y) {
        for (int x = 0; x < texture.size; ++x) {
            // Sampling happens at texel centres, so u and v stay inside (0, 1): size 4 gives
            // 0.125, 0.375, 0.625 and 0.875.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(texture.size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(texture.size);
            std::uint32_t& out = image.At(x, y);
            if (texture.generator == "wood") {
                out = Wood(texture, u, v);
            } else if (texture.generator == "metal") {
                out = Metal(texture, u, v);
            } else if (texture.generator == "gunmetal") {
                out = Gunmetal(texture, u, v);
            } else {
                out = Crosshair(texture, u, v, pixel);
            }
        }
    }
    return image;
}

// Each side halves, with a floor of 1, until the level is 1 × 1. So 256 gives 9 levels and 4 × 1
// gives 4 × 1, 2 × 1, 1 × 1. `above` points into levels, so it is used only before push_back,
// which may reallocate.
std::vector<Image> BuildMipChain(const Image& image) {
    std::vector<Image> levels = {image};
    while (levels.back().width > 1 || levels.back().height > 1) {
        const Image& above = levels.back();
        Image level{std::max(1, above.width / 2), std::max(1, above.height / 2), {}};
        level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height));
        for (int y = 0; y < level.height; ++y) {
            for (int x = 0; x < level.width; ++x) {
                // A box over the 2 x 2 block above (a pair once one side is 1), in linear light.
                LinearBlend blend;
                for (int dy = 0; dy < (above.height > 1 ? 2 : 1); ++dy) {
                    for (int dx = 0; dx < (above.width > 1 ? 2 : 1); ++dx) {
                        // The min clamps keep reads inside the level above when a side is odd.
                        blend.Add(
                            above.At(std::min(above.width - 1, x * 2 + dx), std::min(above.height - 1, y * 2 + dy)), 1);
                    }
                }
                level.At(x, y) = blend.Result();
            }
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

// levels must not be empty. mipMapCount is written even for a single level, and the flags tell
// readers whether to use it.
std::vector<std::byte> DdsFileBytes(const std::vector<Image>& levels) {
    const Image& top = levels.front();
    const bool mipmapped = levels.size() > 1;
    DdsFileHeader header = {};
    header.magic = kDdsMagic;
    header.size = kDdsHeaderSize;
    header.flags = kDdsFlags | (mipmapped ? kDdsMipMapCountFlag : 0);
    header.height = static_cast<std::uint32_t>(top.height);
    header.width = static_cast<std::uint32_t>(top.width);
    header.pitchOrLinearSize = header.width * kDdsBytesPerPixel; // a row of level 0
    header.depth = 0;
    header.mipMapCount = static_cast<std::uint32_t>(levels.size());
    header.pixelFormat = kDdsA8R8G8B8;
    header.caps = kDdsTextureCaps | (mipmapped ? kDdsMipMapCaps : 0);
    std::vector<std::byte> bytes;
    AppendRecord(bytes, header);
    // Levels follow the header from largest to smallest, with rows packed and no padding, as the
    // pitch of width × kDdsBytesPerPixel says.
    for (const Image& level : levels) {
        for (std::uint32_t pixel : level.pixels) {
            AppendUint32(bytes, pixel); // little-endian: blue, green, red, alpha
        }
    }
    return bytes;
}
