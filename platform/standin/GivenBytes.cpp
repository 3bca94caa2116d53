// Asks AddressSanitizer's shadow memory, a page at a time, whether bytes belong to a live object.
#include "GivenBytes.h"

#include "StandinControl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports AddressSanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__;
// either one turns on the checks below.
#define STANDIN_KNOWS_BOUNDS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define STANDIN_KNOWS_BOUNDS 1
#endif
#ifdef STANDIN_KNOWS_BOUNDS
#include <sanitizer/asan_interface.h>
#endif

bool standin::KnowsBoundsOfGivenBytes() {
#ifdef STANDIN_KNOWS_BOUNDS
    return true;
#else
    return false;
#endif
}

namespace standin::detail {

// Flushed before abort, which need not flush stdio streams, so the message is out before the
// process dies.
void StopTest(const std::string& message) {
    std::fprintf(stderr, "stand-in: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

void ReadOutside(const std::string& reader, const std::string& what) {
    StopTest(reader + " reads outside the bytes it was given: " + what);
}

void RequireGiven([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t count,
                  [[maybe_unused]] const char* reader) {
#ifdef STANDIN_KNOWS_BOUNDS
    // Page by page: a length that is wrong by gigabytes stops at the first byte outside.
    const char* at = static_cast<const char*>(data);
    // For example, count 10000 is checked as 4096, 4096 and 1808 bytes. The reported byte is
    // counted from data, not from the start of the page.
    for (std::size_t done = 0; done < count;) {
        std::size_t step = std::min<std::size_t>(count - done, 4096);
        if (const void* outside = __asan_region_is_poisoned(const_cast<char*>(at + done), step)) {
            ReadOutside(reader, "byte " + std::to_string(static_cast<const char*>(outside) - at) + " of " +
                                    std::to_string(count) + " read from the start of what it was handed");
        }
        done += step;
    }
#endif
}

std::uint32_t GivenToken(const std::uint32_t* tokens, std::size_t index, [[maybe_unused]] const char* reader) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(tokens) + index * 4;
#ifdef STANDIN_KNOWS_BOUNDS
    if (__asan_region_is_poisoned(const_cast<unsigned char*>(bytes), 4) != nullptr) {
        ReadOutside(reader, "token " + std::to_string(index) + " of the shader");
    }
#endif
    // The token is copied with memcpy, so tokens need no particular alignment. Without
    // AddressSanitizer the four bytes are read unchecked.
    std::uint32_t token;
    std::memcpy(&token, bytes, sizeof token);
    return token;
}

} // namespace standin::detail
