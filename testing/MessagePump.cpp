#include "MessagePump.h"

namespace testing_support {

void PumpWaiting()
{
    // The wide calls serve ANSI windows too: the system converts for them.
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!pred()) {
        if (::GetTickCount() - start > timeoutMs) return false;
        PumpWaiting();
        // Wakes for any new message, sent ones included; the short bound
        // re-reads conditions that change without a message (other threads).
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

}  // namespace testing_support
