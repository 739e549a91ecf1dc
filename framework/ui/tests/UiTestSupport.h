// Shared by the window layer's tests: the application object and a test window class.
#pragma once

#include <functional>

#include "Framework.h"
#include "MessagePump.h"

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

using testing_support::PumpUntil;

// A registered top-level window class with the default window procedure.
LPCTSTR TestWindowClass();
