// Reads effect files and the two compiled shaders they name; binds an effect with every one of
// its states on every call (no cache of device state: states carry over between binds).
#include "materials/Effect.h"

#include <optional>
#include <string>
#include <vector>

#include "graphics/ContentFile.h"
#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsErrors.h"
#include "materials/EffectFile.h"
#include "materials/ShaderBytecode.h"
#include "materials/TransformUniforms.h"

namespace {

constexpr char kCreateFragmentShaderFailed[] = "Direct3D failed to create the fragment shader";
constexpr char kCreateVertexShaderFailed[] = "Direct3D failed to create the vertex shader";
constexpr char kTransformUniformMissing[] = "Direct3D failed to find the Uniform for vertex shader ";
constexpr char kEffectTruncated[] = "ends before its two shader paths and its flag byte";
constexpr char kNotFragmentShader[] = "is not a whole ps_3_0 shader";
constexpr char kNotVertexShader[] = "is not a whole vs_3_0 shader";
constexpr char kUnsafeConstantTable[] = "has a constant table that D3DX cannot read safely";

// A shader file's bytes, owned here, and whether D3DX may be handed them to find the constant
// table. tableIsSafe is true only for a Sound verdict.
struct Shader {
    std::vector<std::byte> bytecode;
    bool tableIsSafe;
};

// The shader's bytes when the device may read them, and whether D3DX may read their constant
// table too; reports once, naming the file, what the platform must not be given.
std::optional<Shader> ReadShader(const char* path, std::uint32_t version, const char* notWhole) {
    auto file = ReadContentFile("shader", path);
    if (!file) {
        return std::nullopt;
    }
    ShaderBytecodeCheck check = CheckShaderBytecode(file->data(), file->size(), version);
    // NotWhole bytes go to neither the device nor D3DX; the message names which shader kind the
    // file should have been.
    if (check.verdict == ShaderBytecodeCheck::NotWhole) {
        ReportContentFileProblem("shader", path, notWhole);
        return std::nullopt;
    }
    // An unsafe table is reported but does not stop the load: the shader is still returned with
    // tableIsSafe false, so the device creates it while D3DX never sees it.
    if (check.verdict == ShaderBytecodeCheck::UnsafeConstantTable) {
        ReportContentFileProblem("shader", path, kUnsafeConstantTable);
    }
    return Shader{std::move(*file), check.verdict == ShaderBytecodeCheck::Sound};
}

// The bytecode as the DWORD token stream the device and D3DX take. No length goes with it, so only
// bytes that passed CheckShaderBytecode may be given.
const DWORD* Tokens(const Shader& shader) { return reinterpret_cast<const DWORD*>(shader.bytecode.data()); }

// When the table is unsafe, *table is left as it was, so the effect keeps whatever value that
// field already held.
void GetConstantTable(const Shader& shader, ID3DXConstantTable** table) {
    if (shader.tableIsSafe) {
        D3DXGetShaderConstantTable(Tokens(shader), table);
    }
}

// A null table (D3DX gave none) and an absent name are treated alike: the error is reported and a
// null handle returned.
D3DXHANDLE FindTransform(ID3DXConstantTable* table, const char* name) {
    D3DXHANDLE handle = table != nullptr ? table->GetConstantByName(nullptr, name) : nullptr;
    if (handle == nullptr) {
        ReportGraphicsError(kTransformUniformMissing);
    }
    return handle;
}

} // namespace

// Sets the flags, then loads the fragment shader, then the vertex shader. One shader failing does
// not stop the other, and an unreadable or truncated effect file leaves the effect as it was.
void LoadEffect(Effect& effect, const char* path) {
    auto file = ReadContentFile("effect", path);
    if (!file) {
        return;
    }
    std::optional<EffectFileContents> contents = ReadEffectFile(file->data(), file->size());
    if (!contents) {
        ReportContentFileProblem("effect", path, kEffectTruncated);
        return;
    }
    // All eight bits are kept; BindEffect tests only the four named ones, so bits 4 to 7 change
    // nothing.
    effect.flags = static_cast<EffectFlags>(contents->flags);
    LoadFragmentShader(effect, contents->fragmentShaderPath.c_str());
    LoadVertexShader(effect, contents->vertexShaderPath.c_str());
}

// True only when the device created the shader. The constant table is fetched first, so it stays
// set even when creation fails.
bool LoadFragmentShader(Effect& effect, const char* path) {
    auto shader = ReadShader(path, kPixelShaderVersion, kNotFragmentShader);
    if (!shader) {
        return false;
    }
    GetConstantTable(*shader, &effect.fragmentConstantTable);
    if (FAILED(graphicsContext.device->CreatePixelShader(Tokens(*shader), &effect.fragmentShader))) {
        effect.fragmentShader = nullptr;
        ReportGraphicsError(kCreateFragmentShaderFailed);
        return false;
    }
    return true;
}

bool LoadVertexShader(Effect& effect, const char* path) {
    auto shader = ReadShader(path, kVertexShaderVersion, kNotVertexShader);
    if (!shader) {
        return false;
    }
    GetConstantTable(*shader, &effect.vertexConstantTable);
    // A table that was not handed to D3DX has been reported already: its uniforms are not missing.
    if (shader->tableIsSafe) {
        // Each of the three lookups reports on its own, so a shader lacking all three transforms
        // gives three reports.
        effect.localToWorldHandle = FindTransform(effect.vertexConstantTable, kLocalToWorldUniform);
        effect.worldToViewHandle = FindTransform(effect.vertexConstantTable, kWorldToViewUniform);
        effect.viewToScreenHandle = FindTransform(effect.vertexConstantTable, kViewToScreenUniform);
    }
    if (FAILED(graphicsContext.device->CreateVertexShader(Tokens(*shader), &effect.vertexShader))) {
        effect.vertexShader = nullptr;
        ReportGraphicsError(kCreateVertexShaderFailed);
        return false;
    }
    return true;
}

// Example: flags 5 (AlphaBlending and DepthWriting) turns blending on with source alpha over
// inverse source alpha, the depth test off, depth writes on and culling off.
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
    // With FaceCulling set, counterclockwise triangles are culled; with it clear, none are.
    device->SetRenderState(D3DRS_CULLMODE, (effect.flags & FaceCulling) ? D3DCULL_CCW : D3DCULL_NONE);
}

void ReleaseEffectShaders(Effect& effect) {
    ReleaseObject(effect.vertexShader);
    ReleaseObject(effect.fragmentShader);
}
