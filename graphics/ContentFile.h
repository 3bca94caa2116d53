// Reads a content file whole, in one read, into a buffer that lives as long as the loader needs,
// and reports, in one wording for every kind of file, a file it cannot read or whose bytes are wrong.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// `kind` names the file in the failure texts ("mesh", "effect", "shader", "material"). No value,
// and one report naming the file, when it cannot be opened, is 2 GiB or more (content lengths
// are 32-bit signed numbers), does not fit in memory, or cannot be read whole.
std::optional<std::vector<std::byte>> ReadContentFile(const char* kind, const char* path);

// Reports "The KIND file PATH PROBLEM".
void ReportContentFileProblem(const char* kind, const char* path, const std::string& problem);
