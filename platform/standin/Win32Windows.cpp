// Stands in for user32: window classes, windows that run their procedures for the creation and
// destruction messages, the thread's message queue, scripted message boxes and key states.
#include <deque>
#include <map>
#include <string>

#include "CallRecorder.h"
#include "StandinControl.h"

using standin::detail::BackgroundBrushNames;
using standin::detail::BooleanNames;
using standin::detail::Call;
using standin::detail::ExtendedWindowStyleNames;
using standin::detail::Flags;
using standin::detail::MessageBoxType;
using standin::detail::MessageNames;
using standin::detail::MessageParameter;
using standin::detail::Named;
using standin::detail::PeekMessageFlagNames;
using standin::detail::ShowCommandNames;
using standin::detail::VirtualKey;
using standin::detail::WindowPositionNames;
using standin::detail::WindowStyleNames;

namespace {

// Last-error codes that the failure paths below store through SetLastErrorCode.
constexpr DWORD kErrorClassAlreadyExists = 1410;
constexpr DWORD kErrorCannotFindWindowClass = 1407;
constexpr DWORD kErrorClassDoesNotExist = 1411;
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr DWORD kErrorInvalidWindowHandle = 1400;

// Keeps a copy of the whole registration record; only lpfnWndProc is read back, when a window of
// the class is created.
struct WindowClass {
    WNDCLASSEXA record;
};

// The state kept for one live window: the class it was made from, its title, the procedure copied
// from the class, its outer rectangle in screen coordinates and whether ShowWindow has been called
// on it.
struct Window {
    std::string className;
    std::string title;
    WNDPROC procedure = nullptr;
    RECT outer = {};
    bool visible = false;
};

// Everything the functions in this file share, held in a single process-wide value so that
// ResetWin32 can replace it all in one assignment.
struct User32 {
    // The transparent std::less<> comparator lets find take a const char* or string_view directly,
    // without building a std::string first.
    std::map<std::string, WindowClass, std::less<>> classes;
    std::map<std::uintptr_t, Window> windows;
    // Each created window takes the next key, and keys are never reused until ResetWin32 starts
    // the count over from this value.
    std::uintptr_t nextWindow = 0x10010;
    std::deque<MSG> queue;
    // The quit request is a flag rather than a queued MSG, so several PostQuitMessage calls still
    // yield a single WM_QUIT, carrying the last exit code.
    bool quitPosted = false;
    int quitCode = 0;
    std::deque<int> messageBoxAnswers;
    std::map<int, SHORT> keys;
    // Border thicknesses on the left, top, right and bottom, taken off the outer rectangle to give
    // the client size.
    RECT frame = {3, 26, 3, 3};
};

// A function-local static, so the state is built on first use whichever function is called first.
User32& State() {
    static User32 user32;
    return user32;
}

Window* Find(HWND window) {
    auto found = State().windows.find(reinterpret_cast<std::uintptr_t>(window));
    return found == State().windows.end() ? nullptr : &found->second;
}

HWND Handle(std::uintptr_t key) { return reinterpret_cast<HWND>(key); }

// Returns 0, calling nothing, when the handle is unknown or its class had no procedure; during
// CreateWindowExA that 0 in answer to WM_NCCREATE fails the creation.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* target = Find(window);
    if (target == nullptr || target->procedure == nullptr) {
        return 0;
    }
    return target->procedure(window, message, wParam, lParam);
}

// What DestroyWindow does once it has decided to go ahead; DefWindowProcA's close handling too.
void Destroy(HWND window) {
    // Both messages go out while the window is still in the map, so its procedure can still query
    // the handle; the erase after them invalidates any Window pointer taken earlier.
    Send(window, WM_DESTROY, 0, 0);
    Send(window, WM_NCDESTROY, 0, 0);
    State().windows.erase(reinterpret_cast<std::uintptr_t>(window));
    standin::detail::ForgetName(window);
}

// A name made with MAKEINTRESOURCEA is a number below 0x10000, which the system may name itself.
std::string ResourceName(LPCSTR name, standin::detail::NameTable systemNames = {}) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    return value < 0x10000 ? standin::detail::NameOrNumber(static_cast<long long>(value), systemNames)
                           : std::string(name);
}

} // namespace

