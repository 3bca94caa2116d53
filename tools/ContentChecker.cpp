// Reuses the game's own readers of the mesh, effect and material formats, the bytecode walk and the
// constant-table reader, and adds what the scene expects of its content on top.
#include "ContentChecker.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "DdsFile.h"
#include "SourceText.h"
#include "gameplay/Targeting.h"
#include "graphics/ContentBytes.h"
#include "graphics/MeshFile.h"
#include "graphics/WholeFile.h"
#include "materials/EffectFile.h"
#include "materials/MaterialFile.h"
#include "materials/ShaderBytecode.h"
#include "materials/ShaderConstantTable.h"
#include "materials/TransformUniforms.h"
#include "scene/SceneContent.h"

namespace {

// Whether the scene draws this material on one of the targets that targeting fades.
bool IsTargetMaterial(const std::string& file) {
    // Checks a game folder's content files in the order start-up reaches them: every scene mesh
    // path, then every scene material path, each material leading to its effect, the effect to its
    // fragment and vertex shaders, and the material to its texture. Each file is read whole and
    // run through the game's own reader, with the scene's demands checked on top. Problems collect
    // in one list through Report, which drops exact repeats. A reader that stops partway still
    // lets later checks use what it read. A material counts as a target's when its path string
    // equals either target placement's material path.
    for (SceneEntry target : {FirstTargetEntry, SecondTargetEntry}) {
        if (file == sceneMaterialPaths[scenePlacements[target].material]) {
            return true;
        }
    }
    return false;
}

class Checker {
public:
    explicit Checker(std::string folder) : folder_(std::move(folder)) {}

    std::vector<ContentProblem> Run() {
        for (const char* mesh : sceneMeshPaths) {
            CheckMesh(mesh);
        }
        for (const char* material : sceneMaterialPaths) {
            CheckMaterial(material);
        }
        return problems_;
    }

private:
    // A file reached through several materials is checked each time; its problems are told once.
    void Report(const std::string& file, long long offset, const std::string& message) {
        // A problem counts as a repeat only when file, offset and message all match; the scan is
        // linear over every problem so far.
        for (const ContentProblem& problem : problems_) {
            if (problem.file == file && problem.offset == offset && problem.message == message) {
                return;
            }
        }
        problems_.push_back({file, offset, message});
    }

    std::optional<std::vector<std::byte>> Read(const std::string& file) {
        // A path from content can name a folder (an empty one names the game folder itself).
        std::error_code error;
        // The error_code overload reports failure instead of throwing, so a missing file, a
        // missing folder or a directory all end here as CannotOpen.
        if (!std::filesystem::is_regular_file(folder_ + "/" + file, error)) {
            // Offset -1 means the problem has no position in the file; Describe then leaves the
            // offset out.
            Report(file, -1, UnreadFileProblem(WholeFileOutcome::CannotOpen));
            return std::nullopt;
        }
        std::vector<std::byte> bytes;
        const WholeFileOutcome outcome = ReadWholeFile((folder_ + "/" + file).c_str(), bytes);
        if (outcome != WholeFileOutcome::Read) {
            Report(file, -1, UnreadFileProblem(outcome));
            return std::nullopt;
        }
        return bytes;
    }

    void CheckMesh(const std::string& file) {
        auto bytes = Read(file);
        if (!bytes) {
            return;
        }
        MeshFileLayout layout = ReadMeshFileLayout(bytes->data(), bytes->size());
        if (!layout.problem.empty()) {
            Report(file, static_cast<long long>(layout.problemOffset), layout.problem);
        }
    }

