// The folder picker around the shell's browser: preselection, the answers of
// DoModal, the browse callback, and an initial folder too long to hold.
#include <gtest/gtest.h>

#include "ComponentsTestSupport.h"
#include "FolderDialog.h"
#include "TestSupport.h"

namespace {

const UINT kOptionFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

// Answers the browser by itself: Cancel as soon as it is up, OK once the
// initial folder is selected.
class CAnsweringFolderDialog : public CFolderDialog {
public:
    using CFolderDialog::CFolderDialog;
    UINT m_nAnswer = IDOK;
    int m_nSelChanges = 0;
    // Noted inside the callback because GetBrowserWindow() is expected to be null again once
    // DoModal has returned.
    bool m_bBrowserSetInCallback = false;
    using CFolderDialog::BrowseCallbackProc;

protected:
    void OnInitialized() override
    {
        m_bBrowserSetInCallback = GetBrowserWindow() != NULL;
        CFolderDialog::OnInitialized();
        // Posted rather than sent, so the callback returns before the browser handles the button
        // and closes.
        if (m_nAnswer != IDOK) ::PostMessageW(GetBrowserWindow(), WM_COMMAND, m_nAnswer, 0);
    }
    // OK waits until the selected path equals the initial folder, ignoring case, so a selection of
    // some other folder on the way does not end the dialog. An item without a file system path
    // fails SHGetPathFromIDListW and is passed over.
    void OnSelChanged(LPCITEMIDLIST pidl) override
    {
        ++m_nSelChanges;
        CFolderDialog::OnSelChanged(pidl);
        WCHAR path[MAX_PATH] = L"";
        if (m_nAnswer == IDOK && ::SHGetPathFromIDListW(pidl, path) && lstrcmpiW(path, GetInitialFolder()) == 0)
            ::PostMessageW(GetBrowserWindow(), WM_COMMAND, IDOK, 0);
    }
};

TEST(FolderDialog, TheInitialFolderIsPreselectedAndReturned)
{
    // A folder the browser's tree shows (the temporary folder is hidden).
    wchar_t name[64];
    // The process id and tick count keep runs apart, so a folder left by another run does not make
    // CreateDirectoryW fail.
    wsprintfW(name, L"C:\\quillary pick %lu-%lu", ::GetCurrentProcessId(), ::GetTickCount());
    const std::wstring folder = name;
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), NULL));
    // Removes the folder on every way out of the test. It refers to the string in folder, which is
    // declared earlier and so outlives it.
    struct Remove {
        const std::wstring& path;
        ~Remove() { ::RemoveDirectoryW(path.c_str()); }
    } remove{folder};
    CAnsweringFolderDialog dlg(L"Specify the Output Folder", folder.c_str(), NULL, kOptionFlags);
    EXPECT_EQ(dlg.GetBrowseInfo().ulFlags, kOptionFlags);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_szFolderPath, folder.c_str());
    EXPECT_TRUE(dlg.m_bBrowserSetInCallback);
    EXPECT_EQ(dlg.GetBrowserWindow(), nullptr) << "outside a callback";
    EXPECT_GT(dlg.m_nSelChanges, 0);
}

TEST(FolderDialog, CancelLeavesThePathEmpty)
{
    CAnsweringFolderDialog dlg(L"Specify the Output Folder", NULL, NULL, kOptionFlags);
    dlg.m_nAnswer = IDCANCEL;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_szFolderPath, L"");
}

TEST(FolderDialog, AFolderTooLongToHoldPreselectsNothing)
{
    // 3 + 260 = 263 characters, more than a MAX_PATH buffer holds; the folder is dropped whole,
    // not cut to a different path.
    const std::wstring tooLong = L"C:\\" + std::wstring(MAX_PATH, L'd');
    CFolderDialog dlg(L"title", tooLong.c_str(), NULL, kOptionFlags);
    EXPECT_STREQ(dlg.GetInitialFolder(), L"");
    EXPECT_TRUE(dlg.GetRuntimeClass()->IsDerivedFrom(RUNTIME_CLASS(CCommonDialog)));
    // 3 + 256 = 259 characters, which with the terminator fill MAX_PATH exactly: the longest
    // folder that is kept.
    const std::wstring fits = L"C:\\" + std::wstring(MAX_PATH - 4, L'd');
    CFolderDialog dlg2(L"title", fits.c_str(), NULL, kOptionFlags);
    EXPECT_EQ(std::wstring(dlg2.GetInitialFolder()), fits);
}

TEST(FolderDialog, AnUnknownTypedNameKeepsTheBrowserOpen)
{
    CAnsweringFolderDialog dlg(L"title", NULL, NULL, kOptionFlags);
    // The callback is called directly, so no browser exists; the handle is just a non-null value,
    // and the dialog travels in the last argument as the callback's data.
    HWND fake = reinterpret_cast<HWND>(0x1234);
    // A nonzero answer to a failed validation tells the shell to keep its browser open; the ANSI
    // form of the message below gets 0.
    EXPECT_EQ(CAnsweringFolderDialog::BrowseCallbackProc(fake, BFFM_VALIDATEFAILEDW,
                                                         reinterpret_cast<LPARAM>(L"nowhere"),
                                                         reinterpret_cast<LPARAM>(&dlg)),
              1);
    EXPECT_EQ(CAnsweringFolderDialog::BrowseCallbackProc(fake, BFFM_VALIDATEFAILEDA, 0,
                                                         reinterpret_cast<LPARAM>(&dlg)),
              0);
    // The callback must forget the window it was given before it returns.
    EXPECT_EQ(dlg.GetBrowserWindow(), nullptr);
}

}  // namespace
