// Splits source text into numbered lines of words and parses numbers with clear errors.
#include "SourceText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

std::vector<SourceLine> SplitSourceLines(std::string_view text, std::string_view commentStart, bool commasSeparate) {
    std::vector<SourceLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        ++number;
        // The comment is cut off before splitting, so a comment marker in the middle of a word
        // also ends the line.
        std::size_t comment = line.find(commentStart);
        if (comment != std::string_view::npos) {
            line = line.substr(0, comment);
        }
        SourceLine split{number, {}};
        std::string word;
        for (char c : line) {
            // '\r' counts as a separator so that files with CRLF line ends split the same as files
            // with LF.
            bool separator = c == ' ' || c == '\t' || c == '\r' || (commasSeparate && c == ',');
            if (separator) {
                if (!word.empty()) {
                    split.words.push_back(word);
                }
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) {
            split.words.push_back(word);
        }
        if (!split.words.empty()) {
            lines.push_back(std::move(split));
        }
        // When end is text.size(), start moves past the end and the loop stops.
        start = end + 1;
    }
    return lines;
}

std::string ReadSourceFile(const std::string& path) {
    std::vector<std::byte> bytes;
    const WholeFileOutcome outcome = ReadWholeFile(path.c_str(), bytes);
    if (outcome != WholeFileOutcome::Read) {
        throw ContentError(path, 0, UnreadFileProblem(outcome));
    }
    // The bytes are copied into the string as they are, with no check of their encoding.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string LowercaseExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

const char* UnreadFileProblem(WholeFileOutcome outcome) {
    switch (outcome) {
    case WholeFileOutcome::CannotOpen:
        return "cannot be opened";
    case WholeFileOutcome::TooLarge:
        return "is too large to read into memory";
    // Read and CannotRead both fall through to the general message below the switch.
    case WholeFileOutcome::Read:
    case WholeFileOutcome::CannotRead:
        break;
    }
    return "cannot be read whole";
}

float ParseFloat(const std::string& file, int line, const std::string& word) {
    char* end = nullptr;
    // strtof sets errno only on error, so an ERANGE left over from an earlier call would otherwise
    // reject a good number.
    errno = 0;
    float value = std::strtof(word.c_str(), &end);
    // An empty word is checked on its own because strtof("") leaves end at a '\0'. isfinite
    // rejects "inf" and "nan", which strtof accepts. "1.5x" fails because *end is 'x'.
    if (word.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        throw ContentError(file, line, "'" + word + "' is not a finite number");
    }
    return value;
}

long ParseInteger(const std::string& file, int line, const std::string& word, long minimum, long maximum) {
    char* end = nullptr;
    errno = 0;
    // Base 10 makes "010" read as ten. The range is checked only after the whole word has parsed.
    long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE || value < minimum || value > maximum) {
        throw ContentError(file, line,
                           "'" + word + "' is not a whole number from " + std::to_string(minimum) + " to " +
                               std::to_string(maximum));
    }
    return value;
}

std::uint32_t ParseColor(const std::string& file, int line, const std::string& word) {
    char* end = nullptr;
    unsigned long value = std::strtoul(word.c_str(), &end, 16);
    // Exactly eight digits fill 32 bits, and *end must be '\0' so the whole word parsed:
    // "FF336699" gives 0xFF336699.
    if (word.size() != 8 || *end != '\0') {
        throw ContentError(file, line, "'" + word + "' is not a colour of eight hex digits AARRGGBB");
    }
    return static_cast<std::uint32_t>(value);
}
