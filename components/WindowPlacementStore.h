// CWindowPlacementStore: saves one window's placement in the application's
// registry profile and restores it; the window's first placement, centred on
// the screen, is kept as the default to fall back on.
#pragma once

#include <windows.h>

class CWindowPlacementStore {
public:
    CWindowPlacementStore();

    // TRUE when the placement was read and both profile values were written.
    BOOL Save(HWND hWnd, LPCTSTR entry, LPCTSTR section);
    // TRUE when a stored placement was applied; FALSE (the window untouched)
    // when none was stored, or it was damaged, or the first capture failed.
    BOOL Restore(HWND hWnd, LPCTSTR entry, LPCTSTR section);
    // Applies the default placement; the result of SetWindowPlacement.
    BOOL Apply(HWND hWnd);
    void FixShowCmd(UINT* pShowCmd, UINT flags) const;
    void CenterOnScreen(WINDOWPLACEMENT* pwp) const;

    const WINDOWPLACEMENT& GetSaved() const { return m_wpSaved; }
    const WINDOWPLACEMENT& GetDefault() const { return m_wpDefault; }
    int GetShowOverride() const { return m_nShowOverride; }

private:
    int m_nShowOverride = 0;  // read from the profile, written back unchanged
    WINDOWPLACEMENT m_wpSaved;
    WINDOWPLACEMENT m_wpDefault;
    BOOL m_bFirstUse = TRUE;
};
