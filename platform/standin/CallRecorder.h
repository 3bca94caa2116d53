// Inside the stand-in only: how each stand-in function logs itself, learns whether it must fail,
// and names the objects it hands out.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "../Platform.h"

namespace standin::detail {

void RegisterName(const void* object, std::string name);
void ForgetName(const void* object);
std::string NextName(std::string_view kind); // "Kind#1", "Kind#2", ...
bool IsRecording();
void Record(std::string call);
bool ConsumeFailure(std::string_view function, DWORD* lastError);
void RunHooks(std::string_view function);
void SetLastErrorCode(DWORD code);
void ResetWin32();
void ResetKernel32();
void ResetDirect3D();

inline std::string FormatArgument(const char* text) {
    if (text == nullptr) {
        return "null";
    }
    return "\"" + std::string(text) + "\"";
}
inline std::string FormatArgument(char* text) { return FormatArgument(static_cast<const char*>(text)); }
std::string FormatArgument(const void* object);
inline std::string FormatArgument(std::nullptr_t) { return "null"; }
inline std::string FormatArgument(const std::string& text) { return text; }
inline std::string FormatArgument(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
inline std::string FormatArgument(bool value) { return value ? "true" : "false"; }
template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
std::string FormatArgument(T value) {
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_signed_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        return std::to_string(static_cast<unsigned long long>(value));
    }
}
// Floats are formatted only when the call is logged: a call with recording off allocates nothing.
struct FloatList {
    const float* values;
    std::size_t count;
};
std::string FormatArgument(const FloatList& list);

// One platform call: logs "Name(arguments)" when it starts, says whether it must fail, and runs
// the test's hooks for it when it ends.
class Call {
public:
    template <typename... Arguments>
    explicit Call(std::string_view function, const Arguments&... arguments) : function_(function) {
        if (IsRecording()) {
            std::string text(function);
            text += '(';
            bool first = true;
            ((text += (first ? "" : ", ") + FormatArgument(arguments), first = false), ...);
            text += ')';
            Record(std::move(text));
        }
        fails_ = ConsumeFailure(function, &lastError_);
    }
    ~Call() { RunHooks(function_); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool Fails() const { return fails_; }
    // Fails and, like a failing Win32 call, leaves the thread's last-error code set.
    bool FailsWithLastError() const {
        if (fails_) {
            SetLastErrorCode(lastError_);
        }
        return fails_;
    }

private:
    std::string_view function_;
    bool fails_ = false;
    DWORD lastError_ = 0;
};

} // namespace standin::detail
