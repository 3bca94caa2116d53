// Inside the stand-in only: how each stand-in function logs itself, learns whether it must fail,
// and names the objects it hands out.
#pragma once

#include <cstdio>
#include <span>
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
// Plain numbers: counts, sizes, offsets, ids. An enum has its own overload below, with its names.
template <typename T>
requires std::is_integral_v<T> std::string FormatArgument(T value) {
    if constexpr (std::is_signed_v<T>) {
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

// The platform's names for the values the game passes, so that the log reads as the game's code
// does: "SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL)". A value without a name prints as its
// number, so a wrong value still shows. The tables are in ArgumentNames.cpp.
struct ValueName {
    long long value;
    const char* name;
};
using NameTable = std::span<const ValueName>;

std::string NameOrNumber(long long value, NameTable names);
std::string FlagNames(DWORD bits, NameTable names); // "A|B", unnamed bits in hex, "0" for none

// A value that is a plain integer at the call site but one of a set the platform names:
// Named<ShowCommandNames>{showCommand}.
template <typename Names>
struct Named {
    long long value;
};
template <typename Names>
std::string FormatArgument(Named<Names> named) {
    return NameOrNumber(named.value, Names::table);
}

// A word of flags that is a plain integer at the call site: Flags<ClearFlagNames>{flags}. The
// table's order is the order the names print in; a name for several bits comes before its parts.
template <typename Names>
struct Flags {
    DWORD bits;
};
template <typename Names>
std::string FormatArgument(Flags<Names> flags) {
    return FlagNames(flags.bits, Names::table);
}

// clang-format off
struct BooleanNames { static const NameTable table; };            // TRUE, FALSE
struct SdkVersionNames { static const NameTable table; };         // D3D_SDK_VERSION
struct AdapterNames { static const NameTable table; };            // D3DADAPTER_DEFAULT
struct BehaviorFlagNames { static const NameTable table; };       // D3DCREATE_...
struct PresentIntervalNames { static const NameTable table; };    // D3DPRESENT_INTERVAL_...
struct UsageNames { static const NameTable table; };              // D3DUSAGE_...
struct ClearFlagNames { static const NameTable table; };          // D3DCLEAR_...
struct TextureSizeNames { static const NameTable table; };        // D3DX_DEFAULT, D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE
struct TextureFilterNames { static const NameTable table; };      // D3DX_DEFAULT
struct WindowStyleNames { static const NameTable table; };        // WS_...
struct ExtendedWindowStyleNames { static const NameTable table; }; // WS_EX_...
struct WindowPositionNames { static const NameTable table; };     // CW_USEDEFAULT
struct BackgroundBrushNames { static const NameTable table; };    // COLOR_... + 1
struct SystemCursorNames { static const NameTable table; };       // IDC_...
struct ShowCommandNames { static const NameTable table; };        // SW_...
struct MessageNames { static const NameTable table; };            // WM_...
struct PeekMessageFlagNames { static const NameTable table; };    // PM_...
struct FormatMessageFlagNames { static const NameTable table; };  // FORMAT_MESSAGE_...
// clang-format on

std::string FormatArgument(D3DDEVTYPE type);
std::string FormatArgument(D3DFORMAT format);
std::string FormatArgument(D3DMULTISAMPLE_TYPE type);
std::string FormatArgument(D3DSWAPEFFECT effect);
std::string FormatArgument(D3DPOOL pool);
std::string FormatArgument(D3DPRIMITIVETYPE type);
std::string FormatArgument(D3DRENDERSTATETYPE state);

// A render state's value, named as that state reads it: TRUE, D3DBLEND_SRCALPHA, D3DCULL_CCW, ...
struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
std::string FormatArgument(RenderStateValue setting);

struct Colour { // "0xFF000000": alpha, red, green, blue
    D3DCOLOR argb;
};
std::string FormatArgument(Colour colour);

struct ShaderVersion { // the first token of a shader: "vs_3_0", "ps_3_0", any other in hex
    DWORD token;
};
std::string FormatArgument(ShaderVersion version);

struct VertexElements { // up to and with the end element, D3DDECL_END
    const D3DVERTEXELEMENT9* elements;
};
std::string FormatArgument(VertexElements declaration);

struct PresentParameters { // the fields in their order, between braces
    const D3DPRESENT_PARAMETERS* parameters;
};
std::string FormatArgument(PresentParameters present);

struct MessageBoxType { // the buttons (MB_OK is 0), then the icon, then any other bits
    UINT type;
};
std::string FormatArgument(MessageBoxType box);

struct VirtualKey { // VK_ESCAPE; a letter or digit key as its character, 'A'
    int code;
};
std::string FormatArgument(VirtualKey key);

// A message's wParam, read as that message reads it: a virtual key for WM_KEYDOWN and WM_KEYUP,
// a printable character in quotes for WM_CHAR, otherwise a number.
struct MessageParameter {
    UINT message;
    WPARAM wParam;
};
std::string FormatArgument(MessageParameter parameter);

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
