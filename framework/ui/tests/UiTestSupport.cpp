/*
 * Holds the one application object the tests share, and registers the test window class on the
 * first request so that later calls only hand back its name.
 */
#include "UiTestSupport.h"

namespace {
CTestApp theApp;
}

CTestApp& TestApp()
{
    return theApp;
}

LPCTSTR TestWindowClass()
{
    static const LPCTSTR name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = ::GetModuleHandle(NULL);
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = TEXT("QuillaryFrameworkTestWnd");
        ::RegisterClass(&wc);
        return wc.lpszClassName;
    }();
    return name;
}
