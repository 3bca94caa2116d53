#include "ImageImporter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>

#include <stb_image.h>

#include "LinearLight.h"
#include "SourceText.h"

namespace {

constexpr int kLongestSide = 4096;

int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

} // namespace

bool IsImageFileName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".tga" ||
           extension == ".bmp";
}

Image DecodeImageFile(std::string_view bytes, const std::string& name) {
    if (bytes.size() > INT_MAX) {
        throw ContentError(name, 0, "is too large for an image");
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
        throw ContentError(name, 0, "is " + std::to_string(width) + " x " + std::to_string(height) +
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
    auto sample = [](int size, int stretchedSize, int at, int& first, float& along) {
        const float position =
            (static_cast<float>(at) + 0.5f) * static_cast<float>(size) / static_cast<float>(stretchedSize) - 0.5f;
        const float floor = std::floor(position);
        along = position - floor;
        first = (static_cast<int>(floor) % size + size) % size;
    };
    for (int y = 0; y < height; ++y) {
        int y0 = 0;
        float fy = 0;
        sample(image.height, height, y, y0, fy);
        const int y1 = (y0 + 1) % image.height;
        for (int x = 0; x < width; ++x) {
            int x0 = 0;
            float fx = 0;
            sample(image.width, width, x, x0, fx);
            const int x1 = (x0 + 1) % image.width;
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
