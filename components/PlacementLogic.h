// The parts of the window placement store that need no window: centring a
// placement on the screen, the show-state override, and the check of a stored
// placement before it is used.
#pragma once

#include <windows.h>

static_assert(sizeof(WINDOWPLACEMENT) == 44, "the stored placement is 44 bytes");

// Centres rc on a screen of cx x cy, keeping its size.
void CenterRectOnScreen(RECT& rc, int cx, int cy);

// The show command to restore with, by the override value kept in the profile:
// 1 the stored one, 2 normal, 3 maximized, 4 minimized; any other value the
// stored one, except that minimized comes back as the state it was minimized
// from (maximized when WPF_RESTORETOMAXIMIZED is set, else normal).
UINT FixShowCmd(int showOverride, UINT showCmd, UINT flags);

// Window messages carry positions and sizes as signed 16-bit words (WM_MOVE,
// WM_SIZE), so no window can be placed sensibly with a corner beyond this; any
// arrangement of screens lies well inside it.
constexpr LONG kMaxPlacementCoordinate = 32767;

// A normal rectangle a window can be shown in: not empty, not inverted, and
// every corner within kMaxPlacementCoordinate of the origin. Off-screen
// rectangles inside that range pass.
bool IsUsableNormalRect(const RECT& rc);

// A stored placement as the store may use it: exactly 44 bytes, a length field
// of 44, the show command of a normal, minimized or maximized window, no
// flags beyond the WPF_* bits and a usable normal rectangle. FALSE leaves *out
// untouched.
bool ParseStoredPlacement(const void* data, UINT size, WINDOWPLACEMENT* out);