    std::optional<ConstantTableContents> CheckShader(const std::string& file, std::uint32_t version) {
        auto bytes = Read(file);
        if (!bytes) {
            return std::nullopt;
        }
        const char* name = ShaderVersionName(version);
        ShaderBytecodeCheck check = CheckShaderBytecode(bytes->data(), bytes->size(), version);
        // The bytecode check runs first, so the table reader below never sees a file found
        // incomplete or with a refused table.
        if (check.verdict == ShaderBytecodeCheck::NotWhole) {
            Report(file, static_cast<long long>(check.offset),
                   "is not a whole " + std::string(name) + " shader: " + check.problem);
            return std::nullopt;
        }
        if (check.verdict == ShaderBytecodeCheck::UnsafeConstantTable) {
            Report(file, static_cast<long long>(check.offset),
                   "has a constant table that D3DX cannot read safely: " + check.problem);
            return std::nullopt;
        }
        // A foreign instruction is reported but does not stop the check; the opcode shown is the
        // low 16 bits of the token at that offset.
        if (auto at = FindForeignInstruction(bytes->data(), bytes->size(), version)) {
            Report(file, static_cast<long long>(*at),
                   "has an instruction with opcode " + std::to_string(ReadUint32(bytes->data(), *at) & 0xFFFF) +
                       ", which " + name + " does not have");
        }
        ConstantTableReading table = ReadConstantTable(bytes->data(), bytes->size());
        if (table.outcome != ConstantTableReading::Read) {
            Report(file, static_cast<long long>(table.problemOffset),
                   "has no readable constant table: " + table.problem);
            return std::nullopt;
        }
        return table.contents;
    }

    static const ConstantDescription* Find(const ConstantTableContents& table, const std::string& name) {
        for (const ConstantDescription& constant : table.constants) {
            if (constant.name == name) {
                return &constant;
            }
        }
        return nullptr;
    }

    void CheckVertexShader(const std::string& file) {
        auto table = CheckShader(file, kVertexShaderVersion);
        if (!table) {
            return;
        }
        // Each transform uniform must be a column-major 4 × 4 matrix in exactly four float4
        // registers; a missing uniform and a wrongly shaped one are reported differently.
        for (const char* name : kTransformUniforms) {
            const ConstantDescription* constant = Find(*table, name);
            if (constant == nullptr) {
                Report(file, -1, std::string("does not declare ") + name);
            } else if (constant->registerSet != RegisterSet::Float4 ||
                       constant->parameterClass != ParameterClass::MatrixColumns || constant->rows != 4 ||
                       constant->columns != 4 || constant->registerCount != 4) {
                Report(file, -1, std::string(name) + " is not a column-major float4x4 in four registers");
            }
        }
    }

    void CheckEffect(const std::string& file, std::optional<ConstantTableContents>& fragmentTable) {
        auto bytes = Read(file);
        if (!bytes) {
            return;
        }
        auto effect = ReadEffectFile(bytes->data(), bytes->size());
        if (!effect) {
            // The offset is the file size, the point where reading ran out.
            Report(file, static_cast<long long>(bytes->size()), "ends before its two shader paths and its flag byte");
            return;
        }
        if ((effect->flags & ~kEffectFlagsInUse) != 0) {
            // The flag byte comes after the two paths, so its offset is size - 1.
            Report(file, static_cast<long long>(bytes->size() - 1), "sets flag bits that mean nothing");
        }
        // The fragment table is handed back for the material's uniform and sampler checks; a
        // failed fragment shader leaves it empty, which skips those checks.
        fragmentTable = CheckShader(effect->fragmentShaderPath, kPixelShaderVersion);
        CheckVertexShader(effect->vertexShaderPath);
    }

    void CheckTexture(const std::string& file) {
        auto bytes = Read(file);
        if (!bytes) {
            return;
        }
        if (bytes->size() < sizeof(DdsFileHeader)) {
            return Report(file, 0, "is not a DDS file");
        }
        const DdsFileHeader header = ReadRecord<DdsFileHeader>(bytes->data(), 0);
        const DdsPixelFormat& format = header.pixelFormat;
        if (header.magic != kDdsMagic || header.size != kDdsHeaderSize || format.size != sizeof(DdsPixelFormat)) {
            return Report(file, 0, "is not a DDS file");
        }
        if (format.flags != kDdsA8R8G8B8.flags || format.rgbBitCount != kDdsA8R8G8B8.rgbBitCount ||
            format.redMask != kDdsA8R8G8B8.redMask || format.greenMask != kDdsA8R8G8B8.greenMask ||
            format.blueMask != kDdsA8R8G8B8.blueMask || format.alphaMask != kDdsA8R8G8B8.alphaMask) {
            return Report(file, offsetof(DdsFileHeader, pixelFormat) + offsetof(DdsPixelFormat, flags),
                          "is not 32-bit A8R8G8B8");
        }
        std::uint64_t height = header.height;
        std::uint64_t width = header.width;
        // A mip count of 0 counts as one level.
        std::uint32_t levels = header.mipMapCount == 0 ? 1 : header.mipMapCount;
        std::uint64_t needed = sizeof(DdsFileHeader);
        // The sum is built before the size checks below, and the cap of 32 keeps every shift under
        // 64 bits. For 256 × 128 each level adds max(1, 256>>l) · max(1, 128>>l) texels times the
        // bytes per pixel, so level 8 adds one texel.
        for (std::uint32_t level = 0; level < levels && level < 32; ++level) {
            needed += std::max<std::uint64_t>(1, width >> level) * std::max<std::uint64_t>(1, height >> level) *
                      kDdsBytesPerPixel;
        }
        // A count above 32 fails here, even though the loop summed only 32 levels.
        if (width == 0 || height == 0 || levels > 32) {
            return Report(file, offsetof(DdsFileHeader, height), "has no size or an impossible mip count");
        }
        if (bytes->size() < needed) {
            return Report(file, static_cast<long long>(bytes->size()),
                          "ends before its " + std::to_string(levels) + " mip levels");
        }
        std::uint64_t largest = std::max(width, height);
        std::uint32_t full = 1;
        // full counts the halvings of the larger side down to 0, plus one: 256 gives 9 and 1 gives
        // 1.
        while ((largest >>= 1) != 0) {
            ++full;
        }
        if (levels != full) {
            Report(file, offsetof(DdsFileHeader, mipMapCount),
                   "holds " + std::to_string(levels) + " mip levels, not the full chain of " + std::to_string(full));
        }
    }

