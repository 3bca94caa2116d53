// Checks a game folder's data/ the way the game reads it: the five meshes and six materials of the
// scene and every effect, shader and texture they reach. Each problem names the file, the offset
// where there is one, and what is wrong.
#pragma once

#include <string>
#include <vector>

struct ContentProblem {
    std::string file; // as the game names it, relative to the game folder
    long long offset; // -1 when the problem has no place in the file
    std::string message;
};

std::vector<ContentProblem> CheckGameContent(const std::string& gameFolder);
std::string Describe(const ContentProblem& problem);
