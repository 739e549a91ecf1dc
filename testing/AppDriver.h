// Runs a program under test (Quillary by default) and drives it from outside
// as a user would: finds its windows, gives commands, types keys through its
// message loop, answers its message boxes, reads what its windows show and
// takes screenshots. Made for tests run by wine-run-fresh, each in a new
// user's Wine prefix.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlReader.h"
#include "TestSupport.h"

namespace testing_support {

struct AppStart {
    std::wstring exe;        // empty: build/dist's Quillary.exe
    // Not empty: the program runs as a copy of this file name in a new
    // temporary folder, with the DLLs of build/dist beside it.
    std::wstring copyAs;
    std::wstring arguments;  // command line after the program's name
    std::vector<std::wstring> environment;  // "NAME=value", added to ours
};

struct MessageBoxInfo {
    HWND hwnd = NULL;
    std::wstring caption;
    std::wstring text;           // of the Static with id 0xFFFF
    std::vector<int> buttons;    // ids of its buttons, in window order
};

// Modifiers of PressKey.
enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// A folder's name as the shell shows it (in the folder browser's tree).
std::wstring FolderDisplayName(const std::wstring& path);

class AppDriver {
public:
    explicit AppDriver(const AppStart& start = {});
    ~AppDriver();  // Kill() when still running
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    const std::wstring& ExePath() const { return m_exe; }
    DWORD ProcessId() const { return m_pi.dwProcessId; }
    HANDLE Process() const { return m_pi.hProcess; }

    // The process's top-level window that holds the control IDC_FILE_LIST (a
    // message box with the same caption never does); throws on time-out.
    HWND WaitForMainWindow(DWORD nMilliseconds = kWaitTimeout);
    HWND MainWindow() const { return m_hMain; }  // after WaitForMainWindow
    // The exit code, or STILL_ACTIVE when the program is still running then.
    DWORD WaitForExit(DWORD nMilliseconds = kWaitTimeout);
    // Ends the program at once, if it still runs; whether it has ended.
    bool Kill();

    // The process's visible top-level windows, in Z order.
    std::vector<HWND> TopLevelWindows() const;
    // A visible top-level window of the process with this caption and class
    // "#32770"; throws on time-out.
    HWND WaitForDialog(const std::wstring& caption, DWORD nMilliseconds = kWaitTimeout) const;
    // A visible message box of the process; throws on time-out.
    MessageBoxInfo WaitForMessageBox(DWORD nMilliseconds = kWaitTimeout) const;
    // Presses the button nId (IDOK, IDYES...) of a message box.
    void Answer(const MessageBoxInfo& box, int nId) const { Click(box.hwnd, nId); }
    // Waits until no message box of the process is visible.
    bool WaitForNoMessageBox(DWORD nMilliseconds = kWaitTimeout) const;

    // The main window's list, status bar and toolbar, found by their ids.
    HWND List() const;
    HWND StatusBar() const;
    HWND Toolbar() const;

    // Posted, as a user's action is: the call returns before it is handled.
    void Command(int nId, HWND hTarget = NULL) const;     // WM_COMMAND to the main window
    void SysCommand(int nId, HWND hTarget = NULL) const;  // WM_SYSCOMMAND
    void Close(HWND hTarget = NULL) const;                // WM_CLOSE
    void Click(HWND hDialog, int nId) const;              // BM_CLICK on a dialog's button
    // A left click on the main list's header item nColumn, sent: it has been
    // handled when the call returns.
    void ClickHeader(int nColumn) const;
    // Key strokes as hardware input (SendInput) to hTop (default: the main
    // window), brought to the foreground first, so they pass through the
    // program's message loop and accelerator table with the modifiers down.
    void PressKey(WORD vk, unsigned modifiers = kNoModifier, HWND hTop = NULL) const;
    // The same key strokes to whatever window has the keyboard focus now (an
    // edit box included), without touching the foreground or the focus.
    void TypeKey(WORD vk, unsigned modifiers = kNoModifier) const;
    // The window that has the keyboard focus in the main window's thread;
    // NULL when none.
    HWND FocusWindow() const;

    // The system's open-file dialog of the program: goes to folder (with or
    // without a trailing backslash) and chooses the files named there, as a
    // user types them into its name box (several in double quotes), then OK.
    // Returns once the dialog has closed; throws when it does not.
    void ChooseFiles(const std::wstring& folder, const std::vector<std::wstring>& names) const;
    // The open-file dialog goes to folder, as a user types it into its name
    // box and presses OK; the names its own file list then shows (files and
    // folders), as a user browsing there sees them. The dialog stays open.
    std::vector<std::wstring> BrowseFileDialog(const std::wstring& folder) const;
    // The open-file dialog, cancelled.
    void CancelFileDialog() const;
    // The shell's folder browser of the program (SHBrowseForFolder's window);
    // throws on time-out.
    HWND WaitForFolderPicker(DWORD nMilliseconds = kWaitTimeout) const;
    // The folder the browser has selected, as its tree shows it (the item's
    // display name); empty when nothing is selected.
    std::wstring FolderPickerSelection(HWND hPicker) const;
    // Selects folder in the browser (as BFFM_SETSELECTION does) and presses
    // OK, or presses Cancel; returns once the browser has closed, throws when
    // it does not.
    void ChooseFolder(HWND hPicker, const std::wstring& folder) const;
    void CancelFolderPicker(HWND hPicker) const;
    // Selects exactly these rows of the main list (LVM_SETITEMSTATE).
    void SelectRows(const std::vector<int>& rows) const;
    // A right click at a point of the main list's client area, posted as the
    // mouse gives it.
    void RightClickList(POINT pt) const;
    // A real double click of the left button (the pointer moved there, then
    // both clicks as one hardware input) on the middle of a row's name in the
    // main list.
    void DoubleClickRow(int nRow) const;
    // The main list's in-place edit box while it is shown, else NULL.
    HWND ListEditBox() const;
    // Top-level pop-up menus of the process that are open ("#32768").
    std::vector<HWND> OpenMenus() const;

    const ControlReader& Read() const { return *m_reader; }

    // A PNG of the window as the screen shows it, written to the test
    // programs' folder (build/bin) as name; the file's Windows path.
    std::wstring Screenshot(HWND hWnd, const std::wstring& name) const;

    // Tab key strokes to hTop, brought to the foreground first, until hTarget
    // has the keyboard focus, as a user moves it there; throws when it never gets it.
    void TabTo(HWND hTop, HWND hTarget) const;

private:
    HWND Main(HWND hTarget) const;
    // A visible "#32770" window of the process that `is` accepts; throws,
    // naming `what`, on time-out.
    HWND WaitForDialogWhere(const std::function<bool(HWND)>& is, const char* what,
                             DWORD nMilliseconds = kWaitTimeout) const;
    // Presses a dialog's button and waits until the dialog has gone; throws when it stays.
    void PressAndWaitClosed(HWND hDialog, int nId, const char* what) const;
    HWND WaitForFileDialog() const;  // the open-file dialog
    // Types folder into the open-file dialog's name box and presses OK;
    // returns once the dialog shows that folder, throws when it does not.
    void GoToFolder(HWND hDialog, const std::wstring& folder) const;
    void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) const;
    void BringToForeground(HWND hTop) const;

    std::unique_ptr<TempDir> m_copyDir;
    std::wstring m_exe;
    PROCESS_INFORMATION m_pi{};
    HWND m_hMain = NULL;
    std::unique_ptr<ControlReader> m_reader;
};

}  // namespace testing_support