    void CheckMaterial(const std::string& file) {
        auto bytes = Read(file);
        if (!bytes) {
            return;
        }
        MaterialFileContents material = ReadMaterialFile(bytes->data(), bytes->size());
        if (!material.problem.empty()) {
            Report(file, static_cast<long long>(material.problemOffset), material.problem);
        }
        std::optional<ConstantTableContents> fragmentTable;
        // stage tells how far the reader got, so a read effect path is checked even when a later
        // part of the file failed.
        if (material.stage >= MaterialFileContents::EffectPath) {
            CheckEffect(material.effectPath, fragmentTable);
        }
        if (IsTargetMaterial(file) && material.stage >= MaterialFileContents::UniformRecords &&
            material.uniforms.size() <= kFadedUniform) {
            Report(file, -1, "is a target's material: it needs a second uniform for targeting to fade");
        }
        // Only uniforms whose names were read are checked; without a fragment table, none is
        // compared with the shader.
        for (std::size_t i = 0; i < material.namesRead; ++i) {
            const MaterialFileUniform& uniform = material.uniforms[i];
            if (uniform.valueCount > kMaximumUniformValues) {
                Report(file, -1, "uniform " + uniform.name + " has more than 4 values");
            }
            const ConstantDescription* constant = fragmentTable ? Find(*fragmentTable, uniform.name) : nullptr;
            if (fragmentTable && constant == nullptr) {
                Report(file, -1, "uniform " + uniform.name + " is not declared by the fragment shader");
            } else if (constant != nullptr && constant->rows * constant->columns != uniform.valueCount) {
                // D3DX writes nothing when given fewer values than the constant holds.
                Report(file, -1,
                       "uniform " + uniform.name + " gives " + std::to_string(uniform.valueCount) +
                           " values where the shader declares " + std::to_string(constant->rows * constant->columns));
            }
        }
        // The sampler name and texture path come last, so they are present only in a complete
        // file.
        if (material.stage != MaterialFileContents::Complete) {
            return;
        }
        const ConstantDescription* sampler = fragmentTable ? Find(*fragmentTable, material.samplerName) : nullptr;
        // A sampler must both be found and belong to the sampler register set.
        if (fragmentTable && (sampler == nullptr || sampler->registerSet != RegisterSet::Sampler)) {
            Report(file, -1, "sampler " + material.samplerName + " is not a sampler of the fragment shader");
        }
        CheckTexture(material.texturePath);
    }

    std::string folder_;
    std::vector<ContentProblem> problems_;
};

} // namespace

// A new Checker for each call, so problems never carry over between folders.
std::vector<ContentProblem> CheckGameContent(const std::string& gameFolder) { return Checker(gameFolder).Run(); }

std::string Describe(const ContentProblem& problem) {
    // {"x.dds", 0, "is not a DDS file"} gives "x.dds:0: is not a DDS file"; an offset of -1 drops
    // the middle part.
    return problem.file + (problem.offset >= 0 ? ":" + std::to_string(problem.offset) : "") + ": " + problem.message;
}
