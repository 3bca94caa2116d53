// Reads a content file whole, in one read, into a buffer that lives as long as the loader needs.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// No value when the file cannot be opened or read whole. Files of 2 GiB or more are refused:
// content lengths are 32-bit signed numbers.
std::optional<std::vector<std::byte>> ReadContentFile(const char* path);