namespace standin {
namespace detail {
// Assigning a fresh User32 drops every class, window, queued message, scripted answer and key
// state, and restarts handle numbering.
void ResetWin32() { State() = User32{}; }
} // namespace detail

void ScriptMessageBoxAnswers(std::vector<int> answers) {
    // Replaces any answers that are still unused instead of appending to them.
    State().messageBoxAnswers.assign(answers.begin(), answers.end());
}

void SetKeyState(int virtualKey, SHORT state) { State().keys[virtualKey] = state; }

void SetWindowFrame(RECT frame) { State().frame = frame; }

void PostMessageToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Appends to the back, behind anything already waiting and ahead of the quit flag; the time
    // and point fields are left zero.
    State().queue.push_back(MSG{window, message, wParam, lParam, 0, {}});
}

RECT WindowRectOf(HWND window) {
    Window* found = Find(window);
    return found ? found->outer : RECT{};
}

// An outer rectangle of 640 by 480 with the default frame gives {0, 0, 634, 451}, since 640 - 3 -
// 3 = 634 and 480 - 26 - 3 = 451; an unknown handle gives an empty rectangle.
RECT ClientRectOf(HWND window) {
    Window* found = Find(window);
    if (found == nullptr) {
        return {};
    }
    const RECT& frame = State().frame;
    return RECT{0, 0, found->outer.right - found->outer.left - frame.left - frame.right,
                found->outer.bottom - found->outer.top - frame.top - frame.bottom};
}

bool IsWindowVisible(HWND window) {
    Window* found = Find(window);
    return found && found->visible;
}

bool WindowExists(HWND window) { return Find(window) != nullptr; }

