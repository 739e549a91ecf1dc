// Shared by the window layer's tests: the application object and a message pump.
#pragma once

#include <functional>

#include "Framework.h"

class CTestApp : public CWinApp {
public:
    int m_nExceptions = 0;
    UINT m_nExceptionMessage = 0;

    LRESULT ProcessWndProcException(std::exception_ptr, const MSG* pMsg) override
    {
        ++m_nExceptions;
        m_nExceptionMessage = pMsg->message;
        return 42;
    }
};

CTestApp& TestApp();

// Handles this thread's messages until pred() holds; false after timeoutMs.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000);

// A registered top-level window class with the default window procedure.
LPCTSTR TestWindowClass();
