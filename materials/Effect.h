// Effects: which compiled vertex and fragment shaders run, with their constant tables and the
// transform handles, and how blending, depth and culling are set when the effect is bound.
#pragma once

#include <type_traits>

#include "materials/EffectFile.h"
#include "platform/Platform.h"

struct Effect {
    EffectFlags flags;
    IDirect3DVertexShader9* vertexShader;
    IDirect3DPixelShader9* fragmentShader;
    D3DXHANDLE localToWorldHandle;
    D3DXHANDLE worldToViewHandle;
    D3DXHANDLE viewToScreenHandle;
    ID3DXConstantTable* vertexConstantTable;
    ID3DXConstantTable* fragmentConstantTable;
};
static_assert(std::is_trivially_copyable_v<Effect>);

void LoadEffect(Effect& effect, const char* path);
bool LoadFragmentShader(Effect& effect, const char* path);
bool LoadVertexShader(Effect& effect, const char* path);
void BindEffect(const Effect& effect);
// Releases both shaders, vertex first, and forgets them. The constant tables stay.
void ReleaseEffectShaders(Effect& effect);
