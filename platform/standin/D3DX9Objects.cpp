// Stands in for d3dx9_43: constant tables read from the shader's own 'CTAB' comment, with setters
// that write shader registers the way D3DX does, and textures created from readable files.
#include <cstdio>
#include <cstring>

#include "D3DXTableReader.h"
#include "Direct3D9Objects.h"
#include "GivenBytes.h"
#include "StandinControl.h"

using standin::detail::Call;
using standin::detail::Colour;
using standin::detail::Flags;
using standin::detail::Named;
using standin::detail::Object;
using standin::detail::Register;
using standin::detail::ShaderTable;
using standin::detail::ShaderVersion;
using standin::detail::TableConstant;
using standin::detail::TextureFilterNames;
using standin::detail::TextureSizeNames;
using standin::detail::UsageNames;

namespace {

// The table's 16-bit register-set and parameter-class codes that the setters compare against. Any
// other class counts as one register, laid out row by row.
enum RegisterSet : WORD { kFloat4Registers = 2, kSamplers = 3 };
enum ParameterClass : WORD { kMatrixRows = 2, kMatrixColumns = 3 };

// Handles it returns are c_str() pointers into table_.constants. That vector is never changed
// after construction, so a handle stays valid for as long as this object lives.
class ConstantTable final : public Object<ID3DXConstantTable> {
public:
    explicit ConstantTable(ShaderTable table) : Object("ConstantTable"), table_(std::move(table)) {}

    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, LPCSTR name) override {
        Call call("GetConstantByName", this->Self(), parent, name);
        // The game asks only for top-level constants: names of members and elements are not modelled.
        if (parent != nullptr || name == nullptr) {
            return nullptr;
        }
        for (const TableConstant& constant : table_.constants) {
            // Compares by content; with duplicate names the first one wins.
            if (constant.name == name) {
                return constant.name.c_str();
            }
        }
        return nullptr;
    }

    UINT GetSamplerIndex(D3DXHANDLE handle) override {
        Call call("GetSamplerIndex", this->Self(), handle);
        // Find compares pointers, not text. A name string that did not come from GetConstantByName
        // is never found.
        const TableConstant* constant = Find(handle);
        if (constant == nullptr || constant->registerSet != kSamplers) {
            // For an unknown handle or a non-sampler constant this is 0xFFFFFFFF.
            return static_cast<UINT>(-1);
        }
        return constant->registerIndex;
    }

    HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE handle, const FLOAT* values, UINT count) override {
        Call call("SetFloatArray", this->Self(), handle, standin::detail::FloatList{values, count});
        const TableConstant* constant = Find(handle);
        if (call.Fails() || device == nullptr || constant == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        // Widened to 32 bits before multiplying, so two 16-bit fields cannot overflow signed int.
        // Example: a 4x3 constant needs 12 values.
        UINT needed = std::uint32_t{constant->rows} * constant->columns;
        if (constant->registerSet != kFloat4Registers || count < needed) {
            return D3D_OK; // D3DX writes nothing when given fewer values than the constant holds
        }
        // For a column-major 4x3 constant, registers = min(registerCount, 3), and register i takes
        // values[j*3+i] for j < 4, which is column i of row-major input. For a row-major one,
        // register i takes values[i*3+j] for j < 3, and its fourth lane stays 0.
        for (UINT i = 0; i < RegistersOf(*constant); ++i) {
            Register value = {};
            for (UINT j = 0; j < 4; ++j) {
                if (constant->parameterClass == kMatrixColumns && j < constant->rows) {
                    value[j] = values[j * constant->columns + i];
                } else if (constant->parameterClass != kMatrixColumns && j < constant->columns) {
                    value[j] = values[i * constant->columns + j];
                }
            }
            // Write drops any register past the end of the device's array.
            Write(device, constant->registerIndex + i, value);
        }
        return D3D_OK;
    }

    HRESULT SetMatrixTranspose(IDirect3DDevice9* device, D3DXHANDLE handle, const D3DXMATRIX* matrix) override {
        Call call("SetMatrixTranspose", this->Self(), handle, standin::detail::FloatList{&matrix->m[0][0], 16});
        const TableConstant* constant = Find(handle);
        if (call.Fails() || device == nullptr || constant == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        if (constant->registerSet != kFloat4Registers) {
            return D3D_OK;
        }
        // Every register gets all four lanes, whatever the constant's rows and columns. A
        // column-major constant gets row i of the given matrix, and any other class gets column i.
        for (UINT i = 0; i < RegistersOf(*constant); ++i) {
            Register value = {};
            for (UINT j = 0; j < 4; ++j) {
                // The transpose's columns are the matrix's rows, and the other way round.
                bool rowsGoToRegisters = constant->parameterClass == kMatrixColumns;
                value[j] = rowsGoToRegisters ? matrix->m[i][j] : matrix->m[j][i];
            }
            Write(device, constant->registerIndex + i, value);
        }
        return D3D_OK;
    }

private:
    const TableConstant* Find(D3DXHANDLE handle) const {
        for (const TableConstant& constant : table_.constants) {
            if (handle == constant.name.c_str()) {
                return &constant;
            }
        }
        return nullptr;
    }

    // Rows for a row-major matrix, columns for a column-major one, otherwise 1, capped at the
    // table's registerCount. Example: a column-major 4x4 with registerCount 3 gives 3.
    static UINT RegistersOf(const TableConstant& constant) {
        UINT size = 1;
        if (constant.parameterClass == kMatrixRows) {
            size = constant.rows;
        } else if (constant.parameterClass == kMatrixColumns) {
            size = constant.columns;
        }
        return std::min<UINT>(constant.registerCount, size);
    }

    void Write(IDirect3DDevice9* device, UINT reg, const Register& value) const {
        auto& state = standin::detail::StateOf(device);
        // A table version whose high word is 0xFFFE selects vertex constants; any other version
        // writes pixel constants.
        bool vertex = (table_.version & 0xFFFF0000u) == 0xFFFE0000u;
        auto& registers = vertex ? state.vertexConstants : state.pixelConstants;
        if (reg < registers.size()) {
            registers[reg] = value;
        }
    }

    ShaderTable table_;
};

// Holds no pixels or size; it exists only to be handed back and released.
class Texture final : public Object<IDirect3DTexture9> {
public:
    Texture() : Object("Texture") {}
};

} // namespace

HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table) {
    Call call("D3DXGetShaderConstantTable",
              ShaderVersion{function ? standin::detail::GivenToken(function, 0, "D3DX") : 0});
    if (function == nullptr || table == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *table = nullptr;
    if (call.Fails()) {
        return standin::detail::kInvalidData;
    }
    ShaderTable contents;
    switch (standin::detail::ReadShaderTable(function, contents)) {
    case standin::detail::TableSearch::NotBytecode:
        // The caller must check the pointer as well as the result.
        return D3D_OK; // not shader bytecode: success, and no table
    case standin::detail::TableSearch::NoTable:
    case standin::detail::TableSearch::Refused:
        return standin::detail::kInvalidData;
    case standin::detail::TableSearch::Found:
        break;
    }
    *table = new ConstantTable(std::move(contents));
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR path, UINT width, UINT height, UINT mipLevels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture) {
    Call call("D3DXCreateTextureFromFileExA", static_cast<const void*>(device), path, Named<TextureSizeNames>{width},
              Named<TextureSizeNames>{height}, Named<TextureSizeNames>{mipLevels}, Flags<UsageNames>{usage}, format,
              pool, Named<TextureFilterNames>{filter}, Named<TextureFilterNames>{mipFilter}, Colour{colorKey},
              static_cast<const void*>(sourceInfo), static_cast<const void*>(palette));
    if (texture == nullptr || device == nullptr || path == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (call.Fails()) {
        return standin::detail::kInvalidData;
    }
    // The file is opened only to see that it can be read, then closed unread. The size, format and
    // filter arguments are only logged.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return standin::detail::kInvalidData;
    }
    std::fclose(file);
    *texture = new Texture;
    return D3D_OK;
}
