// Reading the content sources: lines split into words, comments dropped, and errors that name the
// file and the line. Shared by every builder.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/WholeFile.h"

// A problem in a source, reported as "file:line: message".
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

struct SourceLine {
    int number;
    std::vector<std::string> words;
};

// The non-empty lines of `text` split at white space (and at commas when `commasSeparate`), with
// everything from `commentStart` to the end of a line dropped.
std::vector<SourceLine> SplitSourceLines(std::string_view text, std::string_view commentStart, bool commasSeparate);

std::string ReadSourceFile(const std::string& path);
// A path's extension in lower case, with its dot (".png"): how the tools tell file kinds apart.
std::string LowercaseExtension(const std::string& path);
// How the tools say a file was not read whole: "cannot be opened", "is too large to read into
// memory" or "cannot be read whole".
const char* UnreadFileProblem(WholeFileOutcome outcome);

// Parsers of one word; each throws a ContentError naming the file and line.
float ParseFloat(const std::string& file, int line, const std::string& word);
long ParseInteger(const std::string& file, int line, const std::string& word, long minimum, long maximum);
std::uint32_t ParseColor(const std::string& file, int line, const std::string& word); // AARRGGBB in hex
