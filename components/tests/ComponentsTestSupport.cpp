/*
 * Gives the window tests one application object, a throwaway profile key, simulated input and
 * screen reads. The two scoped classes change state in their constructors and undo it in their
 * destructors, so a test keeps them alive for as long as it needs the effect. The input helpers
 * act at once and return after the message has been handled.
 */
#include "ComponentsTestSupport.h"

#include <cstdlib>
#include <vector>

namespace {
CComponentsTestApp theApp;
}

CComponentsTestApp& TestApp()
{
    return theApp;
}

ScopedProfile::ScopedProfile(const wchar_t* tag)
{
    wchar_t id[64];
    // The two numbers, the separators and the terminator take up to 23 of the 64 characters, which
    // leaves 41 for the tag.
    wsprintfW(id, L"%s %lu-%lu", tag, ::GetCurrentProcessId(), ::GetTickCount());
    m_company = std::wstring(L"Quillary Tests\\Components ") + id;
    TestApp().SetRegistryKey(m_company.c_str());
}

ScopedProfile::~ScopedProfile()
{
    const std::wstring root = L"Software\\" + m_company;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, root.c_str());
}

std::wstring ScopedProfile::SectionPath(const wchar_t* section) const
{
    return L"Software\\" + m_company + L"\\" + TestApp().m_pszAppName + L"\\" + section;
}

ScopedKeys::ScopedKeys(std::initializer_list<int> keys)
{
    ::GetKeyboardState(m_saved);
    BYTE state[256];
    // Only the copy is changed; m_saved stays as read for the destructor to put back.
    memcpy(state, m_saved, sizeof state);
    // The high bit means down, and OR leaves the toggle bit alone. Keys index the array, so they
    // must be 0 to 255.
    for (int k : keys) state[k] |= 0x80;
    ::SetKeyboardState(state);
}

ScopedKeys::~ScopedKeys()
{
    ::SetKeyboardState(m_saved);
}

BOOL PressKey(HWND hWndTarget, HWND hWndStop, UINT vk)
{
    MSG msg = {};
    msg.hwnd = hWndTarget;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = 1;
    // A message taken here must not be dispatched as well, or the key would act twice.
    if (CWnd::WalkPreTranslateTree(hWndStop, &msg)) return TRUE;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return FALSE;
}

void SendHeaderClick(HWND hWndParent, HWND hWndList, int nListId, int column)
{
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = hWndList;
    nm.hdr.idFrom = static_cast<UINT_PTR>(nListId);
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    ::SendMessageW(hWndParent, WM_NOTIFY, static_cast<WPARAM>(nListId), reinterpret_cast<LPARAM>(&nm));
}

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = ::GetDC(NULL);
    const COLORREF c = ::GetPixel(screen, x, y);
    ::ReleaseDC(NULL, screen);
    return c;
}

int CountScreenPixels(const RECT& rc, COLORREF color, int tolerance)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return 0;
    HDC screen = ::GetDC(NULL);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows have no padding, so the w * h pixels can be read as one flat
    // array.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    int n = 0;
    const DWORD* px = static_cast<const DWORD*>(bits);
    for (int i = 0; i < w * h; ++i) {
        // The bitmap stores red in the high byte and COLORREF in the low one, so the channels are
        // compared separately. With tolerance 5, a channel of 250 matches 255 but 249 does not.
        const int r = (px[i] >> 16) & 255, g = (px[i] >> 8) & 255, b = px[i] & 255;
        if (std::abs(r - GetRValue(color)) <= tolerance && std::abs(g - GetGValue(color)) <= tolerance &&
            std::abs(b - GetBValue(color)) <= tolerance)
            ++n;
    }
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(NULL, screen);
    return n;
}
