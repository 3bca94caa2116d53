// Loads .material files: the effect first, then the uniforms, the texture and the sampler.
#include "materials/Material.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/ContentFile.h"
#include "graphics/GraphicsContext.h"
#include "materials/MaterialFile.h"

namespace {

constexpr char kTextureUnableToSet[] = "Texture unable to set";
constexpr DWORD kFragmentSamplerStages = 16; // s0 to s15 of ps_3_0
constexpr char kValueCountTooLarge[] = "gives a uniform more than 4 values; it uploads 4";

// The uniform array, allocated once with exactly the file's count; handles for the names read.
void SetUniforms(Material& material, const MaterialFileContents& contents, const char* path) {
    std::size_t count = contents.uniforms.size();
    material.uniformCount = static_cast<std::uint8_t>(count);
    material.uniforms = new MaterialUniform[count](); // lives as long as the process
    bool valueCountTooLarge = false;
    for (std::size_t i = 0; i < count; ++i) {
        const MaterialFileUniform& source = contents.uniforms[i];
        MaterialUniform& uniform = material.uniforms[i];
        std::memcpy(uniform.values, source.values, sizeof uniform.values);
        // An upload never reads past an entry's four values.
        valueCountTooLarge = valueCountTooLarge || source.valueCount > kMaximumUniformValues;
        uniform.valueCount = std::min(source.valueCount, kMaximumUniformValues);
        if (i < contents.namesRead && material.fragmentConstantTable != nullptr) {
            uniform.handle = material.fragmentConstantTable->GetConstantByName(nullptr, source.name.c_str());
        }
    }
    if (valueCountTooLarge) {
        ReportContentFileProblem("material", path, kValueCountTooLarge);
    }
}

} // namespace

void LoadMaterial(Material& material, const char* path) {
    auto file = ReadContentFile("material", path);
    if (!file) {
        return;
    }
    MaterialFileContents contents = ReadMaterialFile(file->data(), file->size());
    if (contents.stage == MaterialFileContents::Nothing) {
        return ReportContentFileProblem("material", path, contents.problem);
    }
    // The whole effect, with any of its messages, comes before the rest of the file.
    LoadEffect(material, contents.effectPath.c_str());
    if (contents.stage >= MaterialFileContents::UniformRecords) {
        SetUniforms(material, contents, path);
    }
    if (contents.stage != MaterialFileContents::Complete) {
        return ReportContentFileProblem("material", path, contents.problem);
    }
    // Size, mip levels and pixel format all come from the file; no failure is shown.
    D3DXCreateTextureFromFileExA(graphicsContext.device, contents.texturePath.c_str(), D3DX_DEFAULT_NONPOW2,
                                 D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED,
                                 D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &material.texture);
    if (material.fragmentConstantTable != nullptr) {
        D3DXHANDLE sampler = material.fragmentConstantTable->GetConstantByName(nullptr, contents.samplerName.c_str());
        material.samplerIndex = material.fragmentConstantTable->GetSamplerIndex(sampler);
    }
}

void BindMaterial(const Material& material) {
    if (material.fragmentConstantTable != nullptr) {
        for (std::uint8_t i = 0; i < material.uniformCount; ++i) {
            const MaterialUniform& uniform = material.uniforms[i];
            material.fragmentConstantTable->SetFloatArray(graphicsContext.device, uniform.handle, uniform.values,
                                                          uniform.valueCount);
        }
    }
    // A sampler the fragment shader lacks leaves an index that names no stage (-1 from D3DX):
    // the device is not asked to bind there, and the texture counts as one that cannot be set.
    // Written to the standard error stream, without a line end, once per failed bind.
    if (material.samplerIndex >= kFragmentSamplerStages ||
        FAILED(graphicsContext.device->SetTexture(material.samplerIndex, material.texture))) {
        std::fputs(kTextureUnableToSet, stderr);
    }
}
