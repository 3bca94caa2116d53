// Stands in for kernel32: the thread's last-error code and its system texts, the allocations that
// FormatMessageA hands out, the performance counter and the debug output.
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "CallRecorder.h"
#include "StandinControl.h"

using standin::detail::Call;
using standin::detail::Flags;
using standin::detail::FormatMessageFlagNames;

namespace {

// One process-wide record of kernel32 state. The default frequency is 10,000,000 ticks per second,
// so one tick is 100 ns until a test sets another.
struct Kernel32 {
    DWORD lastError = 0;
    std::map<DWORD, std::string> errorTexts;
    std::set<void*> allocations;
    LONGLONG frequency = 10'000'000;
    LONGLONG counter = 0;
};

Kernel32& State() {
    static Kernel32 kernel32;
    return kernel32;
}

} // namespace

namespace standin {
namespace detail {

void SetLastErrorCode(DWORD code) { State().lastError = code; }

void ResetKernel32() {
    // Frees what the game never passed to LocalFree, before the fresh state drops the pointers.
    for (void* memory : State().allocations) {
        std::free(memory);
    }
    State() = Kernel32{};
}

} // namespace detail

void SetErrorText(DWORD code, std::string text) { State().errorTexts[code] = std::move(text); }
void SetPerformanceFrequency(LONGLONG ticksPerSecond) { State().frequency = ticksPerSecond; }
void SetPerformanceCounter(LONGLONG count) { State().counter = count; }
void AdvancePerformanceCounter(LONGLONG ticks) { State().counter += ticks; }

} // namespace standin

DWORD GetLastError() {
    Call call("GetLastError");
    return State().lastError;
}

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments) {
    Call call("FormatMessageA", Flags<FormatMessageFlagNames>{flags}, source, messageId, languageId, size,
              static_cast<const void*>(arguments));
    auto text = State().errorTexts.find(messageId);
    // Returns 0 on an injected failure, for an id with no text from SetErrorText, or when
    // FORMAT_MESSAGE_FROM_SYSTEM is absent.
    if (call.FailsWithLastError() || text == State().errorTexts.end() || !(flags & FORMAT_MESSAGE_FROM_SYSTEM)) {
        return 0;
    }
    const std::string& message = text->second;
    if (!(flags & FORMAT_MESSAGE_ALLOCATE_BUFFER)) {
        // size counts the terminating NUL: a 5-character text needs size 6 or more, and the call
        // returns 5.
        if (message.size() + 1 > size) {
            return 0;
        }
        std::memcpy(buffer, message.c_str(), message.size() + 1);
        return static_cast<DWORD>(message.size());
    }
    // The block is at least size bytes even when the text is shorter; a 5-character text with size
    // 64 gets 64 bytes.
    auto* memory = static_cast<char*>(std::malloc(std::max<std::size_t>(message.size() + 1, size)));
    std::memcpy(memory, message.c_str(), message.size() + 1);
    // Recorded so LocalFree can tell its own blocks apart and ResetKernel32 can free the rest.
    State().allocations.insert(memory);
    standin::detail::RegisterName(memory, standin::detail::NextName("local"));
    std::memcpy(buffer, &memory, sizeof memory); // the caller passed the address of its pointer
    return static_cast<DWORD>(message.size());
}

HLOCAL LocalFree(HLOCAL memory) {
    Call call("LocalFree", static_cast<const void*>(memory));
    if (memory == nullptr) {
        return nullptr;
    }
    // Erasing first means a second LocalFree of the same block finds nothing and returns the
    // pointer instead of freeing it twice.
    if (State().allocations.erase(memory) == 0) {
        return memory; // not ours to free: the platform reports failure by returning it
    }
    standin::detail::ForgetName(memory);
    std::free(memory);
    return nullptr;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    Call call("QueryPerformanceFrequency");
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    // A frequency of 0 set by a test is handed back as it is, still with TRUE.
    frequency->QuadPart = State().frequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    Call call("QueryPerformanceCounter");
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    // The counter moves only when a test sets or advances it, so repeated calls read the same
    // value.
    count->QuadPart = State().counter;
    return TRUE;
}

void OutputDebugStringA(LPCSTR text) { Call call("OutputDebugStringA", text); }
