// Materials: an effect plus uniform values for its fragment shader, a texture and the sampler it
// is bound to; loaded from .material files and bound before each draw.
#pragma once

#include <cstdint>
#include <type_traits>

#include "materials/Effect.h"

struct MaterialUniform {
    D3DXHANDLE handle;
    float values[4];
    std::uint8_t valueCount; // how many of `values` are uploaded, at most 4
};

// Copies share the uniform array, the texture, the shaders and the constant tables: a value
// lowered through any copy is what every holder uploads next.
struct Material : Effect {
    MaterialUniform* uniforms;
    std::uint8_t uniformCount;
    IDirect3DTexture9* texture;
    std::uint32_t samplerIndex;
};
static_assert(std::is_trivially_copyable_v<Material>);

void LoadMaterial(Material& material, const char* path);
void BindMaterial(const Material& material);
