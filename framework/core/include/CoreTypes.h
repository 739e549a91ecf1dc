// Basic platform types shared by the framework's core headers.
#pragma once

// Every header that renames names used by the core (LoadString, GetFileTitle)
// is included here, so that the core and its users see the same names.
#include <windows.h>
#include <commdlg.h>
#include <ole2.h>
#include <tchar.h>

// Opaque iterator of the framework's collections (CMap).
struct __POSITION {};
typedef __POSITION* POSITION;
#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION ((POSITION)-1L)
#endif
