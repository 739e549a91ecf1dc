/*
 * Starts a program as a separate process and works it through window messages and hardware input.
 * The constructor launches it and opens a ControlReader on its process handle; WaitForMainWindow
 * then fills m_hMain, which the list, bar, focus and default-target methods need, so it has to
 * come first. The dialog, message box and menu lookups take a fresh list of the process's visible
 * windows and tell them apart by window class, caption or child controls. Clicks and commands are
 * posted and return before the program acts on them, so a step that depends on their effect has to
 * wait for that effect. Time-outs are mostly reported as std::runtime_error.
 */
#include "AppDriver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstdio>
#include <stdexcept>

#include "FrameworkRes.h"
#include "app/resource.h"

namespace testing_support {

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
const char kFileDialog[] = "open-file dialog";
const char kFolderPicker[] = "folder browser";

// Handed to EnumWindows through its LPARAM. It can live on the caller's stack because the
// enumeration finishes before EnumWindows returns.
struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

// EnumWindows walks the windows of the whole desktop, so the process id is what keeps other
// programs' windows out.
BOOL CALLBACK CollectVisible(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hWnd, &processId);
    if (processId == search->processId && ::IsWindowVisible(hWnd))
        search->found.push_back(hWnd);
    return TRUE;
}

// Class "#32770" is shared by dialogs in general, so the text control has to be there too. The
// check for IDC_FILE_LIST rules out a main window that is itself a dialog with a control of that
// id.
bool IsMessageBox(HWND hWnd)
{
    return ClassName(hWnd) == L"#32770" && ::GetDlgItem(hWnd, kMessageBoxTextId) != NULL &&
           ::GetDlgItem(hWnd, IDC_FILE_LIST) == NULL;
}

// EnumChildWindows passes descendants at any depth. The class test takes in whatever is built on
// the Button class, which in Windows includes group boxes and check boxes.
BOOL CALLBACK CollectButtons(HWND hWnd, LPARAM lParam)
{
    if (ClassName(hWnd) == L"Button")
        reinterpret_cast<std::vector<int>*>(lParam)->push_back(::GetDlgCtrlID(hWnd));
    return TRUE;
}

// Appends one key event, down or up; nothing is sent until the caller passes the whole vector to
// SendInput. The virtual key decides which key it is, since KEYEVENTF_SCANCODE is not set; the
// scan code goes along for programs that read it from the message. The arrow keys are the run
// VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, which the range test covers.
void AddKey(std::vector<INPUT>& inputs, WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // These keys lie on the extended part of the keyboard.
    if (vk == VK_DELETE || vk == VK_INSERT || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT ||
        (vk >= VK_LEFT && vk <= VK_DOWN))
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    inputs.push_back(in);
}


// Copies the DLLs of folder (with a trailing backslash) into target.
void CopyDlls(const std::wstring& folder, const std::wstring& target)
{
    for (const std::wstring& name : FilesIn(folder)) {
        // The length test must come first: for a name of 3 characters, size() - 4 would wrap round
        // and the pointer would leave the string. The comparison ignores case, so "A.DLL" is
        // copied too.
        if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".dll") != 0)
            continue;
        if (!::CopyFileW((folder + name).c_str(), (target + name).c_str(), FALSE))
            throw std::runtime_error("cannot copy " + Narrow(name) + ": error " + std::to_string(::GetLastError()));
    }
}

}  // namespace

AppDriver::AppDriver(const AppStart& start)
{
    // m_exe first names the file to copy and is switched to the copy only after the copying. When
    // start.exe and start.copyAs are both given, that program is copied, but the DLLs still come
    // from the dist folder.
    m_exe = start.exe.empty() ? DistPath(L"Quillary.exe") : start.exe;
    if (!start.copyAs.empty()) {
        m_copyDir = std::make_unique<TempDir>(L"app");
        const std::wstring copy = *m_copyDir / start.copyAs;
        if (!::CopyFileW(m_exe.c_str(), copy.c_str(), FALSE))
            throw std::runtime_error("cannot copy " + Narrow(m_exe) + ": error " + std::to_string(::GetLastError()));
        // Windows looks for a program's DLLs in the program's own folder, so they must be in place
        // before StartProcess.
        CopyDlls(DistPath(L""), m_copyDir->Path());
        m_exe = copy;
    }
    m_pi = StartProcess(m_exe, start.arguments, start.environment);
    // The reader works inside the running program, so it can be made only once there is a process
    // handle.
    m_reader = std::make_unique<ControlReader>(m_pi.hProcess);
}