bool ClassRegistered(std::string_view className) { return State().classes.find(className) != State().classes.end(); }

} // namespace standin

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    Call call("RegisterClassExA", windowClass->cbSize, windowClass->style,
              reinterpret_cast<const void*>(windowClass->lpfnWndProc), windowClass->cbClsExtra, windowClass->cbWndExtra,
              static_cast<const void*>(windowClass->hInstance), static_cast<const void*>(windowClass->hIcon),
              static_cast<const void*>(windowClass->hCursor),
              Named<BackgroundBrushNames>{
                  static_cast<long long>(reinterpret_cast<std::uintptr_t>(windowClass->hbrBackground))},
              windowClass->lpszMenuName, windowClass->lpszClassName, static_cast<const void*>(windowClass->hIconSm));
    // When the recorded call reports a failure, return before the class map is touched.
    if (call.FailsWithLastError()) {
        return 0;
    }
    // A duplicate name keeps the first record, leaves the map unchanged and reports that the class
    // already exists.
    auto [entry, inserted] = State().classes.try_emplace(windowClass->lpszClassName, WindowClass{*windowClass});
    if (!inserted) {
        standin::detail::SetLastErrorCode(kErrorClassAlreadyExists);
        return 0;
    }
    // Every successful registration returns this same atom.
    return 0xC001;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    Call call("UnregisterClassA", className, static_cast<const void*>(instance));
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    // The instance argument is only logged; a class is matched by its name alone.
    auto found = State().classes.find(className);
    if (found == State().classes.end()) {
        standin::detail::SetLastErrorCode(kErrorClassDoesNotExist);
        return FALSE;
    }
    // Unregistering fails while any live window was created from the class.
    for (const auto& [handle, window] : State().windows) {
        if (window.className == found->first) {
            standin::detail::SetLastErrorCode(kErrorClassHasWindows);
            return FALSE;
        }
    }
    State().classes.erase(found);
    return TRUE;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    Call call("LoadIconA", static_cast<const void*>(instance), ResourceName(name));
    // The handle is 0x20000 plus the name's pointer value, so loading the same name twice returns
    // the same handle; a resource numbered 5 gives 0x20005.
    auto icon = reinterpret_cast<HICON>(0x20000 + reinterpret_cast<std::uintptr_t>(name));
    standin::detail::RegisterName(icon, "icon" + ResourceName(name));
    return icon;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // System cursor names are used only in the log line; the registered handle name uses the plain
    // form.
    Call call("LoadCursorA", static_cast<const void*>(instance),
              ResourceName(name, standin::detail::SystemCursorNames::table));
    auto cursor = reinterpret_cast<HCURSOR>(0x30000 + reinterpret_cast<std::uintptr_t>(name));
    standin::detail::RegisterName(cursor, "cursor" + ResourceName(name));
    return cursor;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Call call("CreateWindowExA", Flags<ExtendedWindowStyleNames>{exStyle}, className, windowName,
              Flags<WindowStyleNames>{style}, Named<WindowPositionNames>{x}, Named<WindowPositionNames>{y},
              Named<WindowPositionNames>{width}, Named<WindowPositionNames>{height}, static_cast<const void*>(parent),
              static_cast<const void*>(menu), static_cast<const void*>(instance), static_cast<const void*>(param));
    if (call.FailsWithLastError()) {
        return nullptr;
    }
    auto windowClass = State().classes.find(className);
    if (windowClass == State().classes.end()) {
        standin::detail::SetLastErrorCode(kErrorCannotFindWindowClass);
        return nullptr;
    }
    Window window;
    window.className = className;
    // A null window name is stored as an empty title.
    window.title = windowName ? windowName : "";
    window.procedure = windowClass->second.record.lpfnWndProc;
    // Where the system puts a default-placed window, and how big it makes it.
    LONG left = x == CW_USEDEFAULT ? 100 : x;
    // y is read only when x is not CW_USEDEFAULT, and height only when width is not; x and width
    // both CW_USEDEFAULT give {100, 80, 740, 560}.
    LONG top = x == CW_USEDEFAULT ? 80 : y;
    LONG outerWidth = width == CW_USEDEFAULT ? 640 : width;
    LONG outerHeight = width == CW_USEDEFAULT ? 480 : height;
    window.outer = RECT{left, top, left + outerWidth, top + outerHeight};
    std::uintptr_t key = State().nextWindow++;
    // The window is in the map before any message goes out, so its procedure can already find it
    // while it handles WM_NCCREATE and WM_CREATE.
    State().windows.emplace(key, window);
    HWND handle = Handle(key);
    standin::detail::RegisterName(handle, standin::detail::NextName("hwnd"));
    // Short-circuiting means WM_CREATE is sent only when WM_NCCREATE returned nonzero; either
    // refusal destroys the half-made window and returns null.
    if (Send(handle, WM_NCCREATE, 0, 0) == 0 || Send(handle, WM_CREATE, 0, 0) == -1) {
        Destroy(handle);
        return nullptr;
    }
    return handle;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    Call call("GetWindowRect", static_cast<const void*>(window));
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    Window* found = Find(window);
    if (found == nullptr) {
        standin::detail::SetLastErrorCode(kErrorInvalidWindowHandle);
        return FALSE;
    }
    *rect = found->outer;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    Call call("GetClientRect", static_cast<const void*>(window));
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    // Checked here so that an unknown handle sets the last error, which ClientRectOf alone does
    // not.
    if (Find(window) == nullptr) {
        standin::detail::SetLastErrorCode(kErrorInvalidWindowHandle);
        return FALSE;
    }
    *rect = standin::ClientRectOf(window);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    Call call("MoveWindow", static_cast<const void*>(window), x, y, width, height, Named<BooleanNames>{repaint});
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    Window* found = Find(window);
    if (found == nullptr) {
        standin::detail::SetLastErrorCode(kErrorInvalidWindowHandle);
        return FALSE;
    }
    // The new rectangle is stored exactly as given; the repaint flag is only logged.
    found->outer = RECT{x, y, x + width, y + height};
    return TRUE;
}

BOOL ShowWindow(HWND window, int showCommand) {
    Call call("ShowWindow", static_cast<const void*>(window), Named<ShowCommandNames>{showCommand});
    Window* found = Find(window);
    if (found == nullptr) {
        return FALSE;
    }
    // The return value tells whether the window was visible before this call.
    BOOL wasVisible = found->visible;
    found->visible = true;
    return wasVisible;
}

