/*
 * Does the arithmetic and checks for saving and restoring a window's placement, on plain values
 * and without touching a window.
 */
#include "PlacementLogic.h"

#include <cstring>
#include <initializer_list>

void CenterRectOnScreen(RECT& rc, int cx, int cy)
{
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    // Both sums have the same parity, so for a rectangle that fits the screen they round alike: cx
    // 800 and w 101 give 349 and 450.
    rc.left = (cx - w) / 2;
    rc.right = (cx + w) / 2;
    rc.top = (cy - h) / 2;
    rc.bottom = (cy + h) / 2;
}

UINT FixShowCmd(int showOverride, UINT showCmd, UINT flags)
{
    switch (showOverride) {
    case 1: return showCmd;
    case 2: return SW_SHOWNORMAL;
    case 3: return SW_SHOWMAXIMIZED;
    case 4: return SW_SHOWMINIMIZED;
    default:
        if (showCmd != SW_SHOWMINIMIZED) return showCmd;
        return (flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    }
}

bool IsUsableNormalRect(const RECT& rc)
{
    // Both limits are allowed: 32767 passes and 32768 fails.
    for (LONG v : {rc.left, rc.top, rc.right, rc.bottom})
        if (v < -kMaxPlacementCoordinate || v > kMaxPlacementCoordinate) return false;
    return rc.right > rc.left && rc.bottom > rc.top;
}

bool ParseStoredPlacement(const void* data, UINT size, WINDOWPLACEMENT* out)
{
    WINDOWPLACEMENT wp;
    if (!data || size != sizeof wp) return false;
    // Copied after the size check, as the stored bytes need not be aligned for the structure.
    std::memcpy(&wp, data, sizeof wp);
    if (wp.length != sizeof wp) return false;
    if (wp.showCmd != SW_SHOWNORMAL && wp.showCmd != SW_SHOWMINIMIZED && wp.showCmd != SW_SHOWMAXIMIZED)
        return false;
    const UINT known = WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED | WPF_ASYNCWINDOWPLACEMENT;
    // A single bit outside the known ones rejects the whole placement.
    if (wp.flags & ~known) return false;
    if (!IsUsableNormalRect(wp.rcNormalPosition)) return false;
    *out = wp;
    return true;
}
