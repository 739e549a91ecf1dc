/*
 * Carries a window's placement between the window and the application profile. Save reads the
 * window and writes the profile; Restore goes the other way, parsing the stored bytes before they
 * reach the window. The first Restore also captures the centred default and the show override, so
 * it has to run before Apply or a Save that should keep the override.
 */
#include "WindowPlacementStore.h"

#include "Framework.h"

#include <memory>

#include "PlacementLogic.h"

CWindowPlacementStore::CWindowPlacementStore()
{
    ZeroMemory(&m_wpSaved, sizeof m_wpSaved);
    ZeroMemory(&m_wpDefault, sizeof m_wpDefault);
}

BOOL CWindowPlacementStore::Save(HWND hWnd, LPCTSTR entry, LPCTSTR section)
{
    // GetWindowPlacement requires the length to be filled in beforehand.
    m_wpSaved.length = sizeof m_wpSaved;
    if (!::GetWindowPlacement(hWnd, &m_wpSaved)) return FALSE;
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    if (!app->WriteProfileBinary(section, entry, reinterpret_cast<LPBYTE>(&m_wpSaved), sizeof m_wpSaved))
        return FALSE;
    return app->WriteProfileInt(section, L"", m_nShowOverride) ? TRUE : FALSE;
}

BOOL CWindowPlacementStore::Restore(HWND hWnd, LPCTSTR entry, LPCTSTR section)
{
    CWinApp* app = AfxGetApp();
    if (m_bFirstUse) {
        m_bFirstUse = FALSE;  // a failed capture is not tried again
        m_wpDefault.length = sizeof m_wpDefault;
        if (!::GetWindowPlacement(hWnd, &m_wpDefault)) return FALSE;
        CenterOnScreen(&m_wpDefault);
        m_nShowOverride = app ? static_cast<int>(app->GetProfileInt(section, L"", 0)) : 0;
    }
    LPBYTE data = NULL;
    UINT size = 0;
    const BOOL found = app && app->GetProfileBinary(section, entry, &data, &size);
    // GetProfileBinary hands over a buffer allocated with new[], hence the array form.
    std::unique_ptr<BYTE[]> owned(data);  // freed on every path
    WINDOWPLACEMENT stored;
    if (!found || !ParseStoredPlacement(data, size, &stored)) {
        // GetSaved then returns the default, not an earlier placement.
        m_wpSaved = m_wpDefault;
        return FALSE;
    }
    m_wpSaved = stored;
    // Adjusted in m_wpSaved itself, so GetSaved reports what was passed to the window.
    FixShowCmd(&m_wpSaved.showCmd, m_wpSaved.flags);
    ::SetWindowPlacement(hWnd, &m_wpSaved);
    return TRUE;
}

BOOL CWindowPlacementStore::Apply(HWND hWnd)
{
    return ::SetWindowPlacement(hWnd, &m_wpDefault);
}

void CWindowPlacementStore::FixShowCmd(UINT* pShowCmd, UINT flags) const
{
    *pShowCmd = ::FixShowCmd(m_nShowOverride, *pShowCmd, flags);
}

void CWindowPlacementStore::CenterOnScreen(WINDOWPLACEMENT* pwp) const
{
    CenterRectOnScreen(pwp->rcNormalPosition, ::GetSystemMetrics(SM_CXSCREEN),
                       ::GetSystemMetrics(SM_CYSCREEN));
}
