// When the encoder next reports its progress: more than a period after the last
// report, by the tick count, across its wrap after 49.7 days.
#pragma once

#include <windows.h>

class CProgressTimer {
public:
    typedef DWORD (*TickSource)();

    explicit CProgressTimer(DWORD dwPeriodMs, TickSource pfnNow = GetTickCount)
        : m_pfnNow(pfnNow), m_dwPeriodMs(dwPeriodMs), m_dwLast(pfnNow())
    {
    }

    // TRUE, and the period starts again, when more than one has passed.
    BOOL Due()
    {
        const DWORD dwNow = m_pfnNow();
        if (DWORD(dwNow - m_dwLast) <= m_dwPeriodMs) return FALSE;  // unsigned: right across the wrap
        m_dwLast = dwNow;
        return TRUE;
    }

private:
    TickSource m_pfnNow;
    DWORD m_dwPeriodMs;
    DWORD m_dwLast;
};
