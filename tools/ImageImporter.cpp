#include "ImageImporter.h"

#include <climits>
#include <cmath>
#include <memory>

#include <stb_image.h>

#include "LinearLight.h"
#include "SourceText.h"

namespace {

constexpr int kLongestSide = 4096;

// Debian 12's stb_image (2.27) trusts a JPEG's Huffman tables: it writes past its own arrays when
// a table holds more than 256 codes, and a scan that names a table never defined makes it decode
// with memory it never set, indexing its arrays with whatever that holds (both found by fuzzing).
// So the JPEG's segments are walked here as its decoder walks them, and such a file is refused
// before it is decoded. The walk looks at every table and scan the decoder could reach, and perhaps
// more (it goes on where the decoder would give up), never fewer: markers are FF, any further FFs,
// then a byte; segments are skipped by their length; after a scan its coded data runs to the next
// FF followed by a byte other than 00 (a stuffed FF) or a restart marker. Past the end, bytes read
// as 0, as the decoder reads them. Returns what is wrong, or null.
const char* JpegHuffmanTableFlaw(std::string_view bytes) {
    std::size_t at = 0;
    const auto next = [&] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0; };
    const auto marker = [&]() -> int {
        int byte = next();
        if (byte != 0xFF) {
            return -1;
        }
        while (byte == 0xFF) {
            byte = next();
        }
        return byte;
    };
    if (marker() != 0xD8) {
        return nullptr; // not a JPEG: the decoder is not used
    }
    bool progressive = false;
    bool defined[2][4] = {}; // DC and AC tables, by number
    while (at < bytes.size()) {
        const int m = marker();
        if (m == -1 || m == 0x00 || (m >= 0xD0 && m <= 0xD7)) {
            continue; // no marker here: the decoder steps on a byte at a time, or gives up
        }
        if (m == 0xD9) {
            break; // the end of the image
        }
        const int high = next();
        const int length = high << 8 | next();
        if (length < 2) {
            break; // the decoder refuses this segment and stops
        }
        const std::size_t end = at + static_cast<std::size_t>(length) - 2;
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
            progressive = m == 0xC2;
        } else if (m >= 0xC3 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            return nullptr; // a lossless, hierarchical or arithmetic-coded frame: the decoder stops here
        } else if (m == 0xC4) {
            long left = length - 2;
            while (left > 0) {
                const int table = next();
                int codes = 0;
                for (int size = 0; size < 16; ++size) {
                    codes += next();
                }
                if (codes > 256) {
                    return "has a JPEG Huffman table of more than 256 codes";
                }
                if (table >> 4 <= 1 && (table & 15) <= 3) {
                    defined[table >> 4][table & 15] = true; // else the decoder stops here
                }
                at += static_cast<std::size_t>(codes);
                left -= 17 + codes;
            }
        } else if (m == 0xDA) {
            // The tables each listed component names, and which of them this scan decodes with: a
            // baseline scan both; a progressive one its DC table on the first pass over DC, or, for
            // one component past DC, its AC table.
            const int components = next();
            int chosen[4] = {};
            for (int i = 0; i < components && i < 4; ++i) {
                next(); // the component
                chosen[i] = next();
            }
            at += components > 4 ? 2 * static_cast<std::size_t>(components - 4) : 0;
            const int firstCoefficient = next();
            next(); // the last coefficient
            const int firstBitHigh = next() >> 4;
            const bool usesAc = !progressive || (components == 1 && firstCoefficient != 0);
            const bool usesDc = !progressive || (!usesAc && firstBitHigh == 0);
            for (int i = 0; i < components && i < 4; ++i) {
                if ((usesDc && (chosen[i] >> 4) <= 3 && !defined[0][chosen[i] >> 4]) ||
                    (usesAc && (chosen[i] & 15) <= 3 && !defined[1][chosen[i] & 15])) {
                    return "has a JPEG scan that decodes with a Huffman table it never defined";
                }
            }
        }
        at = end;
        if (m == 0xDA) { // a scan: its coded data follows
            while (at + 1 < bytes.size()) {
                if (static_cast<unsigned char>(bytes[at]) == 0xFF) {
                    std::size_t after = at + 1;
                    while (after < bytes.size() && static_cast<unsigned char>(bytes[after]) == 0xFF) {
                        ++after;
                    }
                    const unsigned char code = after < bytes.size() ? static_cast<unsigned char>(bytes[after]) : 0;
                    if (code != 0x00 && !(code >= 0xD0 && code <= 0xD7)) {
                        break;
                    }
                    at = after;
                }
                ++at;
            }
        }
    }
    return nullptr;
}