AppDriver::~AppDriver()
{
    // The process must be gone before the rest is released. The temporary folder is a member, so
    // it is destroyed after this body has run.
    Kill();
    m_reader.reset();  // its memory is in the process
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
    // Only now can the copy's folder go: the program's file is no longer in use.
}

bool AppDriver::Kill()
{
    // A wait of 0 ms returns at once and just asks whether the process still runs.
    if (::WaitForSingleObject(m_pi.hProcess, 0) != WAIT_TIMEOUT)
        return true;
    // Failing, the wait below fails too and says so.
    ::TerminateProcess(m_pi.hProcess, 99);
    // TerminateProcess only starts the ending and returns; the process is gone when its handle
    // becomes signalled. A program ended this way reports exit code 99.
    return ::WaitForSingleObject(m_pi.hProcess, kWaitTimeout) == WAIT_OBJECT_0;
}

DWORD AppDriver::WaitForExit(DWORD nMilliseconds)
{
    ::WaitForSingleObject(m_pi.hProcess, nMilliseconds);
    // The result of the wait is not needed: for a process that still runs, GetExitCodeProcess
    // itself gives STILL_ACTIVE (259).
    DWORD dwCode = STILL_ACTIVE;
    if (!::GetExitCodeProcess(m_pi.hProcess, &dwCode))
        throw std::runtime_error("no exit code: error " + std::to_string(::GetLastError()));
    return dwCode;
}

// A snapshot: a window in it may close at any moment, which is why the waits ask for a new one on
// each try.
std::vector<HWND> AppDriver::TopLevelWindows() const
{
    WindowSearch search{m_pi.dwProcessId, {}};
    ::EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND AppDriver::WaitForMainWindow(DWORD nMilliseconds)
{
    // The condition is true in two cases, the window found or the process ended, so found alone
    // does not mean success. m_hMain tells the cases apart: NULL with found true means the program
    // ended, NULL with found false means the time ran out.
    const bool found = WaitUntil(
        [&] {
            for (HWND hWnd : TopLevelWindows())
                if (::GetDlgItem(hWnd, IDC_FILE_LIST) != NULL) {
                    m_hMain = hWnd;
                    return true;
                }
            return ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;  // no point waiting on
        },
        nMilliseconds);
    if (m_hMain != NULL)
        return m_hMain;
    if (!found)
        throw std::runtime_error("the main window did not appear within " + std::to_string(nMilliseconds) + " ms");
    // Wine's own reason, when the start failed there, is in its err: output.
    DWORD dwCode = 0;
    ::GetExitCodeProcess(m_pi.hProcess, &dwCode);
    // "0x", eight digits and the closing zero take 11 characters. Hex is given beside decimal
    // because system failure codes are known in that form: 3221225781 is 0xC0000135.
    char hex[16];
    snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(dwCode));
    throw std::runtime_error("the main window did not appear: the program ended first, exit code " +
                             std::to_string(dwCode) + " (" + hex + ")");
}

HWND AppDriver::WaitForDialog(const std::wstring& caption, DWORD nMilliseconds) const
{
    const std::string what = "dialog \"" + Narrow(caption) + "\"";
    return WaitForDialogWhere([&](HWND h) { return WindowText(h) == caption; }, what.c_str(), nMilliseconds);
}

MessageBoxInfo AppDriver::WaitForMessageBox(DWORD nMilliseconds) const
{
    MessageBoxInfo box;
    // The result is dropped because box.hwnd, NULL until a box is found, says the same. The search
    // stops at the first match, the topmost box when several are open.
    WaitUntil(
        [&] {
            for (HWND hWnd : TopLevelWindows())
                if (IsMessageBox(hWnd)) {
                    box.hwnd = hWnd;
                    return true;
                }
            return false;
        },
        nMilliseconds);
    if (box.hwnd == NULL)
        throw std::runtime_error("no message box appeared");
    box.caption = WindowText(box.hwnd);
    box.text = WindowText(::GetDlgItem(box.hwnd, kMessageBoxTextId));
    ::EnumChildWindows(box.hwnd, CollectButtons, reinterpret_cast<LPARAM>(&box.buttons));
    return box;
}

