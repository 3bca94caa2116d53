#include "LinearLight.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// An sRGB-encoded value, 0 to 1, in linear light.
float Decoded(double c) { return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4)); }

const std::array<float, 256>& DecodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = Decoded(static_cast<double>(i) / 255.0);
        }
        return values;
    }();
    return table;
}

// Where each byte's range begins in linear light: code k covers encoded values from k - 0.5 to
// k + 0.5 (of 255), so encoding is a search among 255 bounds instead of a power per channel.
const std::array<float, 255>& EncodeBounds() {
    static const std::array<float, 255> bounds = [] {
        std::array<float, 255> values{};
        for (std::size_t k = 1; k <= values.size(); ++k) {
            values[k - 1] = Decoded((static_cast<double>(k) - 0.5) / 255.0);
        }
        return values;
    }();
    return bounds;
}

} // namespace

float LinearFromSrgb(std::uint32_t channel) { return DecodeTable()[channel & 0xFF]; }

std::uint32_t SrgbFromLinear(float value) {
    if (!(value > 0)) {
        return 0; // also for NaN
    }
    const std::array<float, 255>& bounds = EncodeBounds();
    return static_cast<std::uint32_t>(std::upper_bound(bounds.begin(), bounds.end(), value) - bounds.begin());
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
