/*
 * Starts a copy of Mendrake.exe as a separate process and works its dialog through window
 * messages. The constructor finds the visible dialog of that process and then sets up memory
 * inside it; the log methods need both. The system carries plain text messages across processes
 * but not RichEdit's structures, so those go through m_remote. LogLines takes the text from
 * LogText and asks RangeColor for each line's colour, which changes the selection in the log.
 */
#include "MendrakeDriver.h"

#include <richedit.h>

#include <stdexcept>

#include "TestSupport.h"
#include "resource.h"

using testing_support::DistPath;
using testing_support::Narrow;

namespace {

struct FindData {
    DWORD dwProcessId;
    HWND hDlg;
};

// Stops the enumeration at the first visible dialog of the wanted process. Comparing the process
// id keeps two copies running side by side apart.
BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    FindData* pData = reinterpret_cast<FindData*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    // A longer class name is cut to 15 characters, which cannot equal the 6 characters of the
    // dialog class.
    wchar_t szClass[16];
    if (dwProcessId == pData->dwProcessId && ::GetClassNameW(hWnd, szClass, 16) &&
        lstrcmpW(szClass, L"#32770") == 0 && ::IsWindowVisible(hWnd)) {
        pData->hDlg = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

MendrakeDriver::MendrakeDriver(const std::wstring& folder, const std::wstring& exeName,
                               const std::vector<std::wstring>& extraEnvironment)
{
    const std::wstring exe = folder + exeName;
    if (!::CopyFileW(DistPath(L"Mendrake.exe").c_str(), exe.c_str(), FALSE))
        throw std::runtime_error("cannot copy Mendrake.exe to " + Narrow(folder));
    m_pi = testing_support::StartProcess(exe, L"", extraEnvironment);
    ::WaitForInputIdle(m_pi.hProcess, 20000);
    FindData data{m_pi.dwProcessId, NULL};
    testing_support::WaitUntil([&] {
        ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&data));
        return data.hDlg != NULL;
    });
    m_hDlg = data.hDlg;
    if (m_hDlg == NULL)
        throw std::runtime_error("Mendrake's dialog did not appear");
    m_remote = std::make_unique<testing_support::RemoteMemory>(m_pi.hProcess, 4096);
}

MendrakeDriver::~MendrakeDriver()
{
    // A program that has already ended is left alone. A running one is asked to close and is
    // terminated only if it is still there after 10 seconds.
    if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) {
        ::PostMessageW(m_hDlg, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(m_pi.hProcess, 10000) == WAIT_TIMEOUT)
            ::TerminateProcess(m_pi.hProcess, 99);
    }
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
}

HWND MendrakeDriver::FocusWindow() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // GetFocus would see only the calling thread's focus, so the other process's thread is asked
    // by its id.
    return ::GetGUIThreadInfo(m_pi.dwThreadId, &info) ? info.hwndFocus : NULL;
}

std::wstring MendrakeDriver::LogText() const
{
    HWND hLog = Control(IDC_REPAIR_LOG);
    DWORD_PTR nLength = 0;
    ::SendMessageTimeoutW(hLog, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &nLength);
    // The extra character takes the terminating null that WM_GETTEXT writes; the resize to nRead
    // drops it again.
    std::wstring text(nLength + 1, L'\0');
    DWORD_PTR nRead = 0;
    ::SendMessageTimeoutW(hLog, WM_GETTEXT, nLength + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, 10000,
                          &nRead);
    text.resize(nRead);
    return text;
}

void MendrakeDriver::SelectInLog(long nFirst, long nLast)
{
    CHARRANGE cr{nFirst, nLast};
    m_remote->Send(Control(IDC_REPAIR_LOG), EM_EXSETSEL, 0, &cr, sizeof(cr));
}

// Selects the range first, because the format is read from the selection. RichEdit clears
// CFM_COLOR in the returned mask when the selection holds more than one colour.
COLORREF MendrakeDriver::RangeColor(long nFirst, long nLast) const
{
    CHARRANGE cr{nFirst, nLast};
    m_remote->Send(Control(IDC_REPAIR_LOG), EM_EXSETSEL, 0, &cr, sizeof(cr));
    CHARFORMATW cf{};
    cf.cbSize = sizeof(cf);
    m_remote->SendRecord(Control(IDC_REPAIR_LOG), EM_GETCHARFORMAT, SCF_SELECTION, cf);
    // One colour over the whole range, and not the automatic one.
    if (!(cf.dwMask & CFM_COLOR) || (cf.dwEffects & CFE_AUTOCOLOR))
        return CLR_INVALID;
    return cf.crTextColor;
}

std::vector<MendrakeDriver::Line> MendrakeDriver::LogLines() const
{
    const std::wstring text = LogText();
    std::vector<Line> lines;
    size_t start = 0;
    for (;;) {
        // For "ab", a break, a break, "cd" the breaks are found at 2 and 4, giving "ab", an empty
        // line and "cd". A break at the very end adds no further line.
        const size_t end = text.find(L"\r\n", start);
        Line line;
        line.text = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // Offsets in the text serve as positions in the control, which holds only while the
        // control counts a line break as two characters.
        if (!line.text.empty())
            line.color = RangeColor(static_cast<long>(start), static_cast<long>(start + line.text.size()));
        if (end == std::wstring::npos) {
            if (!line.text.empty())
                lines.push_back(line);
            break;
        }
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

void MendrakeDriver::PressRepair()
{
    DWORD_PTR result = 0;
    // The click handler runs inside this send, so the call returns when OnRepair does, or fails
    // after 120 seconds.
    if (!::SendMessageTimeoutW(Control(IDC_REPAIR), BM_CLICK, 0, 0, SMTO_NORMAL, 120000, &result))
        throw std::runtime_error("Repair did not come back");
}

void MendrakeDriver::PostPressRepair()
{
    ::PostMessageW(Control(IDC_REPAIR), BM_CLICK, 0, 0);
}

bool MendrakeDriver::Answers(DWORD nMilliseconds) const
{
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG gives up early on a window that the system already regards as hung.
    return ::SendMessageTimeoutW(m_hDlg, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, nMilliseconds,
                                 &result) != 0;
}

DWORD MendrakeDriver::WaitForExit(DWORD nMilliseconds)
{
    ::WaitForSingleObject(m_pi.hProcess, nMilliseconds);
    // This is also the code that the system reports for a running process, so a wait that timed
    // out returns it.
    DWORD dwCode = STILL_ACTIVE;
    ::GetExitCodeProcess(m_pi.hProcess, &dwCode);
    return dwCode;
}
