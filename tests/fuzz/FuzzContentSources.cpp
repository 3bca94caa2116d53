// One content tool's parser on any text; the build names which one in FUZZED_SOURCE
// (ShaderAssembly, Mesh, Effect, Material or Texture).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "EffectBuilder.h"
#include "MaterialBuilder.h"
#include "MeshBuilder.h"
#include "ShaderAssembler.h"
#include "SourceText.h"
#include "TextureBuilder.h"

namespace {

enum class Source { ShaderAssembly, Mesh, Effect, Material, Texture };
constexpr Source kFuzzedSource = Source::FUZZED_SOURCE;

void Build(std::string_view source) {
    switch (kFuzzedSource) {
    case Source::ShaderAssembly:
        ShaderBytes(AssembleShader(source, "fuzz"));
        return;
    case Source::Mesh:
        MeshFileBytes(BuildMeshData(source, "fuzz"));
        return;
    case Source::Effect:
        BuildEffect(source, "fuzz");
        return;
    case Source::Material:
        BuildMaterial(source, "fuzz");
        return;
    case Source::Texture:
        ParseTextureSource(source, "fuzz");
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Build(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ContentError&) {
        // Refusing bad text with a message is the parser's job.
    }
    return 0;
}
