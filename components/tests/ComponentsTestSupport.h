// Shared by the components' window tests: the application object, a registry
// profile of the test run's own, key states, screen reads.
#pragma once

#include <functional>
#include <string>

#include "Framework.h"
#include "MessagePump.h"

class CComponentsTestApp : public CWinApp {
public:
    int m_nExceptions = 0;
    LRESULT ProcessWndProcException(std::exception_ptr, const MSG*) override
    {
        ++m_nExceptions;
        return 0;
    }
};

CComponentsTestApp& TestApp();

using testing_support::PumpUntil;
using testing_support::PumpWaiting;

// Points the application's profile at a company key of this test alone and
// removes it again when the object goes.
class ScopedProfile {
public:
    explicit ScopedProfile(const wchar_t* tag);
    ~ScopedProfile();
    // HKEY_CURRENT_USER path of a profile section.
    std::wstring SectionPath(const wchar_t* section) const;

private:
    std::wstring m_company;
};

// Holds the given keys down for this thread's GetKeyState while it lives.
class ScopedKeys {
public:
    ScopedKeys(std::initializer_list<int> keys);
    ~ScopedKeys();

private:
    BYTE m_saved[256];
};

// A key press as the framework's loop offers it: to the focus window's
// objects and then their parents', up to hWndStop.
BOOL PressKey(HWND hWndTarget, HWND hWndStop, UINT vk);

// A click on a list's column header as the list's parent hears of it.
void SendHeaderClick(HWND hWndParent, HWND hWndList, int nListId, int column);

// The colour of a screen pixel as the display shows it.
COLORREF ScreenPixel(int x, int y);
// Counts the pixels of a screen rectangle that are within `tolerance` of a colour.
int CountScreenPixels(const RECT& screenRect, COLORREF color, int tolerance = 0);
