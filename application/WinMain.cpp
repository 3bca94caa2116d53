// The process entry: register the class, create the window, run the game, return the quit code.
#include "application/MainLoop.h"
#include "application/MainWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (RegisterMainWindowClass(instance) == 0) {
        return kFailedStartUpExitCode;
    }
    mainWindow = CreateMainWindow(instance, showCommand);
    if (mainWindow == nullptr) {
        UnregisterMainWindowClass(instance);
        return kFailedStartUpExitCode;
    }
    return RunApplication(instance);
}
