// Inside the stand-in only: reading bytes the game handed to the platform. The platform gets a
// pointer and no length, so a read past what the game holds is the game's fault: the stand-in
// stops the test there (a crash on the real platform, or garbage read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace standin::detail {

// Stops the test with a message on the error stream: the platform would crash here, or the
// stand-in cannot say what the platform does.
[[noreturn]] void StopTest(const std::string& message);
// Stops the test, naming the reader and what it was reading.
[[noreturn]] void ReadOutside(const std::string& reader, const std::string& what);

// Stops the test when any of the `count` bytes at `data` lies outside memory the game holds. The
// check is exact under AddressSanitizer, which marks every byte outside a live object; the fuzz
// build runs the fuzzers and every unit test so. Other builds cannot see the bounds and read on.
void RequireGiven(const void* data, std::size_t count, const char* reader);

// One 32-bit token of a shader the game handed over, checked as above.
std::uint32_t GivenToken(const std::uint32_t* tokens, std::size_t index, const char* reader);

} // namespace standin::detail
