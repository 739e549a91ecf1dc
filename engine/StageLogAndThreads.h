// What the stages share: log lines to the progress dialog, failing the file,
// and starting a stage thread.
#pragma once

#include "FrameworkCore.h"

#include <atomic>

class CWinThread;

// Posts one line to the run's log window (the progress dialog); kind LOG_INFO or LOG_ERROR.
void PostConvertLog(LPARAM nKind, const CString& strLine);

template <typename... Args>
void PostConvertLogF(LPARAM nKind, LPCWSTR pszFormat, const Args&... args)
{
    CString strLine;
    strLine.Format(pszFormat, args...);
    PostConvertLog(nKind, strLine);
}

// Fails the file being converted: posts the line (LOG_ERROR), marks the task
// failed, so that its MP3 is not kept, and then stops the run.
void FailFile(const CString& strLine);

template <typename... Args>
void FailFileF(LPCWSTR pszFormat, const Args&... args)
{
    CString strLine;
    strLine.Format(pszFormat, args...);
    FailFile(strLine);
}

// The system's text for a Win32 error code, without its line break.
CString SystemErrorText(DWORD dwError);

// Starts a stage thread with normal priority and the default stack, created
// suspended, publishes it in slot and then resumes it. The thread object
// outlives the thread (the batch run state deletes it). FALSE when the thread
// cannot be started.
BOOL StartStageThread(UINT (*pfnThreadProc)(LPVOID), LPVOID pParam, std::atomic<CWinThread*>& slot);

// How often the batch worker's wait for a stage thread has run past its bound
// and gone on waiting (tests read it).
extern std::atomic<unsigned> g_nStageWaitTimeouts;
