// Stand-in for the D3DX 9 subset the game calls: shader constant tables read from real bytecode,
// their setters, and texture creation from a file.
#pragma once

#include <cstring>

#include "Direct3D9.h"

using D3DXHANDLE = LPCSTR;

// Each of these wraps to the top of the UINT range: -1 becomes 0xFFFFFFFF, -2 becomes 0xFFFFFFFE
// and -3 becomes 0xFFFFFFFD.
#define D3DX_DEFAULT static_cast<UINT>(-1)
#define D3DX_DEFAULT_NONPOW2 static_cast<UINT>(-2)
#define D3DX_FROM_FILE static_cast<UINT>(-3)
// Same bit pattern as D3DX_FROM_FILE (0xFFFFFFFD). The cast is valid because D3DFORMAT's
// underlying type is DWORD.
#define D3DFMT_FROM_FILE static_cast<D3DFORMAT>(0xFFFFFFFDu)

// Indexed m[row][column]; the constant-table setters read it that way.
struct D3DMATRIX {
    float m[4][4];
};

struct D3DXMATRIX : D3DMATRIX {
    D3DXMATRIX() = default;
    // Not explicit, so a const FLOAT* converts to a D3DXMATRIX on its own; the source must hold at
    // least sizeof m, 64 bytes.
    D3DXMATRIX(const FLOAT* values) { std::memcpy(m, values, sizeof m); } // sixteen floats, row by row
};

// Declared only: these pointers are passed through and logged, never dereferenced.
struct D3DXIMAGE_INFO;
struct PALETTEENTRY;

// Handles from GetConstantByName are what the other three methods take back.
struct ID3DXConstantTable : IUnknown {
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) = 0;
    virtual UINT GetSamplerIndex(D3DXHANDLE constant) = 0;
    virtual HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const FLOAT* values, UINT count) = 0;
    virtual HRESULT SetMatrixTranspose(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXMATRIX* matrix) = 0;
};

// Success can leave *table null, when the tokens do not start like shader bytecode.
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table);

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR path, UINT width, UINT height, UINT mipLevels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture);
