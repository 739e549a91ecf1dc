// The open and save dialogs: the "text|pattern|" filter as the system wants
// it, each text and pattern ended by a zero and the list by one more; a
// multiple selection bigger than the caller's name buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "UiTestSupport.h"

#include <commctrl.h>

namespace {

using tstring = std::basic_string<TCHAR>;

// The filter list's entries up to its end (the first empty one).
std::vector<tstring> FilterEntries(LPCTSTR pch)
{
    std::vector<tstring> entries;
    for (LPCTSTR p = pch; *p != 0; p += lstrlen(p) + 1) entries.push_back(p);
    return entries;
}

TEST(FileDialog, FilterBecomesZeroSeparatedList)
{
    const struct {
        LPCTSTR filter;
        std::vector<tstring> entries;
    } cases[] = {
        {TEXT("Wma File (*.wma)|*.wma||"), {TEXT("Wma File (*.wma)"), TEXT("*.wma")}},
        {TEXT("Audio|*.wma;*.mp3|All files (*.*)|*.*||"),
         {TEXT("Audio"), TEXT("*.wma;*.mp3"), TEXT("All files (*.*)"), TEXT("*.*")}},
        // Ended by one '|' or none: the list still ends with two zeros.
        {TEXT("Text|*.txt|"), {TEXT("Text"), TEXT("*.txt")}},
        {TEXT("Text|*.txt"), {TEXT("Text"), TEXT("*.txt")}},
    };
    for (const auto& c : cases) {
        const std::string name = testing::PrintToString(tstring(c.filter));
        CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY, c.filter);
        ASSERT_NE(dlg.m_ofn.lpstrFilter, nullptr) << name;
        const std::vector<tstring> entries = FilterEntries(dlg.m_ofn.lpstrFilter);
        EXPECT_EQ(entries, c.entries) << name;
        // The last pattern's zero, then the list's own.
        size_t length = 0;
        for (const tstring& e : entries) length += e.size() + 1;
        ASSERT_GT(length, 0u) << name;
        EXPECT_EQ(tstring(dlg.m_ofn.lpstrFilter + length - 1, 2), tstring(2, TEXT('\0'))) << name;
    }
}

TEST(FileDialog, NoFilterGivesNone)
{
    CFileDialog dlg(TRUE);
    EXPECT_EQ(dlg.m_ofn.lpstrFilter, nullptr);
}

