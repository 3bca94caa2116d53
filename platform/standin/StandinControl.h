// The stand-in's control surface, for tests and benchmarks only: the log of every platform call
// in order, failure injection, scripted answers (message boxes, keys, the performance counter)
// and read-back of what the game left on the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../Platform.h"

namespace standin {

// Back to a fresh process: no windows, classes, messages, objects, failures, scripts or log.
void Reset();

// Every platform call is logged as "Name(argument, ...)". Objects appear by name
// ("Device#1", "VertexBuffer#3", "hwnd#1", null as "null"), texts in quotes, the platform's enums
// and flags by their names ("D3DFMT_INDEX32", "D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER"), colours in hex
// ("0xFF000000"); a value without a name as its number.
const std::vector<std::string>& Calls();
std::vector<std::string> CallsStartingWith(std::string_view prefix);
std::size_t CountCalls(std::string_view prefix);
void ClearCalls();
void SetRecording(bool enabled);

// The next calls of `function` (its name as logged, before the parenthesis) fail: after `skip`
// successful ones, `times` in a row fail. Failing Win32 calls set `lastError`.
void FailCall(std::string_view function, int times = 1, int skip = 0, DWORD lastError = 5);
// Runs `action` right after every call of `function` returns.
void OnCall(std::string_view function, std::function<void()> action);

// Win32
void SetErrorText(DWORD code, std::string text);        // what FormatMessageA gives for the code
void ScriptMessageBoxAnswers(std::vector<int> answers); // then IDOK / IDNO by type
void SetKeyState(int virtualKey, SHORT state);
void SetPerformanceFrequency(LONGLONG ticksPerSecond); // 0: the frequency cannot be read
void SetPerformanceCounter(LONGLONG count);
void AdvancePerformanceCounter(LONGLONG ticks);
void SetWindowFrame(RECT frame); // border widths: left, top (with caption), right, bottom
void PostMessageToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
std::string NameOf(const void* object);
RECT WindowRectOf(HWND window);
RECT ClientRectOf(HWND window);
bool IsWindowVisible(HWND window);
bool WindowExists(HWND window);
bool ClassRegistered(std::string_view className);

// Direct3D 9 and D3DX 9
// Whether a read past the bytes the game handed to D3DX or the device stops the test: exact under
// AddressSanitizer; reads inside D3DX's own copy of a constant table are always checked.
bool KnowsBoundsOfGivenBytes();
std::size_t LiveObjectCount();
std::vector<std::byte> ContentsOf(IDirect3DVertexBuffer9* buffer);
std::vector<std::byte> ContentsOf(IDirect3DIndexBuffer9* buffer);
DWORD RenderStateOf(IDirect3DDevice9* device, D3DRENDERSTATETYPE state);
IDirect3DVertexDeclaration9* CurrentDeclarationOf(IDirect3DDevice9* device);
void SetReportedBehaviorFlags(DWORD flags); // what GetCreationParameters reports from now on
// The shader registers a constant table has written: register index -> four floats.
std::vector<float> VertexConstant(IDirect3DDevice9* device, UINT reg);
std::vector<float> PixelConstant(IDirect3DDevice9* device, UINT reg);

} // namespace standin
