// Runs a copy of Mendrake.exe under test and drives it from outside, as a
// person would: finds its dialog, presses buttons, reads the log's text and
// colours (through memory of its process, which RichEdit messages need).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteMemory.h"

class MendrakeDriver {
public:
    // Copies Mendrake.exe from build/dist into folder (with a trailing
    // backslash) as exeName and starts it from there, with the variables of
    // extraEnvironment ("NAME=value") added to its environment.
    explicit MendrakeDriver(const std::wstring& folder, const std::wstring& exeName = L"Mendrake.exe",
                            const std::vector<std::wstring>& extraEnvironment = {});
    ~MendrakeDriver();
    MendrakeDriver(const MendrakeDriver&) = delete;
    MendrakeDriver& operator=(const MendrakeDriver&) = delete;

    HWND Dialog() const { return m_hDlg; }
    HWND Control(int nID) const { return ::GetDlgItem(m_hDlg, nID); }
    // The window with the keyboard focus in Mendrake's thread.
    HWND FocusWindow() const;

    struct Line {
        std::wstring text;
        COLORREF color = CLR_INVALID; // CLR_INVALID: empty line, or mixed colours
    };
    std::wstring LogText() const;
    std::vector<Line> LogLines() const; // split at each "\r\n"
    void SelectInLog(long nFirst, long nLast);

    // BM_CLICK on Repair; returns once the walk is over.
    void PressRepair();
    // The same without waiting.
    void PostPressRepair();
    // Whether the dialog answers a message within nMilliseconds.
    bool Answers(DWORD nMilliseconds) const;
    // Waits for the program to end; its exit code, or STILL_ACTIVE.
    DWORD WaitForExit(DWORD nMilliseconds);

private:
    COLORREF RangeColor(long nFirst, long nLast) const;

    PROCESS_INFORMATION m_pi{};
    HWND m_hDlg = NULL;
    std::unique_ptr<testing_support::RemoteMemory> m_remote; // for the log's message records
};
