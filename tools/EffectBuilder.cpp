// Compiles one effect source; every line and flag name is checked.
#include "EffectBuilder.h"

#include <map>

#include "OutputFile.h"
#include "SourceText.h"
#include "materials/EffectFile.h"

// Lines may come in any order: a later fragment or vertex line replaces an earlier one, while
// every flags line ORs its names into the same mask, so 'flags DepthTesting' followed by 'flags
// FaceCulling' gives both.
std::vector<std::byte> BuildEffect(std::string_view source, const std::string& sourceName) {
    static const std::map<std::string, unsigned> kFlags = {{"AlphaBlending", AlphaBlending},
                                                           {"DepthTesting", DepthTesting},
                                                           {"DepthWriting", DepthWriting},
                                                           {"FaceCulling", FaceCulling}};
    std::string fragment;
    std::string vertex;
    unsigned flags = 0;
    bool flagsGiven = false;
    for (const SourceLine& line : SplitSourceLines(source, "#", false)) {
        const std::string& key = line.words[0];
        if ((key == "fragment" || key == "vertex") && line.words.size() == 2) {
            (key == "fragment" ? fragment : vertex) = line.words[1];
        } else if (key == "flags" && line.words.size() >= 2) {
            flagsGiven = true;
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                auto flag = kFlags.find(line.words[i]);
                if (flag != kFlags.end()) {
                    flags |= flag->second;
                } else if (line.words[i] != "none" || line.words.size() != 2) {
                    throw ContentError(sourceName, line.number, "unknown flag '" + line.words[i] + "'");
                }
            }
        } else {
            throw ContentError(sourceName, line.number,
                               "expected 'fragment PATH', 'vertex PATH' or 'flags NAME...', found '" + key + "'");
        }
    }
    // 'flags none' still counts as given; the line is 0 because a missing line has no place in the
    // source.
    if (fragment.empty() || vertex.empty() || !flagsGiven) {
        throw ContentError(sourceName, 0, "an effect needs a fragment shader, a vertex shader and its flags");
    }
    // Both paths are written as text and the mask as a single byte, in the order the effect format
    // lays them out.
    std::vector<std::byte> bytes;
    AppendString(bytes, fragment);
    AppendString(bytes, vertex);
    AppendUint8(bytes, flags);
    return bytes;
}
