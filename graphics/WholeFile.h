// Reads a file whole into one buffer of exactly its size, in one read. Pure C++ without the
// platform: the game's content loaders, the content tools and the tests read files with it.
#pragma once

#include <cstddef>
#include <vector>

enum class WholeFileOutcome {
    Read,
    CannotOpen,
    TooLarge,   // 2 GiB or more (content lengths are 32-bit signed numbers), or more than memory holds
    CannotRead, // its size cannot be taken, or it cannot be read whole
};

// `bytes` holds the whole file when the outcome is Read. Nothing is thrown.
WholeFileOutcome ReadWholeFile(const char* path, std::vector<std::byte>& bytes);
