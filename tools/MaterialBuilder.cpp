// Compiles one material source; reserved bytes of the records are written as zero.
#include "MaterialBuilder.h"

#include "OutputFile.h"
#include "SourceText.h"
#include "materials/MaterialFile.h"

namespace {
// One uniform line's name and parsed values, held until every line is read, because all records
// are written before any of the names.
struct UniformSource {
    std::string name;
    std::vector<float> values;
};
} // namespace

std::vector<std::byte> BuildMaterial(std::string_view source, const std::string& sourceName) {
    std::string effect;
    std::string sampler;
    std::string texture;
    std::vector<UniformSource> uniforms;
    for (const SourceLine& line : SplitSourceLines(source, "#", false)) {
        const std::string& key = line.words[0];
        // The word bound lets "uniform NAME" with no values through, and the values stay in source
        // order.
        if (key == "uniform" && line.words.size() >= 2 && line.words.size() <= 2u + kMaximumUniformValues) {
            UniformSource uniform{line.words[1], {}};
            for (std::size_t i = 2; i < line.words.size(); ++i) {
                uniform.values.push_back(ParseFloat(sourceName, line.number, line.words[i]));
            }
            uniforms.push_back(uniform);
            // Checked after the push, so only the uniform past the limit fails and the count
            // always fits the file.
            if (uniforms.size() > kMaximumMaterialUniforms) {
                throw ContentError(sourceName, line.number, "a material holds at most 255 uniforms");
            }
        } else if (key == "uniform") {
            throw ContentError(sourceName, line.number, "a uniform is 'uniform NAME' with up to four values");
        } else if ((key == "effect" || key == "sampler" || key == "texture") && line.words.size() == 2) {
            (key == "effect" ? effect : key == "sampler" ? sampler : texture) = line.words[1];
        } else {
            throw ContentError(sourceName, line.number,
                               "expected 'effect PATH', 'uniform NAME VALUES', 'sampler NAME' or 'texture PATH', "
                               "found '" +
                                   key + "'");
        }
    }
    if (effect.empty() || sampler.empty() || texture.empty()) {
        throw ContentError(sourceName, 0, "a material needs an effect, a sampler and a texture");
    }
    // Layout: effect string, uniform count, that many records, the names in the same order, then
    // sampler and texture.
    std::vector<std::byte> bytes;
    AppendString(bytes, effect);
    AppendUint32(bytes, static_cast<std::uint32_t>(uniforms.size()));
    for (const UniformSource& uniform : uniforms) {
        // Zeroed first, so unused value slots and reserved bytes are written as zero.
        MaterialUniformRecord record = {};
        for (std::size_t i = 0; i < uniform.values.size(); ++i) {
            record.values[i] = uniform.values[i];
        }
        record.valueCount = static_cast<std::uint8_t>(uniform.values.size());
        AppendRecord(bytes, record);
    }
    for (const UniformSource& uniform : uniforms) {
        AppendString(bytes, uniform.name);
    }
    AppendString(bytes, sampler);
    AppendString(bytes, texture);
    return bytes;
}