BOOL DestroyWindow(HWND window) {
    Call call("DestroyWindow", static_cast<const void*>(window));
    if (call.FailsWithLastError()) {
        return FALSE;
    }
    if (Find(window) == nullptr) {
        standin::detail::SetLastErrorCode(kErrorInvalidWindowHandle);
        return FALSE;
    }
    Destroy(window);
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Call call("DefWindowProcA", static_cast<const void*>(window), Named<MessageNames>{message},
              MessageParameter{message, wParam}, lParam);
    switch (message) {
    case WM_NCCREATE:
        // Returning TRUE here lets a procedure that forwards WM_NCCREATE to this function have its
        // window created.
        return TRUE;
    case WM_CLOSE:
        // The lookup guards against a window that is already gone, which would otherwise be
        // destroyed twice.
        if (Find(window) != nullptr) {
            Destroy(window);
        }
        return 0;
    default:
        return 0;
    }
}

void PostQuitMessage(int exitCode) {
    Call call("PostQuitMessage", exitCode);
    State().quitPosted = true;
    State().quitCode = exitCode;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Call call("MessageBoxA", static_cast<const void*>(owner), text, caption, MessageBoxType{type});
    if (call.FailsWithLastError()) {
        return 0;
    }
    // A pending quit message ends the box's modal loop before it is answered; the quit stays
    // pending and the box returns IDOK whatever its buttons (as measured under Wine).
    if (State().quitPosted) {
        return IDOK;
    }
    // Scripted answers are used first in, first out, one for each box.
    auto& answers = State().messageBoxAnswers;
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no answers left, a box whose low four type bits select Yes and No answers IDNO, and any
    // other box answers IDOK.
    return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    Call call("PeekMessageA", static_cast<const void*>(window), filterMin, filterMax,
              Flags<PeekMessageFlagNames>{removeFlags});
    User32& user32 = State();
    // Queued messages come out in order; without PM_REMOVE the same message is returned again on
    // the next call.
    if (!user32.queue.empty()) {
        *message = user32.queue.front();
        if (removeFlags & PM_REMOVE) {
            user32.queue.pop_front();
        }
        return TRUE;
    }
    // The quit message is a flag of the queue, handed out once nothing else is waiting.
    if (user32.quitPosted) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(static_cast<UINT>(user32.quitCode)), 0, 0, {}};
        if (removeFlags & PM_REMOVE) {
            user32.quitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* message) {
    Call call("TranslateMessage", Named<MessageNames>{message->message},
              MessageParameter{message->message, message->wParam});
    // Only WM_KEYDOWN produces a character; every other message returns FALSE and queues nothing.
    if (message->message != WM_KEYDOWN) {
        return FALSE;
    }
    WPARAM key = message->wParam;
    WPARAM character = 0;
    if (key == VK_ESCAPE || key == VK_SPACE || key == 0x0D) {
        character = key;
    } else if (key >= 'A' && key <= 'Z') {
        // Letter keys give lower-case characters: the key 'Q' produces the character 'q'.
        character = key - 'A' + 'a';
    } else if (key >= '0' && key <= '9') {
        character = key;
    } else {
        return FALSE;
    }
    // The character message is the next one the thread reads.
    State().queue.push_front(MSG{message->hwnd, WM_CHAR, character, message->lParam, 0, {}});
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    Call call("DispatchMessageA", static_cast<const void*>(message->hwnd), Named<MessageNames>{message->message},
              MessageParameter{message->message, message->wParam});
    // The result is what the target's procedure returned, or 0 for a null or unknown handle.
    return Send(message->hwnd, message->message, message->wParam, message->lParam);
}

SHORT GetAsyncKeyState(int virtualKey) {
    Call call("GetAsyncKeyState", VirtualKey{virtualKey});
    auto found = State().keys.find(virtualKey);
    // A key that was never scripted reads as 0.
    return found == State().keys.end() ? 0 : found->second;
}