// True at once when no box is open, even if one is about to appear. It fits after Answer, whose
// click is only posted, so the box may still be visible when Answer returns.
bool AppDriver::WaitForNoMessageBox(DWORD nMilliseconds) const
{
    return WaitUntil(
        [&] {
            for (HWND hWnd : TopLevelWindows())
                if (IsMessageBox(hWnd))
                    return false;
            return true;
        },
        nMilliseconds);
}

// Turns the default target NULL into the main window. Methods that go through here with NULL throw
// until WaitForMainWindow has succeeded.
HWND AppDriver::Main(HWND hTarget) const
{
    if (hTarget != NULL)
        return hTarget;
    if (m_hMain == NULL)
        throw std::runtime_error("WaitForMainWindow first");
    return m_hMain;
}

HWND AppDriver::List() const { return ::GetDlgItem(Main(NULL), IDC_FILE_LIST); }
HWND AppDriver::StatusBar() const { return FindDescendant(Main(NULL), AFX_IDW_STATUS_BAR); }
HWND AppDriver::Toolbar() const { return FindDescendant(Main(NULL), AFX_IDW_TOOLBAR); }

// Success means only that the message is in the queue, not that it was handled. Posting to a
// window that no longer exists throws.
void AppDriver::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!::PostMessageW(hWnd, message, wParam, lParam))
        throw std::runtime_error("cannot post message " + std::to_string(message) + ": error " +
                                 std::to_string(::GetLastError()));
}

// A high word of 0 and no control handle in lParam make this look like a menu choice.
void AppDriver::Command(int nId, HWND hTarget) const { Post(Main(hTarget), WM_COMMAND, MAKEWPARAM(nId, 0), 0); }
void AppDriver::SysCommand(int nId, HWND hTarget) const { Post(Main(hTarget), WM_SYSCOMMAND, nId, 0); }
void AppDriver::Close(HWND hTarget) const { Post(Main(hTarget), WM_CLOSE, 0, 0); }

// Posted rather than sent, because a button may open a modal dialog: a sent click would then block
// this process until that dialog closed, and the test could never answer it.
void AppDriver::Click(HWND hDialog, int nId) const
{
    HWND hButton = ::GetDlgItem(hDialog, nId);
    if (hButton == NULL)
        throw std::runtime_error("no button " + std::to_string(nId));
    Post(hButton, BM_CLICK, 0, 0);
}

namespace {

// The open-file dialog: a dialog of the process with the name box (1148, an
// edit or a combo box holding one).
HWND FileNameBox(HWND hDialog)
{
    // NULL when the dialog has no such control, which WaitForFileDialog uses to recognise the
    // dialog. FindWindowExW looks at direct children only; when none is an Edit, the control
    // itself is returned.
    HWND hBox = ::GetDlgItem(hDialog, 1148);
    if (hBox != NULL && ClassName(hBox) != L"Edit") {
        HWND hEdit = ::FindWindowExW(hBox, NULL, L"Edit", NULL);
        if (hEdit != NULL) hBox = hEdit;
    }
    return hBox;
}

}  // namespace

HWND AppDriver::WaitForDialogWhere(const std::function<bool(HWND)>& is, const char* what,
                                    DWORD nMilliseconds) const
{
    HWND hDialog = NULL;
    WaitUntil(
        [&] {
            // The loop does not stop at a match, so with several matching dialogs the last one,
            // lowest in Z order, is returned.
            for (HWND hWnd : TopLevelWindows())
                if (ClassName(hWnd) == L"#32770" && is(hWnd)) hDialog = hWnd;
            return hDialog != NULL;
        },
        nMilliseconds);
    if (hDialog == NULL)
        throw std::runtime_error(std::string("no ") + what + " appeared");
    return hDialog;
}

