// Reads effect files and the two compiled shaders they name; binds an effect with every one of
// its states on every call (no cache of device state: states carry over between binds).
#include "materials/Effect.h"

#include <string>

#include "graphics/ContentFile.h"
#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsErrors.h"
#include "materials/EffectFile.h"
#include "materials/ShaderBytecode.h"
#include "materials/ShaderConstantTable.h"

namespace {

constexpr char kCreateFragmentShaderFailed[] = "Direct3D failed to create the fragment shader";
constexpr char kCreateVertexShaderFailed[] = "Direct3D failed to create the vertex shader";
constexpr char kTransformUniformMissing[] = "Direct3D failed to find the Uniform for vertex shader ";
constexpr char kEffectOpenFailed[] = "Failed to open the effect file ";
constexpr char kEffectTruncated[] = " ends before its two shader paths and its flag byte";
constexpr char kShaderOpenFailed[] = "Failed to open the shader file ";
constexpr char kNotFragmentShader[] = " is not a whole ps_3_0 shader";
constexpr char kNotVertexShader[] = " is not a whole vs_3_0 shader";

// The shader's bytes, checked whole, and its constant table; reports and gives nothing otherwise.
std::optional<std::vector<std::byte>> ReadShader(const char* path, std::uint32_t kind, const char* notWhole) {
    auto file = ReadContentFile(path);
    if (!file) {
        ReportGraphicsError(std::string(kShaderOpenFailed) + path);
        return std::nullopt;
    }
    if (!IsWholeShaderBytecode(file->data(), file->size(), kind)) {
        ReportGraphicsError("The shader file " + std::string(path) + notWhole);
        return std::nullopt;
    }
    return file;
}

const DWORD* Tokens(const std::vector<std::byte>& bytecode) { return reinterpret_cast<const DWORD*>(bytecode.data()); }

// D3DX follows every offset of a constant table unchecked: it only gets tables that lie inside.
void GetConstantTable(const std::vector<std::byte>& bytecode, ID3DXConstantTable** table) {
    if (ReadConstantTable(bytecode.data(), bytecode.size())) {
        D3DXGetShaderConstantTable(Tokens(bytecode), table);
    }
}

D3DXHANDLE FindTransform(ID3DXConstantTable* table, const char* name) {
    D3DXHANDLE handle = table != nullptr ? table->GetConstantByName(nullptr, name) : nullptr;
    if (handle == nullptr) {
        ReportGraphicsError(kTransformUniformMissing);
    }
    return handle;
}

} // namespace

void LoadEffect(Effect& effect, const char* path) {
    auto file = ReadContentFile(path);
    if (!file) {
        ReportGraphicsError(std::string(kEffectOpenFailed) + path);
        return;
    }
    std::optional<EffectFileContents> contents = ReadEffectFile(file->data(), file->size());
    if (!contents) {
        ReportGraphicsError("The effect file " + std::string(path) + kEffectTruncated);
        return;
    }
    effect.flags = static_cast<EffectFlags>(contents->flags);
    LoadFragmentShader(effect, contents->fragmentShaderPath.c_str());
    LoadVertexShader(effect, contents->vertexShaderPath.c_str());
}

bool LoadFragmentShader(Effect& effect, const char* path) {
    auto bytecode = ReadShader(path, kPixelShaderKind, kNotFragmentShader);
    if (!bytecode) {
        return false;
    }
    GetConstantTable(*bytecode, &effect.fragmentConstantTable);
    if (FAILED(graphicsContext.device->CreatePixelShader(Tokens(*bytecode), &effect.fragmentShader))) {
        effect.fragmentShader = nullptr;
        ReportGraphicsError(kCreateFragmentShaderFailed);
        return false;
    }
    return true;
}

bool LoadVertexShader(Effect& effect, const char* path) {
    auto bytecode = ReadShader(path, kVertexShaderKind, kNotVertexShader);
    if (!bytecode) {
        return false;
    }
    GetConstantTable(*bytecode, &effect.vertexConstantTable);
    effect.localToWorldHandle = FindTransform(effect.vertexConstantTable, "g_transform_localToWorld");
    effect.worldToViewHandle = FindTransform(effect.vertexConstantTable, "g_transform_worldToView");
    effect.viewToScreenHandle = FindTransform(effect.vertexConstantTable, "g_transform_viewToScreen");
    if (FAILED(graphicsContext.device->CreateVertexShader(Tokens(*bytecode), &effect.vertexShader))) {
        effect.vertexShader = nullptr;
        ReportGraphicsError(kCreateVertexShaderFailed);
        return false;
    }
    return true;
}

void BindEffect(const Effect& effect) {
    IDirect3DDevice9* device = graphicsContext.device;
    device->SetVertexShader(effect.vertexShader);
    device->SetPixelShader(effect.fragmentShader);
    // A clear bit sets only its switch: the blend factors and the depth function keep their values.
    if (effect.flags & AlphaBlending) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    if (effect.flags & DepthTesting) {
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    } else {
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    }
    device->SetRenderState(D3DRS_ZWRITEENABLE, (effect.flags & DepthWriting) ? TRUE : FALSE);
    device->SetRenderState(D3DRS_CULLMODE, (effect.flags & FaceCulling) ? D3DCULL_CCW : D3DCULL_NONE);
}
