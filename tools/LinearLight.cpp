#include "LinearLight.h"

#include <array>
#include <cmath>

namespace {

const std::array<float, 256>& DecodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            values[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return values;
    }();
    return table;
}

} // namespace

float LinearFromSrgb(std::uint32_t channel) { return DecodeTable()[channel & 0xFF]; }

std::uint32_t SrgbFromLinear(float value) {
    const double v = std::fmin(std::fmax(static_cast<double>(value), 0.0), 1.0);
    const double c = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<std::uint32_t>(c * 255.0 + 0.5);
}

void LinearBlend::Add(std::uint32_t pixel, float weight) {
    const float alpha = static_cast<float>(pixel >> 24) / 255.0f;
    weight_ += weight;
    alpha_ += weight * alpha;
    for (int c = 0; c < 3; ++c) {
        const float linear = LinearFromSrgb(pixel >> (8 * c));
        premultiplied_[c] += weight * alpha * linear;
        straight_[c] += weight * linear;
    }
}

std::uint32_t LinearBlend::Result() const {
    if (weight_ <= 0) {
        return 0;
    }
    std::uint32_t result = static_cast<std::uint32_t>(alpha_ / weight_ * 255.0f + 0.5f) << 24;
    for (int c = 0; c < 3; ++c) {
        const float linear = alpha_ > 0 ? premultiplied_[c] / alpha_ : straight_[c] / weight_;
        result |= SrgbFromLinear(linear) << (8 * c);
    }
    return result;
}