void AppDriver::PressAndWaitClosed(HWND hDialog, int nId, const char* what) const
{
    Click(hDialog, nId);
    // The click is only queued, so the window's end is the sign that it worked. IsWindow turns
    // false when the dialog is destroyed; hiding it is not enough.
    if (!WaitUntil([&] { return !::IsWindow(hDialog); }))
        throw std::runtime_error(std::string("the ") + what + " did not close");
}

HWND AppDriver::WaitForFileDialog() const
{
    return WaitForDialogWhere([](HWND h) { return FileNameBox(h) != NULL; }, kFileDialog);
}

void AppDriver::GoToFolder(HWND hDialog, const std::wstring& folder) const
{
    std::wstring path = folder;
    // The dialog reports its folder without a trailing backslash, and the comparison below ignores
    // only case. "C:\work\" becomes "C:\work", while the root "C:\", 3 characters long, keeps its
    // backslash, without which it would mean the drive's current folder.
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    // Only the size of this vector is used, 2 * 260 = 520 characters. The dialog writes the path
    // through the pointer it is given, and that pointer must be valid in its own process, so the
    // text lands in the reader's memory there and is read back from offset 0.
    std::vector<wchar_t> current(MAX_PATH * 2);
    auto currentFolder = [&] {
        const LRESULT n = SendOrThrow(hDialog, CDM_GETFOLDERPATH, current.size(),
                                      reinterpret_cast<LPARAM>(m_reader->Memory().At(0)));
        return n > 0 ? m_reader->Memory().ReadText(0, current.size()) : std::wstring();
    };
    // WM_SETTEXT may carry a pointer of this process, because Windows copies its text across
    // processes.
    SendOrThrow(FileNameBox(hDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Click(hDialog, IDOK);
    if (!WaitUntil([&] { return _wcsicmp(currentFolder().c_str(), path.c_str()) == 0; }))
        throw std::runtime_error("the open-file dialog did not go to " + Narrow(path));
}

void AppDriver::ChooseFiles(const std::wstring& folder, const std::vector<std::wstring>& names) const
{
    HWND hDialog = WaitForFileDialog();
    // The folder first; the dialog goes there and stays open.
    GoToFolder(hDialog, folder);
    std::wstring text;
    // A single name goes in as it is: a.txt. Two become "a.txt" "b.txt" with a space after each,
    // the form in which the dialog takes several files.
    for (const std::wstring& name : names) text += (names.size() > 1 ? L"\"" + name + L"\" " : name);
    SendOrThrow(FileNameBox(hDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PressAndWaitClosed(hDialog, IDOK, kFileDialog);
}

void AppDriver::CancelFileDialog() const
{
    HWND hDialog = WaitForFileDialog();
    PressAndWaitClosed(hDialog, IDCANCEL, kFileDialog);
}

namespace {

// found must start as NULL: it stays untouched when no window matches, and callers test it.
struct ClassSearch {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<ClassSearch*>(lParam);
    if (ClassName(hWnd) != search->className)
        return TRUE;
    search->found = hWnd;
    // FALSE ends the enumeration at the first match. EnumChildWindows has no useful result, so the
    // answer travels in found.
    return FALSE;
}

// The folder browser's tree, at any depth below it; NULL for other windows.
HWND FolderTree(HWND hPicker)
{
    ClassSearch search{WC_TREEVIEWW, NULL};
    ::EnumChildWindows(hPicker, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

std::vector<std::wstring> AppDriver::BrowseFileDialog(const std::wstring& folder) const
{
    HWND hDialog = WaitForFileDialog();
    GoToFolder(hDialog, folder);
    // The shell view's list, which the dialog makes anew for each folder.
    ClassSearch search{WC_LISTVIEWW, NULL};
    ::EnumChildWindows(hDialog, MatchClass, reinterpret_cast<LPARAM>(&search));
    if (search.found == NULL)
        throw std::runtime_error("the open-file dialog shows no file list");
    std::vector<std::wstring> names;
    const int nItems = m_reader->ItemCount(search.found);
    for (int i = 0; i < nItems; ++i) names.push_back(m_reader->ItemText(search.found, i, 0));
    return names;
}

// The shell's name can differ from the last part of the path, as for a drive root, which may show
// its volume label. The path must exist, because the shell looks it up.
std::wstring FolderDisplayName(const std::wstring& path)
{
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME))
        throw std::runtime_error("no display name for " + Narrow(path));
    return info.szDisplayName;
}

HWND AppDriver::WaitForFolderPicker(DWORD nMilliseconds) const
{
    return WaitForDialogWhere([](HWND h) { return FolderTree(h) != NULL; }, kFolderPicker, nMilliseconds);
}

std::wstring AppDriver::FolderPickerSelection(HWND hPicker) const
{
    HWND hTree = FolderTree(hPicker);
    if (hTree == NULL)
        throw std::runtime_error("the folder browser has no tree");
    return m_reader->TreeSelectionText(hTree);
}

// TRUE tells the browser that the parameter is a path and not an item id list. The byte count
// includes the closing zero: "C:\ab" has 5 characters, so 12 bytes are passed.
void AppDriver::ChooseFolder(HWND hPicker, const std::wstring& folder) const
{
    // The path goes in the program's memory. Wine answers 0 even when it has
    // selected the folder: the tree says.
    m_reader->Memory().Send(hPicker, BFFM_SETSELECTIONW, TRUE, folder.c_str(), (folder.size() + 1) * sizeof(wchar_t));
    // The tree yields only an item's text, so the wait compares display names, not paths. OK is
    // pressed only after they match; earlier it could confirm the folder selected before.
    const std::wstring name = FolderDisplayName(folder);
    if (!WaitUntil([&] { return FolderPickerSelection(hPicker) == name; }))
        throw std::runtime_error("the folder browser did not select " + Narrow(folder));
    PressAndWaitClosed(hPicker, IDOK, kFolderPicker);
}

void AppDriver::CancelFolderPicker(HWND hPicker) const { PressAndWaitClosed(hPicker, IDCANCEL, kFolderPicker); }

void AppDriver::SelectRows(const std::vector<int>& rows) const
{
    // Index -1 addresses all rows at once, and a state of 0 under the mask LVIS_SELECTED clears
    // just the selection. With no rows given, nothing stays selected.
    m_reader->SetItemState(List(), -1, 0, LVIS_SELECTED);
    for (int nRow : rows) m_reader->SetItemState(List(), nRow, LVIS_SELECTED, LVIS_SELECTED);
}

void AppDriver::RightClickList(POINT pt) const
{
    // wParam lists the buttons held down, so the right button is in it here and gone in the
    // release. Posting matters because the list's owner may open a menu, whose own message loop
    // would hold up a sent message until it closed.
    Post(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    Post(List(), WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

void AppDriver::DoubleClickRow(int nRow) const
{
    HWND hList = List();
    const RECT rc = m_reader->ItemRect(hList, nRow, LVIR_LABEL);
    // The middle of the label in the list's client coordinates: left 20, right 120, top 40, bottom
    // 58 give (70, 49). SetCursorPos needs screen coordinates, hence the mapping that follows.
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::MapWindowPoints(hList, NULL, &pt, 1);
    BringToForeground(Main(NULL));
    if (!::SetCursorPos(pt.x, pt.y))
        throw std::runtime_error("SetCursorPos failed: error " + std::to_string(::GetLastError()));
    // Both clicks in one call: nothing can come between them, such as a pause
    // of this process longer than the double-click time, which would make
    // them two single clicks (and the second one a rename).
    INPUT inputs[4]{};
    // Even entries press and odd ones release: down, up, down, up. Without MOUSEEVENTF_MOVE they
    // happen where the pointer already is, so it must be placed first.
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = i % 2 == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    if (::SendInput(4, inputs, sizeof(INPUT)) != 4)
        throw std::runtime_error("SendInput failed: error " + std::to_string(::GetLastError()));
}

HWND AppDriver::ListEditBox() const
{
    // The edit box is a direct child of the list. One that exists but is hidden counts as absent.
    HWND hEdit = ::FindWindowExW(List(), NULL, L"Edit", NULL);
    return hEdit != NULL && ::IsWindowVisible(hEdit) ? hEdit : NULL;
}

std::vector<HWND> AppDriver::OpenMenus() const
{
    std::vector<HWND> menus;
    for (HWND hWnd : TopLevelWindows())
        if (ClassName(hWnd) == L"#32768") menus.push_back(hWnd);
    return menus;
}

void AppDriver::ClickHeader(int nColumn) const
{
    HWND hHeader = m_reader->Header(List());
    const RECT rc = m_reader->HeaderItemRect(List(), nColumn);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    // Taken before ClientToScreen changes pt in place: the messages need client coordinates of the
    // header, the pointer needs screen ones.
    const LPARAM pos = MAKELPARAM(pt.x, pt.y);
    // The pointer stands where the click is: a mouse move that the system makes
    // between the two messages (the header takes the capture) would otherwise
    // come from wherever the pointer is, and the header take the click for a drag.
    if (::ClientToScreen(hHeader, &pt)) ::SetCursorPos(pt.x, pt.y);
    SendOrThrow(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, pos);
    SendOrThrow(hHeader, WM_LBUTTONUP, 0, pos);
}

// The condition asks for the foreground and then yields false through the comma operator, so
// success is accepted only when a later try sees hTop really there. The result of
// SetForegroundWindow alone is not relied on.
void AppDriver::BringToForeground(HWND hTop) const
{
    // Hardware input goes to the foreground window's thread. A window that is
    // in the foreground already is left alone: its focus stays where it is.
    if (!WaitUntil([&] { return ::GetForegroundWindow() == hTop || (::SetForegroundWindow(hTop), false); }))
        throw std::runtime_error("cannot bring the window to the foreground");
}

void AppDriver::PressKey(WORD vk, unsigned modifiers, HWND hTop) const
{
    BringToForeground(Main(hTop));
    TypeKey(vk, modifiers);
}

HWND AppDriver::FocusWindow() const
{
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set. It is used because GetFocus knows only the
    // calling thread's own focus.
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(Main(NULL), NULL), &info))
        throw std::runtime_error("GetGUIThreadInfo failed: error " + std::to_string(::GetLastError()));
    return info.hwndFocus;
}

void AppDriver::TypeKey(WORD vk, unsigned modifiers) const
{
    static const struct { unsigned flag; WORD vk; } kModifierKeys[] = {
        {kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
    // All events go out in one SendInput call, so no other input can slip in between. Ctrl+Shift+A
    // has modifiers 2 | 1 = 3 and makes six: Ctrl down, Shift down, A down, A up, Ctrl up, Shift
    // up. Releasing the modifiers matters, as they would otherwise stay down for later input.
    std::vector<INPUT> inputs;
    for (const auto& m : kModifierKeys)
        if (modifiers & m.flag)
            AddKey(inputs, m.vk, false);
    AddKey(inputs, vk, false);
    AddKey(inputs, vk, true);
    for (const auto& m : kModifierKeys)
        if (modifiers & m.flag)
            AddKey(inputs, m.vk, true);
    if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw std::runtime_error("SendInput failed: error " + std::to_string(::GetLastError()));
}

std::wstring AppDriver::Screenshot(HWND hWnd, const std::wstring& name) const
{
    const RECT rc = StateOf(hWnd).window;
    const std::wstring file = ProgramDir() + name;
    // The qualified name is needed: inside the class, Screenshot alone would find this method. The
    // rectangle is in screen coordinates, and the differences give width and height.
    const HostResult r = testing_support::Screenshot(file, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (r.exitCode != 0)
        throw std::runtime_error("screenshot failed: " + r.output);
    return file;
}

void AppDriver::TabTo(HWND hTop, HWND hTarget) const
{
    BringToForeground(hTop);
    // A round of the tab order ends at the first stop again; no dialog here has 32.
    for (int nStroke = 0; nStroke < 32; ++nStroke) {
        // One stroke at a time, each waiting for the focus to move: strokes sent ahead of a slow
        // program could carry the focus past hTarget unseen. When hTarget has the focus already,
        // no key is typed. If a stroke moves nothing, as with a single tab stop, the loop ends and
        // the method throws. hTop must belong to the main window's thread, the one FocusWindow
        // looks at.
        const HWND hBefore = FocusWindow();
        if (hBefore == hTarget) return;
        TypeKey(VK_TAB);
        if (!WaitUntil([&] { return FocusWindow() != hBefore; })) break;
    }
    throw std::runtime_error("Tab does not reach the window");
}

}  // namespace testing_support
