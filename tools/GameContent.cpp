// The content tool's command line: "gamecontent VERB SOURCE OUTPUT". Prints "file:line: problem"
// and exits with 1 when a source cannot be built; the output is then left untouched. Also checks a
// game folder, and lists the content the game loads at start-up.
#include <cstdio>
#include <exception>
#include <string>

#include "ContentChecker.h"
#include "EffectBuilder.h"
#include "IconBuilder.h"
#include "ImageImporter.h"
#include "MaterialBuilder.h"
#include "MeshBuilder.h"
#include "OutputFile.h"
#include "ShaderAssembler.h"
#include "SourceText.h"
#include "TextureBuilder.h"
#include "scene/SceneContent.h"

namespace {

std::vector<std::byte> Build(const std::string& verb, const std::string& sourcePath) {
    std::string source = ReadSourceFile(sourcePath);
    if (verb == "assemble") {
        return ShaderBytes(AssembleShader(source, sourcePath));
    }
    if (verb == "mesh") {
        return MeshFileBytes(BuildMeshData(source, sourcePath));
    }
    if (verb == "effect") {
        return BuildEffect(source, sourcePath);
    }
    if (verb == "material") {
        return BuildMaterial(source, sourcePath);
    }
    if (verb == "texture") {
        Image image = IsImageFileName(sourcePath) ? StretchToPowersOfTwo(DecodeImageFile(source, sourcePath))
                                                  : BuildTextureImage(source, sourcePath);
        return DdsFileBytes(BuildMipChain(image));
    }
    if (verb == "icon") {
        return IcoFileBytes(BuildIconImages(source, sourcePath));
    }
    throw std::runtime_error("unknown verb '" + verb + "'");
}

} // namespace

// "gamecontent check GAME_FOLDER": every problem of its data/, one a line; 1 when there is any.
int Check(const std::string& folder) {
    std::vector<ContentProblem> problems = CheckGameContent(folder);
    for (const ContentProblem& problem : problems) {
        std::fprintf(stderr, "%s\n", Describe(problem).c_str());
    }
    return problems.empty() ? 0 : 1;
}

// "gamecontent paths": the files start-up loads, in its order, one "mesh PATH" or "material PATH"
// a line, each path relative to the game folder.
int PrintScenePaths() {
    for (const char* path : sceneMeshPaths) {
        std::printf("mesh %s\n", path);
    }
    for (const char* path : sceneMaterialPaths) {
        std::printf("material %s\n", path);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "check") {
        return Check(argv[2]);
    }
    if (argc == 2 && std::string(argv[1]) == "paths") {
        return PrintScenePaths();
    }
    if (argc != 4) {
        std::fputs("usage: gamecontent assemble|mesh|effect|material|texture|icon SOURCE OUTPUT\n"
                   "       gamecontent check GAME_FOLDER\n"
                   "       gamecontent paths\n",
                   stderr);
        return 2;
    }
    try {
        WriteOutputFile(argv[3], Build(argv[1], argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
