// Material sources: the effect path, uniforms by name with their values, the sampler name and the
// texture path, compiled to the material file format (33-byte uniform records).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Lines: "effect PATH", "uniform NAME V..." (zero to four values; as many are uploaded),
// "sampler NAME", "texture PATH". Uniforms keep their order. `#` starts a comment.
std::vector<std::byte> BuildMaterial(std::string_view source, const std::string& sourceName);
