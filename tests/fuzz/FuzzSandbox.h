// What every fuzz target of the game's loaders shares: a working directory holding a copy of the
// game's content (so fuzzed paths can reach real shaders and textures), the stand-in with a device
// and its call log off, and a way to hand the loaders bytes through a file, as the game reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Once per process: the sandbox, the stand-in and the device.
void StartFuzzSandbox();
// Writes the input to `path` in the sandbox.
void WriteFuzzFile(const char* path, const std::uint8_t* data, std::size_t size);
// Paths from fuzzed content are opened as the game opens them; keep them inside the sandbox
// (no absolute paths, no way up, no device files).
bool StaysInSandbox(std::string_view bytes);
// Releases what a load created and forgets every record, ready for the next input.
void ForgetLoadedObjects();
