// Mixing pixels as light mixes: 8-bit colour channels are sRGB-encoded, so they are decoded to
// linear light before they are weighted and encoded again after. Colour is weighted by alpha, so a
// transparent pixel's colour does not bleed into its neighbours.
#pragma once

#include <cstdint>

float LinearFromSrgb(std::uint32_t channel); // 0..255 to 0..1
std::uint32_t SrgbFromLinear(float value);   // 0..1 to 0..255, rounded

// Sums weighted 0xAARRGGBB pixels; `Result` is their weighted mean.
class LinearBlend {
public:
    void Add(std::uint32_t pixel, float weight);
    std::uint32_t Result() const;

private:
    float weight_ = 0;
    float alpha_ = 0;
    float premultiplied_[3] = {}; // linear colour times alpha
    float straight_[3] = {};      // linear colour, for pixels that are all transparent
};
