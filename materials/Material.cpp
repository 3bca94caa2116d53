// Reads .material files: the effect first, then the uniform records, their names, the sampler
// and the texture. Every string and record is checked to end inside the bytes read.
#include "materials/Material.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/ContentFile.h"
#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsErrors.h"

namespace {

constexpr char kTextureUnableToSet[] = "Texture unable to set";
constexpr char kOpenFailed[] = "Failed to open the material file ";
constexpr char kNoEffectPath[] = " ends inside its effect path";
constexpr char kNoUniformCount[] = " ends before its uniform count";
constexpr char kTooManyUniforms[] = " declares more than 255 uniforms";
constexpr char kShortForRecords[] = " ends inside its uniform records";
constexpr char kNoUniformName[] = " ends inside its uniform names";
constexpr char kNoSamplerName[] = " ends inside its sampler name";
constexpr char kNoTexturePath[] = " ends inside its texture path";
constexpr char kValueCountTooLarge[] = " gives a uniform more than 4 values; it uploads 4";

constexpr std::size_t kRecordSize = 33;
constexpr std::size_t kValuesOffset = 12;
constexpr std::size_t kValueCountOffset = 28;
constexpr std::uint32_t kMaximumUniforms = 255;
constexpr std::uint8_t kMaximumValues = 4;

// Walks the file's bytes front to back; every read is checked against the end.
class MaterialReader {
public:
    MaterialReader(const std::vector<std::byte>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    // The NUL-terminated string at the reading position, or null when it would run past the end.
    const char* String() {
        const char* start = reinterpret_cast<const char*>(data_ + at_);
        const void* end = at_ < size_ ? std::memchr(start, 0, size_ - at_) : nullptr;
        if (end == nullptr) {
            return nullptr;
        }
        at_ = static_cast<const std::byte*>(end) - data_ + 1;
        return start;
    }
    const std::byte* Bytes(std::size_t count) {
        if (count > size_ - at_) {
            return nullptr;
        }
        const std::byte* start = data_ + at_;
        at_ += count;
        return start;
    }

private:
    const std::byte* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void ReportProblem(const char* path, const char* problem) {
    ReportGraphicsError("The material file " + std::string(path) + problem);
}

} // namespace

void LoadMaterial(Material& material, const char* path) {
    auto file = ReadContentFile(path);
    if (!file) {
        ReportGraphicsError(std::string(kOpenFailed) + path);
        return;
    }
    MaterialReader reader(*file);
    const char* effectPath = reader.String();
    if (effectPath == nullptr) {
        return ReportProblem(path, kNoEffectPath);
    }
    LoadEffect(material, effectPath);

    const std::byte* countBytes = reader.Bytes(sizeof(std::uint32_t));
    if (countBytes == nullptr) {
        return ReportProblem(path, kNoUniformCount);
    }
    std::uint32_t count;
    std::memcpy(&count, countBytes, sizeof count);
    if (count > kMaximumUniforms) {
        return ReportProblem(path, kTooManyUniforms);
    }
    const std::byte* records = reader.Bytes(count * kRecordSize);
    if (records == nullptr) {
        return ReportProblem(path, kShortForRecords);
    }
    material.uniformCount = static_cast<std::uint8_t>(count);
    material.uniforms = new MaterialUniform[count](); // lives as long as the process
    bool valueCountTooLarge = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::byte* record = records + i * kRecordSize;
        MaterialUniform& uniform = material.uniforms[i];
        std::memcpy(uniform.values, record + kValuesOffset, sizeof uniform.values);
        std::uint8_t valueCount = static_cast<std::uint8_t>(record[kValueCountOffset]);
        valueCountTooLarge = valueCountTooLarge || valueCount > kMaximumValues;
        uniform.valueCount = valueCount > kMaximumValues ? kMaximumValues : valueCount;
    }
    if (valueCountTooLarge) {
        ReportProblem(path, kValueCountTooLarge);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = reader.String();
        if (name == nullptr) {
            return ReportProblem(path, kNoUniformName);
        }
        if (material.fragmentConstantTable != nullptr) {
            material.uniforms[i].handle = material.fragmentConstantTable->GetConstantByName(nullptr, name);
        }
    }
    const char* samplerName = reader.String();
    if (samplerName == nullptr) {
        return ReportProblem(path, kNoSamplerName);
    }
    const char* texturePath = reader.String();
    if (texturePath == nullptr) {
        return ReportProblem(path, kNoTexturePath);
    }
    // Size, mip levels and pixel format all come from the file; no failure is shown.
    D3DXCreateTextureFromFileExA(graphicsContext.device, texturePath, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                 D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                 nullptr, nullptr, &material.texture);
    if (material.fragmentConstantTable != nullptr) {
        D3DXHANDLE sampler = material.fragmentConstantTable->GetConstantByName(nullptr, samplerName);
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
    if (FAILED(graphicsContext.device->SetTexture(material.samplerIndex, material.texture))) {
        std::fputs(kTextureUnableToSet, stderr);
    }
}
