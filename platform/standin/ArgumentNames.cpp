// The names the call log gives the values the game passes to the platform: the platform's own
// names for its enums and flags, with the values the stand-in declares. Only what the game passes
// is named; any other value prints as its number.
#include <cinttypes>

#include "CallRecorder.h"

// Each entry takes its name from the constant it is written with, so name and value cannot part.
#define NAMED(constant)                                                                                                \
    ValueName { static_cast<long long>(constant), #constant }

namespace standin::detail {
namespace {

// Formats the value in uppercase hex after "0x", padded with zeros to at least `digits` digits:
// Hex(0xFF000000, 8) gives "0xFF000000" and Hex(0x10, 1) gives "0x10". Sixteen bytes hold "0x",
// the eight digits a 32-bit value can need, and the terminator.
std::string Hex(DWORD value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*" PRIX32, digits, value);
    return text;
}

// Used through BooleanNames, and also by the render states and present parameters whose BOOL
// values are TRUE or FALSE.
constexpr ValueName kBooleans[] = {NAMED(FALSE), NAMED(TRUE)};

constexpr ValueName kSdkVersions[] = {NAMED(D3D_SDK_VERSION)};
constexpr ValueName kAdapters[] = {NAMED(D3DADAPTER_DEFAULT)};
constexpr ValueName kDeviceTypes[] = {NAMED(D3DDEVTYPE_HAL)};
constexpr ValueName kBehaviorFlags[] = {NAMED(D3DCREATE_SOFTWARE_VERTEXPROCESSING),
                                        NAMED(D3DCREATE_HARDWARE_VERTEXPROCESSING),
                                        NAMED(D3DCREATE_MIXED_VERTEXPROCESSING)};
// One table serves every D3DFORMAT argument, whether a back buffer, depth, index or texture
// format, because NameOrNumber matches on the value alone.
constexpr ValueName kFormats[] = {NAMED(D3DFMT_UNKNOWN),  NAMED(D3DFMT_A8R8G8B8), NAMED(D3DFMT_X8R8G8B8),
                                  NAMED(D3DFMT_D16),      NAMED(D3DFMT_INDEX16),  NAMED(D3DFMT_INDEX32),
                                  NAMED(D3DFMT_FROM_FILE)};
constexpr ValueName kMultisampleTypes[] = {NAMED(D3DMULTISAMPLE_NONE)};
constexpr ValueName kSwapEffects[] = {NAMED(D3DSWAPEFFECT_DISCARD)};
constexpr ValueName kPresentIntervals[] = {NAMED(D3DPRESENT_INTERVAL_DEFAULT)};
constexpr ValueName kPools[] = {NAMED(D3DPOOL_DEFAULT), NAMED(D3DPOOL_MANAGED)};
constexpr ValueName kUsages[] = {NAMED(D3DUSAGE_WRITEONLY), NAMED(D3DUSAGE_SOFTWAREPROCESSING)};
constexpr ValueName kPrimitiveTypes[] = {NAMED(D3DPT_TRIANGLELIST)};
// FlagNames reads flag tables in order. With both clear bits set it prints
// "D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER", in this order, whatever order the caller combined them in.
constexpr ValueName kClearFlags[] = {NAMED(D3DCLEAR_TARGET), NAMED(D3DCLEAR_ZBUFFER)};

// This table names only the state. Its value is named separately by
// FormatArgument(RenderStateValue), which picks one of the four tables below for each state.
constexpr ValueName kRenderStates[] = {NAMED(D3DRS_ZENABLE),         NAMED(D3DRS_ZWRITEENABLE), NAMED(D3DRS_SRCBLEND),
                                       NAMED(D3DRS_DESTBLEND),       NAMED(D3DRS_CULLMODE),     NAMED(D3DRS_ZFUNC),
                                       NAMED(D3DRS_ALPHABLENDENABLE)};
constexpr ValueName kZBufferTypes[] = {NAMED(D3DZB_FALSE), NAMED(D3DZB_TRUE)};
constexpr ValueName kBlends[] = {NAMED(D3DBLEND_SRCALPHA), NAMED(D3DBLEND_INVSRCALPHA)};
constexpr ValueName kCompareFunctions[] = {NAMED(D3DCMP_LESSEQUAL)};
constexpr ValueName kCullModes[] = {NAMED(D3DCULL_NONE), NAMED(D3DCULL_CW), NAMED(D3DCULL_CCW)};

// D3DDECLTYPE_UNUSED is here because an element with stream 0xFF that is not exactly D3DDECL_END
// is still printed field by field.
constexpr ValueName kDeclarationTypes[] = {NAMED(D3DDECLTYPE_FLOAT2), NAMED(D3DDECLTYPE_FLOAT3),
                                           NAMED(D3DDECLTYPE_D3DCOLOR), NAMED(D3DDECLTYPE_UNUSED)};
constexpr ValueName kDeclarationMethods[] = {NAMED(D3DDECLMETHOD_DEFAULT)};
constexpr ValueName kDeclarationUsages[] = {NAMED(D3DDECLUSAGE_POSITION), NAMED(D3DDECLUSAGE_TEXCOORD),
                                            NAMED(D3DDECLUSAGE_COLOR)};

// D3DX's sizes and mip counts share these; its filters know only the default.
constexpr ValueName kTextureSizes[] = {NAMED(D3DX_DEFAULT), NAMED(D3DX_DEFAULT_NONPOW2), NAMED(D3DX_FROM_FILE)};
constexpr ValueName kTextureFilters[] = {NAMED(D3DX_DEFAULT)};

constexpr ValueName kWindowStyles[] = {NAMED(WS_CAPTION), NAMED(WS_SYSMENU), NAMED(WS_MINIMIZEBOX)};
// In the platform's headers WS_EX_OVERLAPPEDWINDOW is the two edge bits together. Listed first, it
// takes both bits when both are set, and a lone edge bit still prints under its own name.
constexpr ValueName kExtendedWindowStyles[] = {NAMED(WS_EX_OVERLAPPEDWINDOW), NAMED(WS_EX_WINDOWEDGE),
                                               NAMED(WS_EX_CLIENTEDGE)};
constexpr ValueName kWindowPositions[] = {NAMED(CW_USEDEFAULT)};
// A class's background brush may be a system colour index plus one instead of a brush.
constexpr ValueName kBackgroundBrushes[] = {NAMED(COLOR_BACKGROUND + 1)};
// Resource names made with MAKEINTRESOURCEA are pointers: only their number can be a table's value.
const ValueName kSystemCursors[] = {
    ValueName{static_cast<long long>(reinterpret_cast<std::uintptr_t>(IDC_ARROW)), "IDC_ARROW"}};
constexpr ValueName kShowCommands[] = {NAMED(SW_SHOWDEFAULT)};
// Messages are named by value alone. Their wParam is read separately by
// FormatArgument(MessageParameter).
constexpr ValueName kMessages[] = {NAMED(WM_CREATE),  NAMED(WM_DESTROY),  NAMED(WM_CLOSE),
                                   NAMED(WM_QUIT),    NAMED(WM_NCCREATE), NAMED(WM_NCDESTROY),
                                   NAMED(WM_KEYDOWN), NAMED(WM_KEYUP),    NAMED(WM_CHAR)};
constexpr ValueName kPeekMessageFlags[] = {NAMED(PM_REMOVE)};
constexpr ValueName kFormatMessageFlags[] = {NAMED(FORMAT_MESSAGE_ALLOCATE_BUFFER),
                                             NAMED(FORMAT_MESSAGE_IGNORE_INSERTS), NAMED(FORMAT_MESSAGE_FROM_SYSTEM)};
// A box's type holds its buttons in the low four bits and its icon in the next four.
constexpr UINT kMessageBoxButtonBits = 0x0000000F;
constexpr UINT kMessageBoxIconBits = 0x000000F0;
// MB_OK is the zero value of the button bits, so a type with no button bits still prints "MB_OK".
constexpr ValueName kMessageBoxButtons[] = {NAMED(MB_OK), NAMED(MB_YESNO)};
constexpr ValueName kMessageBoxIcons[] = {NAMED(MB_ICONERROR), NAMED(MB_ICONQUESTION)};
// The letter and digit keys are handled before this table is searched, in
// FormatArgument(VirtualKey).
constexpr ValueName kVirtualKeys[] = {NAMED(VK_ESCAPE), NAMED(VK_SPACE), NAMED(VK_LEFT),
                                      NAMED(VK_UP),     NAMED(VK_RIGHT), NAMED(VK_DOWN)};

} // namespace

// Each span views its whole array, so NameOrNumber and FlagNames see every entry. The tables
// without a Names struct are reached only through the FormatArgument overloads in this file.
const NameTable BooleanNames::table = kBooleans;
const NameTable SdkVersionNames::table = kSdkVersions;
const NameTable AdapterNames::table = kAdapters;
const NameTable BehaviorFlagNames::table = kBehaviorFlags;
const NameTable PresentIntervalNames::table = kPresentIntervals;
const NameTable UsageNames::table = kUsages;
const NameTable ClearFlagNames::table = kClearFlags;
const NameTable TextureSizeNames::table = kTextureSizes;
const NameTable TextureFilterNames::table = kTextureFilters;
const NameTable WindowStyleNames::table = kWindowStyles;
const NameTable ExtendedWindowStyleNames::table = kExtendedWindowStyles;
const NameTable WindowPositionNames::table = kWindowPositions;
const NameTable BackgroundBrushNames::table = kBackgroundBrushes;
const NameTable SystemCursorNames::table = kSystemCursors;
const NameTable ShowCommandNames::table = kShowCommands;
const NameTable MessageNames::table = kMessages;
const NameTable PeekMessageFlagNames::table = kPeekMessageFlags;
const NameTable FormatMessageFlagNames::table = kFormatMessageFlags;

// Searches the table from the start and returns the first entry whose value matches, so an earlier
// duplicate hides a later one. An unmatched value prints in signed decimal: a cull mode of 7
// prints "7", and a negative value keeps its minus sign.
std::string NameOrNumber(long long value, NameTable names) {
    for (const ValueName& entry : names) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(value);
}

// Walks the table in order. Each flag whose bits are all still left is printed and its bits are
// cleared, so a combined name claims its bits before its parts can. With a table {A = 0x1, B =
// 0x2}, the word 0x7 gives "A|B|0x4".
std::string FlagNames(DWORD bits, NameTable names) {
    // An empty word prints "0" rather than an empty string, so a call with no flags still shows
    // its argument.
    if (bits == 0) {
        return "0";
    }
    std::string text;
    DWORD left = bits;
    for (const ValueName& flag : names) {
        auto flagBits = static_cast<DWORD>(flag.value);
        // A zero entry would match every word and print for nothing, so zero entries are skipped.
        if (flagBits != 0 && (left & flagBits) == flagBits) {
            text += (text.empty() ? "" : "|") + std::string(flag.name);
            left &= ~flagBits;
        }
    }
    // Any bits no entry claimed are printed together as one hex number, so an unknown flag still
    // shows in the log.
    if (left != 0) {
        text += (text.empty() ? "" : "|") + Hex(left, 1);
    }
    return text;
}

// Each platform enum the game passes has an exact overload here. The integral template in the
// header cannot take these types, because is_integral is false for enums.
std::string FormatArgument(D3DDEVTYPE type) { return NameOrNumber(type, kDeviceTypes); }
std::string FormatArgument(D3DFORMAT format) { return NameOrNumber(format, kFormats); }
std::string FormatArgument(D3DMULTISAMPLE_TYPE type) { return NameOrNumber(type, kMultisampleTypes); }
std::string FormatArgument(D3DSWAPEFFECT effect) { return NameOrNumber(effect, kSwapEffects); }
std::string FormatArgument(D3DPOOL pool) { return NameOrNumber(pool, kPools); }
std::string FormatArgument(D3DPRIMITIVETYPE type) { return NameOrNumber(type, kPrimitiveTypes); }
std::string FormatArgument(D3DRENDERSTATETYPE state) { return NameOrNumber(state, kRenderStates); }

// Chooses the value table by the state being set. For example, D3DRS_ZWRITEENABLE with TRUE prints
// "TRUE", and D3DRS_CULLMODE with D3DCULL_CCW prints "D3DCULL_CCW". A state missing from the
// switch prints its value as a bare number, as does a listed state whose value has no name.
std::string FormatArgument(RenderStateValue setting) {
    switch (setting.state) {
    case D3DRS_ZENABLE:
        return NameOrNumber(setting.value, kZBufferTypes);
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ALPHABLENDENABLE:
        return NameOrNumber(setting.value, kBooleans);
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        return NameOrNumber(setting.value, kBlends);
    case D3DRS_CULLMODE:
        return NameOrNumber(setting.value, kCullModes);
    case D3DRS_ZFUNC:
        return NameOrNumber(setting.value, kCompareFunctions);
    }
    return std::to_string(setting.value);
}

// Eight digits keep a zero alpha visible, so the colour prints as 0x00FF0000 rather than 0xFF0000.
std::string FormatArgument(Colour colour) { return Hex(colour.argb, 8); }

// The token 0xFFFE0300 has kind 0xFFFE, major (token >> 8) & 0xFF = 3 and minor 0, so it prints
// "vs_3_0". A token such as 0x12345678 has neither kind and prints whole in hex.
std::string FormatArgument(ShaderVersion version) {
    // A version token is 0xFFFE (vertex) or 0xFFFF (pixel) over the major and minor version bytes.
    DWORD kind = version.token >> 16;
    if (kind != 0xFFFE && kind != 0xFFFF) {
        return Hex(version.token, 8);
    }
    return (kind == 0xFFFE ? "vs_" : "ps_") + std::to_string((version.token >> 8) & 0xFF) + "_" +
           std::to_string(version.token & 0xFF);
}

// The loop has no count and stops only at an element of stream 0xFF, so the array must contain
// one. One position element then the end prints as "[{0 0 D3DDECLTYPE_FLOAT3 D3DDECLMETHOD_DEFAULT
// D3DDECLUSAGE_POSITION 0}, D3DDECL_END]".
std::string FormatArgument(VertexElements declaration) {
    std::string text = "[";
    for (const D3DVERTEXELEMENT9* element = declaration.elements;; ++element) {
        if (element != declaration.elements) {
            text += ", ";
        }
        // The platform reads up to the element of stream 0xFF; the exact end element has its name.
        if (element->Stream == 0xFF && element->Offset == 0 && element->Type == D3DDECLTYPE_UNUSED &&
            element->Method == 0 && element->Usage == 0 && element->UsageIndex == 0) {
            text += "D3DDECL_END";
            break;
        }
        text += "{" + std::to_string(element->Stream) + " " + std::to_string(element->Offset) + " " +
                NameOrNumber(element->Type, kDeclarationTypes) + " " +
                NameOrNumber(element->Method, kDeclarationMethods) + " " +
                NameOrNumber(element->Usage, kDeclarationUsages) + " " + std::to_string(element->UsageIndex) + "}";
        // An element of stream 0xFF that differs from D3DDECL_END in any field still ends the
        // list, after all its fields are printed, so the difference shows in the log.
        if (element->Stream == 0xFF) {
            break;
        }
    }
    return text + "]";
}

// Prints the fields in declaration order. hDeviceWindow is cast to a pointer, so it prints by its
// registered name or its address. Windowed and EnableAutoDepthStencil are plain integers that
// would print as numbers, so they are named through kBooleans explicitly.
std::string FormatArgument(PresentParameters present) {
    if (present.parameters == nullptr) {
        return "null";
    }
    const D3DPRESENT_PARAMETERS& p = *present.parameters;
    return "{" + FormatArgument(p.BackBufferWidth) + " " + FormatArgument(p.BackBufferHeight) + " " +
           FormatArgument(p.BackBufferFormat) + " " + FormatArgument(p.BackBufferCount) + " " +
           FormatArgument(p.MultiSampleType) + " " + FormatArgument(p.MultiSampleQuality) + " " +
           FormatArgument(p.SwapEffect) + " " + FormatArgument(static_cast<const void*>(p.hDeviceWindow)) + " " +
           NameOrNumber(p.Windowed, kBooleans) + " " + NameOrNumber(p.EnableAutoDepthStencil, kBooleans) + " " +
           FormatArgument(p.AutoDepthStencilFormat) + " " + FormatArgument(p.Flags) + " " +
           FormatArgument(p.FullScreen_RefreshRateInHz) + " " +
           NameOrNumber(p.PresentationInterval, kPresentIntervals) + "}";
}

// Splits the type into button bits, icon bits and the rest, and prints them in that order.
// MB_YESNO|MB_ICONQUESTION prints "MB_YESNO|MB_ICONQUESTION", and any set bit above the low eight
// is added as one hex number.
std::string FormatArgument(MessageBoxType box) {
    std::string text = NameOrNumber(box.type & kMessageBoxButtonBits, kMessageBoxButtons);
    UINT icon = box.type & kMessageBoxIconBits;
    // When no icon bits are set, nothing is added, since no icon is named for zero.
    if (icon != 0) {
        text += "|" + NameOrNumber(icon, kMessageBoxIcons);
    }
    UINT rest = box.type & ~(kMessageBoxButtonBits | kMessageBoxIconBits);
    if (rest != 0) {
        text += "|" + Hex(rest, 1);
    }
    return text;
}

std::string FormatArgument(VirtualKey key) {
    // The keys of letters and digits have no names: their codes are the characters' own.
    if ((key.code >= 'A' && key.code <= 'Z') || (key.code >= '0' && key.code <= '9')) {
        return std::string("'") + static_cast<char>(key.code) + "'";
    }
    return NameOrNumber(key.code, kVirtualKeys);
}

// For WM_CHAR, printable ASCII from 0x20 up to 0x7E is printed quoted, so 0x61 prints "'a'" and a
// carriage return prints "13". Key messages go through FormatArgument(VirtualKey), so the letter A
// prints as "'A'" and a named key prints as its VK_ name.
std::string FormatArgument(MessageParameter parameter) {
    switch (parameter.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        return FormatArgument(VirtualKey{static_cast<int>(parameter.wParam)});
    case WM_CHAR:
        if (parameter.wParam >= 0x20 && parameter.wParam < 0x7F) {
            return std::string("'") + static_cast<char>(parameter.wParam) + "'";
        }
        break;
    default:
        break;
    }
    return std::to_string(parameter.wParam);
}

} // namespace standin::detail
