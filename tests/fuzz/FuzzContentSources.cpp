// One content tool's parser on any bytes; the build names which one in FUZZED_SOURCE
// (ShaderAssembly, Mesh, Effect, Material, Texture, and the importers through their libraries:
// ObjModel, a Wavefront OBJ file through tinyobjloader, and ImageTexture, a picture through
// stb_image, each turned into what the game loads).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "EffectBuilder.h"
#include "ImageImporter.h"
#include "MaterialBuilder.h"
#include "MeshBuilder.h"
#include "ObjImporter.h"
#include "ShaderAssembler.h"
#include "SourceText.h"
#include "TextureBuilder.h"

namespace {

enum class Source { ShaderAssembly, Mesh, Effect, Material, Texture, ObjModel, ImageTexture };

// A mesh source's models all read as one small square, so a `model` line is fuzzed for its
// placement without reading whatever file the input names.
std::string OneSquare(const std::string&) { return "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1 4/1\n"; }
constexpr Source kFuzzedSource = Source::FUZZED_SOURCE;

void Build(std::string_view source) {
    switch (kFuzzedSource) {
    case Source::ShaderAssembly:
        ShaderBytes(AssembleShader(source, "fuzz"));
        return;
    case Source::Mesh:
        MeshFileBytes(BuildMeshData(source, "fuzz", OneSquare));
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
    case Source::ObjModel: {
        // As exported, and mirrored (which keeps the winding as the file has it).
        const ObjModel model = ReadObjModel(source, "fuzz.obj");
        MeshData mesh;
        AddObjModel(model, "", ModelPlacement{}, mesh);
        AddObjModel(model, model.objects.empty() ? "" : model.objects.back(),
                    ModelPlacement{{-1, 2, 1}, {30, 0, 0}, {0, 0, 1}}, mesh);
        if (!mesh.indices.empty()) {
            MeshFileBytes(mesh);
        }
        return;
    }
    case Source::ImageTexture: {
        // Every picture is decoded; the stretch and the mips, which do the same for any size, only
        // for pictures up to 512 x 512: a picture near 4096 x 4096 takes seconds under the
        // sanitizers, and the fuzzer would spend its time there.
        const Image image = DecodeImageFile(source, "fuzz.png");
        if (static_cast<long>(image.width) * image.height <= 512L * 512L) {
            DdsFileBytes(BuildMipChain(StretchToPowersOfTwo(image)));
        }
        return;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Build(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ContentError&) {
        // Refusing bad input with a message is the parser's job. Anything else thrown (such as
        // the OBJ importer's finding that the library read other statements than it found) is a
        // fault of ours, and stops the fuzzer.
    }
    return 0;
}