// The system's open dialog of this thread, worked from another thread as a
// user does: it goes to a folder typed into its name box, then the files are
// chosen there, typed (quoted) into the name box or all selected in the
// dialog's own list, and OK pressed.
class OpenDialogUser {
public:
    enum Way { kTyped, kSelected };
    OpenDialogUser(const tstring& folder, const std::vector<tstring>& names, Way way)
        : m_dwThread(::GetCurrentThreadId()), m_thread([=] { Run(folder, names, way); })
    {
    }
    ~OpenDialogUser()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    // Empty when every step was taken.
    std::string Failure()
    {
        m_thread.join();
        return m_failure;
    }

private:
    HWND Dialog() const
    {
        struct Search {
            DWORD dwThread;
            HWND found;
        } search{m_dwThread, NULL};
        ::EnumThreadWindows(
            m_dwThread,
            [](HWND h, LPARAM lParam) -> BOOL {
                if (!::IsWindowVisible(h) || ::GetDlgItem(h, cmb13) == NULL) return TRUE;
                reinterpret_cast<Search*>(lParam)->found = h;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static HWND NameBox(HWND hDialog)
    {
        HWND hBox = ::GetDlgItem(hDialog, cmb13);
        HWND hEdit = ::FindWindowEx(hBox, NULL, TEXT("Edit"), NULL);
        return hEdit ? hEdit : hBox;
    }
    static HWND ShellList(HWND hDialog)
    {
        HWND hFound = NULL;
        ::EnumChildWindows(
            hDialog,
            [](HWND h, LPARAM lParam) -> BOOL {
                TCHAR szClass[64];
                if (!::GetClassName(h, szClass, 64) || lstrcmp(szClass, WC_LISTVIEW) != 0) return TRUE;
                *reinterpret_cast<HWND*>(lParam) = h;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&hFound));
        return hFound;
    }
    static tstring Folder(HWND hDialog)
    {
        TCHAR szFolder[MAX_PATH] = {};
        ::SendMessage(hDialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(szFolder));
        return szFolder;
    }
    bool Step(bool bDone, const char* what)
    {
        if (!bDone && m_failure.empty()) m_failure = what;
        return bDone;
    }

    void Run(const tstring& folder, const std::vector<tstring>& names, Way way)
    {
        using testing_support::WaitUntil;
        HWND hDialog = NULL;
        if (!Step(WaitUntil([&] { return (hDialog = Dialog()) != NULL; }), "no open dialog")) return;
        const tstring path = folder.substr(0, folder.size() - 1);  // without its backslash
        ::SendMessage(NameBox(hDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessage(::GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
        if (Step(WaitUntil([&] { return lstrcmpi(Folder(hDialog).c_str(), path.c_str()) == 0; }),
                 "the dialog did not go to the folder")) {
            if (way == kTyped) {
                tstring text;
                for (const tstring& name : names) text += TEXT("\"") + name + TEXT("\" ");
                ::SendMessage(NameBox(hDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            } else {
                HWND hList = NULL;
                Step(WaitUntil([&] {
                         hList = ShellList(hDialog);
                         return hList && ::SendMessage(hList, LVM_GETITEMCOUNT, 0, 0) == LRESULT(names.size());
                     }),
                     "the dialog's list does not show the files");
                LVITEM item{};
                item.state = item.stateMask = LVIS_SELECTED;
                ::SendMessage(hList, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
                Step(::GetWindowTextLength(NameBox(hDialog)) > 0, "the name box does not show the selection");
            }
            ::PostMessage(::GetDlgItem(hDialog, IDOK), BM_CLICK, 0, 0);
            if (Step(WaitUntil([&] { return !::IsWindow(hDialog); }), "the dialog did not close")) return;
        }
        ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0);  // DoModal must come back
    }

    const DWORD m_dwThread;
    std::string m_failure;
    std::thread m_thread;
};

tstring T(const std::wstring& s)
{
#ifdef UNICODE
    return s;
#else
    return testing_support::Narrow(s);  // the test's names and folders are ASCII
#endif
}

// The open dialog with a multiple selection gives every chosen name back,
// however little room the caller's buffer has, and writes nothing past that
// buffer: the names of 30 files need some 3,000 characters and the buffer
// has 1,000 (with a guard band after it). A choice that fits stays in the
// caller's buffer.
TEST(FileDialog, MultipleSelectionOutgrowsTheCallersBuffer)
{
    testing_support::TempDir dir(L"fd");
    const tstring folder = T(dir.Path());
    std::vector<tstring> names;
    for (int i = 0; i < 30; ++i) {
        TCHAR szPrefix[8];
        wsprintf(szPrefix, TEXT("%02d "), i);
        names.push_back(szPrefix + tstring(96 - 3, TEXT('x')) + TEXT(".wma"));
        const HANDLE hFile =
            ::CreateFile((folder + names.back()).c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
        ::CloseHandle(hFile);
    }
    const struct {
        const char* what;
        OpenDialogUser::Way way;
        size_t nChosen;
        bool bFits;
    } cases[] = {
        {"30 typed", OpenDialogUser::kTyped, 30, false},
        {"30 selected in the list", OpenDialogUser::kSelected, 30, false},
        {"3 typed", OpenDialogUser::kTyped, 3, true},
    };
    constexpr DWORD kBuffer = 1000, kGuard = 4096;
    constexpr TCHAR kCanary = TEXT('#');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<tstring> chosen(names.begin(), names.begin() + c.nChosen);
        std::vector<TCHAR> buffer(kBuffer + kGuard, kCanary);
        buffer[0] = 0;
        CFileDialog dlg(TRUE, TEXT(".wma"), NULL, OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR,
                        TEXT("Wma File (*.wma)|*.wma||"));
        dlg.m_ofn.lpstrFile = buffer.data();
        dlg.m_ofn.nMaxFile = kBuffer;
        OpenDialogUser user(folder, chosen, c.way);
        const INT_PTR nResult = dlg.DoModal();
        ASSERT_EQ(user.Failure(), "");
        ASSERT_EQ(nResult, IDOK);
        std::vector<tstring> paths;
        for (POSITION pos = dlg.GetStartPosition(); pos != NULL;)
            paths.push_back(static_cast<LPCTSTR>(dlg.GetNextPathName(pos)));
        std::vector<tstring> expected;
        for (const tstring& name : chosen) expected.push_back(folder + name);
        EXPECT_TRUE(paths == expected) << paths.size() << " names back, " << expected.size() << " chosen";
        EXPECT_EQ(dlg.m_ofn.lpstrFile == buffer.data(), c.bFits);
        EXPECT_EQ(std::count(buffer.begin() + kBuffer, buffer.end(), kCanary), kGuard)
            << "written past the caller's buffer";
    }
}

}  // namespace
