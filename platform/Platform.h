// The one place the game includes the platform from: the real Win32, Direct3D 9 and D3DX 9 headers
// when building for Windows, and our hand-written stand-in of the same subset everywhere else.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>
#else
#include "standin/D3DX9.h"
#include "standin/Direct3D9.h"
#include "standin/Win32.h"
#endif
