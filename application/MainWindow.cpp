// The main window's class, creation, sizing, procedure and destruction. Every failed Win32 call
// is reported once, here, in an error box that ends with the system's text for the error.
#include "application/MainWindow.h"

HWND mainWindow = nullptr;

namespace {

constexpr char kClassName[] = "Vostrel's Main Window Class";
constexpr char kTitle[] = "Vostrel's ORN5518 Game";
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr WORD kLargeIconResource = 107;
constexpr WORD kSmallIconResource = 108;
constexpr WPARAM kEscapeCharacter = 27;

constexpr char kRegisterFailed[] = "Windows failed to register the main window's class: ";
constexpr char kRegisterFailedCaption[] = "No Main Window Class";
constexpr char kCreateFailed[] = "Windows failed to create the main window: ";
constexpr char kCreateFailedCaption[] = "No Main Window";
constexpr char kGetWindowRectFailed[] = "Windows failed to get the coordinates of the main window: ";
constexpr char kGetClientRectFailed[] = "Windows failed to get the dimensions of the main window's client area: ";
constexpr char kMoveFailed[] = "Windows failed to resize the main window: ";
constexpr char kCleanUpFailed[] = "Windows failed to destroy the main window after an error in creation: ";
constexpr char kDestroyFailed[] = "Windows failed to destroy the main window: ";
constexpr char kDestroyFailedCaption[] = "Couldn't Destroy Main Window";
constexpr char kUnregisterFailed[] = "Windows failed to unregister the main window's class: ";
constexpr char kUnregisterFailedCaption[] = "Couldn't Unregister Main Window Class";
constexpr char kUnknownError[] = "Unknown Windows Error";
constexpr char kQuitQuestion[] = "Are you sure you want to quit?";
constexpr char kQuitCaption[] = "Exit Program?";

// Must run right after the failed call, before anything else can change the last error.
void ReportWindowsFailure(const char* prefix, const char* caption) {
    std::string text = prefix + GetLastWindowsErrorText();
    MessageBoxA(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

// Sizes the window so that its client area is exactly 800 x 600 whatever the frame's metrics,
// keeping the place the system chose. Reports its own failure.
bool SizeClientArea(HWND window) {
    RECT outer = {};
    if (!GetWindowRect(window, &outer)) {
        ReportWindowsFailure(kGetWindowRectFailed, nullptr);
        return false;
    }
    RECT client = {};
    if (!GetClientRect(window, &client)) {
        ReportWindowsFailure(kGetClientRectFailed, nullptr);
        return false;
    }
    int width = outer.right - client.right - outer.left + kClientWidth;
    int height = outer.bottom - client.bottom - outer.top + kClientHeight;
    if (!MoveWindow(window, outer.left, outer.top, width, height, TRUE)) {
        ReportWindowsFailure(kMoveFailed, nullptr);
        return false;
    }
    return true;
}

} // namespace

ATOM RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWindowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kLargeIconResource));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BACKGROUND + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(kSmallIconResource));
    ATOM atom = RegisterClassExA(&windowClass);
    if (atom == 0) {
        ReportWindowsFailure(kRegisterFailed, kRegisterFailedCaption);
    }
    return atom;
}

HWND CreateMainWindow(HINSTANCE instance, int showCommand) {
    // Created hidden: it is shown only once its client area has its final size.
    HWND window = CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, kClassName, kTitle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr) {
        ReportWindowsFailure(kCreateFailed, kCreateFailedCaption);
        return nullptr;
    }
    if (!SizeClientArea(window)) {
        // The destruction posts a quit message that nobody reads: the main loop never starts.
        if (!DestroyWindow(window)) {
            ReportWindowsFailure(kCleanUpFailed, nullptr);
        }
        return nullptr;
    }
    ShowWindow(window, showCommand);
    return window;
}

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        mainWindow = nullptr;
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_CHAR && wParam == kEscapeCharacter) {
        // The box's own modal loop keeps dispatching this window's messages while it is open.
        if (MessageBoxA(mainWindow, kQuitQuestion, kQuitCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            PostQuitMessage(1);
            return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool DestroyMainWindow() {
    if (mainWindow == nullptr) {
        return true;
    }
    if (!DestroyWindow(mainWindow)) {
        ReportWindowsFailure(kDestroyFailed, kDestroyFailedCaption);
        return false;
    }
    mainWindow = nullptr;
    return true;
}

bool UnregisterMainWindowClass(HINSTANCE instance) {
    if (!UnregisterClassA(kClassName, instance)) {
        ReportWindowsFailure(kUnregisterFailed, kUnregisterFailedCaption);
        return false;
    }
    return true;
}

std::string GetWindowsErrorText(DWORD errorCode) {
    LPSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system writes the address of its buffer into ours.
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
                       nullptr, errorCode, 0, reinterpret_cast<LPSTR>(&buffer), 1, nullptr);
    std::string text = length != 0 && buffer != nullptr ? std::string(buffer) : std::string(kUnknownError);
    LocalFree(buffer);
    return text;
}

std::string GetLastWindowsErrorText() { return GetWindowsErrorText(GetLastError()); }
