// The one main window: its class, creation with an exact 800 x 600 client area, its procedure
// (the Escape question, the quit message when it goes), its end, and Windows error texts.
#pragma once

#include <string>

#include "platform/Platform.h"

// The main window; null whenever there is none. The device renders into it.
extern HWND mainWindow;

ATOM RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance, int showCommand);
LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool DestroyMainWindow();
bool UnregisterMainWindowClass(HINSTANCE instance);

std::string GetWindowsErrorText(DWORD errorCode);
std::string GetLastWindowsErrorText();
