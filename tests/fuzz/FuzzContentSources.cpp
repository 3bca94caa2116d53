// One content tool's parser on any text; which one is chosen at build time by FUZZ_SOURCE.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "EffectBuilder.h"
#include "MaterialBuilder.h"
#include "MeshBuilder.h"
#include "ShaderAssembler.h"
#include "SourceText.h"
#include "TextureBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    try {
#if FUZZ_SOURCE == 1
        ShaderBytes(AssembleShader(source, "fuzz"));
#elif FUZZ_SOURCE == 2
        MeshFileBytes(BuildMeshData(source, "fuzz"));
#elif FUZZ_SOURCE == 3
        BuildEffect(source, "fuzz");
#elif FUZZ_SOURCE == 4
        BuildMaterial(source, "fuzz");
#else
        ParseTextureSource(source, "fuzz");
#endif
    } catch (const ContentError&) {
        // Refusing bad text with a message is the parser's job.
    }
    return 0;
}