// The same decoder copies an empty image data chunk that comes before any data from a null
// pointer (a zero-length copy, which C leaves undefined, and which lets the compiler drop its later
// check for no data at all). Its chunks are walked here as it walks them: length, type, data, CRC.
bool HasEmptyFirstImageData(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
    if (!bytes.starts_with(kSignature)) {
        return false;
    }
    for (std::size_t at = kSignature.size(); at + 8 <= bytes.size();) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
        };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (bytes.substr(at + 4, 4) == "IDAT") {
            return length == 0; // the first image data decides
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

} // namespace

bool IsImageFileName(const std::string& path) {
    const std::string extension = LowercaseExtension(path);
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".tga" ||
           extension == ".bmp";
}

Image DecodeImageFile(std::string_view bytes, const std::string& name) {
    if (bytes.size() > INT_MAX) {
        throw ContentError(name, 0, "is too large for an image");
    }
    if (const char* flaw = JpegHuffmanTableFlaw(bytes)) {
        throw ContentError(name, 0, std::string(flaw) + ", which stb_image cannot read safely");
    }
    if (HasEmptyFirstImageData(bytes)) {
        throw ContentError(name, 0,
                           "has an empty PNG image data chunk before any data, which stb_image cannot read safely");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                              &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        throw ContentError(name, 0,
                           std::string("is not a PNG, JPEG, TGA or BMP picture stb_image can read (") +
                               stbi_failure_reason() + ")");
    }
    if (width < 1 || height < 1 || width > kLongestSide || height > kLongestSide) {
        throw ContentError(name, 0,
                           "is " + std::to_string(width) + " x " + std::to_string(height) +
                               "; a texture's sides run from 1 to 4096");
    }
    Image image{width, height, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* rgba = pixels.get() + 4 * i;
        image.pixels[i] = static_cast<std::uint32_t>(rgba[3]) << 24 | static_cast<std::uint32_t>(rgba[0]) << 16 |
                          static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2];
    }
    return image;
}

Image StretchToPowersOfTwo(const Image& image) {
    const int width = NextPowerOfTwo(image.width);
    const int height = NextPowerOfTwo(image.height);
    if (width == image.width && height == image.height) {
        return image;
    }
    Image stretched{width, height, {}};
    stretched.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Bilinear between the four nearest pixels' centres: enough when growing by less than twice.
    // Where each stretched column or row samples, worked out once per side.
    struct Sample {
        int first;
        int second;
        float along; // 0 at the first, 1 at the second
    };
    auto samples = [](int size, int stretchedSize) {
        std::vector<Sample> side;
        for (int at = 0; at < stretchedSize; ++at) {
            const float position =
                (static_cast<float>(at) + 0.5f) * static_cast<float>(size) / static_cast<float>(stretchedSize) - 0.5f;
            const float floor = std::floor(position);
            const int first = (static_cast<int>(floor) % size + size) % size;
            side.push_back({first, (first + 1) % size, position - floor});
        }
        return side;
    };
    const std::vector<Sample> columns = samples(image.width, width);
    const std::vector<Sample> rows = samples(image.height, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = rows[static_cast<std::size_t>(y)].first;
        const int y1 = rows[static_cast<std::size_t>(y)].second;
        const float fy = rows[static_cast<std::size_t>(y)].along;
        for (int x = 0; x < width; ++x) {
            const int x0 = columns[static_cast<std::size_t>(x)].first;
            const int x1 = columns[static_cast<std::size_t>(x)].second;
            const float fx = columns[static_cast<std::size_t>(x)].along;
            LinearBlend blend;
            blend.Add(image.At(x0, y0), (1 - fx) * (1 - fy));
            blend.Add(image.At(x1, y0), fx * (1 - fy));
            blend.Add(image.At(x0, y1), (1 - fx) * fy);
            blend.Add(image.At(x1, y1), fx * fy);
            stretched.At(x, y) = blend.Result();
        }
    }
    return stretched;
}
