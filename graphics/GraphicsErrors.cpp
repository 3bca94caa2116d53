// Graphics failures go to the debugger first, then to the player in a box without a caption of
// its own; nothing else records them.
#include "graphics/GraphicsErrors.h"

#include "platform/Platform.h"

void ReportGraphicsError(const char* text) {
    OutputDebugStringA(text);
    MessageBoxA(nullptr, text, nullptr, MB_OK);
}
