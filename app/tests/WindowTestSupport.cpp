/*
 * Drives a running Quillary from the test's process and reads back what it shows and stores. Where
 * a result must be waited for, WaitUntil polls the windows, since the program works in its own
 * process; a wait that runs out becomes a gtest failure, or false from WaitForNoProgress.
 * Converting and Options reach their dialogs' controls by ID. A LoadGate is made before the
 * program, because its name travels in the start environment.
 */
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

namespace testing_support {

const wchar_t kDefaultStatus[] = L"  MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;";

std::vector<std::wstring> SettingsLines()
{
    std::vector<std::wstring> lines;
    EXPECT_TRUE(ReadUtf16Lines(SettingsFile(), lines)) << "Config.ini is missing or not UTF-16 with its mark";
    return lines;
}

std::wstring DefaultOutputFolder()
{
    wchar_t szPath[MAX_PATH];
    // S_OK is asked for, not just success: the call answers S_FALSE for a folder that does not
    // exist, and then the next choice is tried.
    if (::SHGetFolderPathW(NULL, CSIDL_MYMUSIC, NULL, 0, szPath) == S_OK) return std::wstring(szPath) + L"\\";
    if (::SHGetFolderPathW(NULL, CSIDL_DESKTOPDIRECTORY, NULL, 0, szPath) == S_OK)
        return std::wstring(szPath) + L"\\";
    return L"C:\\My Music\\";
}

std::vector<std::wstring> DefaultSettingsLines(const std::wstring& folder)
{
    return {L"[OUTPUT]", L"Filter=15", L"DesDir=" + folder, L"[MP3]", L"LameBits=11", L"LameChannel=0", L"Freq=0"};
}

const wchar_t kProfileKey[] = L"Software\\Velmora Corporation\\Quillary\\Quillary";

ProfileValue ReadProfile(const std::wstring& section, const std::wstring& entry)
{
    ProfileValue value;
    const std::wstring key = std::wstring(kProfileKey) + L"\\" + section;
    DWORD cb = 0;
    // The first call passes no buffer and only yields the size; a missing value, or one that is
    // not REG_BINARY, leaves ok false.
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), entry.c_str(), RRF_RT_REG_BINARY, NULL, NULL, &cb) !=
        ERROR_SUCCESS)
        return value;
    value.bytes.resize(cb);
    value.ok = ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), entry.c_str(), RRF_RT_REG_BINARY, NULL,
                              cb ? value.bytes.data() : NULL, &cb) == ERROR_SUCCESS;
    value.bytes.resize(cb);
    return value;
}

std::vector<int32_t> Ints(const std::vector<BYTE>& bytes)
{
    // Whole integers only: 10 bytes give 2, and the last 2 bytes are dropped.
    std::vector<int32_t> ints(bytes.size() / 4);
    if (!ints.empty()) memcpy(ints.data(), bytes.data(), ints.size() * 4);
    return ints;
}

DWORD RunAndWait(const std::wstring& program, const std::wstring& arguments)
{
    wchar_t szSystem[MAX_PATH];
    const UINT nSystem = ::GetSystemDirectoryW(szSystem, MAX_PATH);
    if (nSystem == 0 || nSystem >= MAX_PATH) return DWORD(-1);
    // CreateProcessW may write into the command line, so it gets a string that can be changed; the
    // quotes keep a system path with spaces in one piece.
    std::wstring commandLine = L"\"" + std::wstring(szSystem) + L"\\" + program + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(NULL, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return DWORD(-1);
    DWORD code = DWORD(-1);
    // When the wait runs out, code stays -1 and the program runs on; closing the handles does not
    // end it.
    if (::WaitForSingleObject(pi.hProcess, kWaitTimeout) == WAIT_OBJECT_0 && !::GetExitCodeProcess(pi.hProcess, &code))
        code = DWORD(-1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code;
}

Quillary::~Quillary()
{
    // This body runs before the member app is destroyed, so the driver can still close the window
    // and wait.
    if (app.WaitForExit(0) == STILL_ACTIVE) {
        EXPECT_EQ(Close(), 1u);
    }
}

int Quillary::RowNamed(const std::wstring& name) const
{
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i][0] == name) return int(i);
    return -1;
}

void Quillary::StartAdding(const std::wstring& folder, const std::vector<std::wstring>& names) const
{
    app.Command(ID_FILE_ADD);
    app.ChooseFiles(folder, names);
}

void Quillary::Add(const std::wstring& folder, const std::vector<std::wstring>& names, int rowsAfter) const
{
    // Counted before the command, so that rows of this load are not counted twice: 3 rows and 2
    // names wait for 5.
    if (rowsAfter < 0) rowsAfter = RowCount() + int(names.size());
    StartAdding(folder, names);
    WaitForLoad(rowsAfter);
}

void Quillary::WaitForLoad(int rowsAfter) const
{
    // A failed ASSERT leaves only this function; the test itself goes on unless it asks for fatal
    // failures.
    ASSERT_TRUE(WaitUntil([&] { return RowCount() == rowsAfter && Title() == L"Quillary" && !Pane(0).empty(); }))
        << "rows " << RowCount() << ", title " << Narrow(Title());
}

// Members are initialised in the order of the class, so m_name is ready for the semaphore that
// uses it. The count starts at 0, so a wait on it blocks until Let; the process ID keeps tests
// that run side by side apart.
LoadGate::LoadGate()
    : m_name(L"QuillaryLoadGate" + std::to_wstring(::GetCurrentProcessId())),
      m_hSemaphore(::CreateSemaphoreW(NULL, 0, 2 * kOpen, m_name.c_str()))
{
    EXPECT_NE(m_hSemaphore, HANDLE(NULL));
}

LoadGate::~LoadGate()
{
    if (m_hSemaphore) ::CloseHandle(m_hSemaphore);
}

AppStart LoadGate::Start() const
{
    AppStart start;
    start.environment.push_back(L"QUILLARY_LOAD_GATE=" + m_name);
    return start;
}

void LoadGate::Let(LONG nFiles) const
{
    // A release that would pass the maximum of 2 * kOpen (2,097,152) fails and adds nothing.
    EXPECT_TRUE(::ReleaseSemaphore(m_hSemaphore, nFiles, NULL));
}

HWND Converting::Progress() const
{
    for (HWND h : app.TopLevelWindows())
        if (::GetDlgItem(h, IDC_PAUSE) && ::GetDlgItem(h, IDC_CLEAR_LOG)) return h;
    return NULL;
}

HWND Converting::WaitForProgress() const
{
    HWND h = NULL;
    EXPECT_TRUE(WaitUntil([&] { return (h = Progress()) != NULL; })) << "no progress dialog";
    return h;
}

bool Converting::WaitForNoProgress() const
{
    return WaitUntil([&] { return Progress() == NULL && ::IsWindowEnabled(main); });
}

std::wstring Converting::FirstLogNumber(HWND dlg) const
{
    // A Clear between the two reads leaves the text empty: the first row has changed.
    const HWND hLog = ::GetDlgItem(dlg, IDC_LOG_LIST);
    return app.Read().ItemCount(hLog) > 0 ? app.Read().ItemText(hLog, 0, 1) : std::wstring();
}

void Converting::RoundTrip(HWND dlg)
{
    // A posted change of a style that a list in report view does not use: once
    // it shows, the thread's earlier posted messages have been handled. (Clear
    // cannot show that on an empty log.)
    const HWND hLog = ::GetDlgItem(dlg, IDC_LOG_LIST);
    const auto bitSet = [hLog] {
        DWORD_PTR nStyle = 0;
        ::SendMessageTimeoutW(hLog, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, SMTO_ABORTIFHUNG, 5000, &nStyle);
        return (nStyle & LVS_EX_SIMPLESELECT) != 0;
    };
    const bool bWasSet = bitSet();
    // The bit is flipped rather than set, so there is a change to wait for even when an earlier
    // call left it set.
    ASSERT_TRUE(::PostMessageW(hLog, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_SIMPLESELECT,
                               bWasSet ? 0 : LVS_EX_SIMPLESELECT));
    ASSERT_TRUE(WaitUntil([&] { return bitSet() != bWasSet; })) << "the dialog's thread does not answer";
}

HWND Converting::WaitForFinished(HWND dlg, DWORD nMilliseconds) const
{
    EXPECT_TRUE(WaitUntil([&] { return WindowText(dlg) == L"Finished Converting"; }, nMilliseconds))
        << Narrow(WindowText(dlg));
    return dlg;
}

std::string RectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

std::vector<int> Options::Selections() const
{
    const ControlReader& read = app->Read();
    return {read.ComboSelection(Item(IDC_FREQUENCY)), read.ComboSelection(Item(IDC_CHANNEL_MODE)),
            read.ComboSelection(Item(IDC_BITRATE))};
}

void Options::Select(int nFreq, int nChannel, int nBits) const
{
    SendOrThrow(Item(IDC_FREQUENCY), CB_SETCURSEL, nFreq);
    SendOrThrow(Item(IDC_CHANNEL_MODE), CB_SETCURSEL, nChannel);
    SendOrThrow(Item(IDC_BITRATE), CB_SETCURSEL, nBits);
    // CB_SETCURSEL with an index past the list's end clears the selection, so reading back catches
    // it.
    ASSERT_EQ(Selections(), (std::vector<int>{nFreq, nChannel, nBits}));
}

void Options::Browse(const std::wstring& folder) const
{
    Click(IDC_BROWSE_FOLDER);
    app->ChooseFolder(app->WaitForFolderPicker(), folder);
    ASSERT_TRUE(WaitUntil([&] { return Folder() == folder; })) << Narrow(Folder());
}

void Options::End(int nButton) const
{
    Click(nButton);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hwnd); }));
}

Options OpenOptions(const AppDriver& app)
{
    app.Command(ID_OPTIONS);
    // Options keeps a pointer to the driver, so app must outlive it.
    return Options(app, app.WaitForDialog(L"Options"));
}

}  // namespace testing_support
