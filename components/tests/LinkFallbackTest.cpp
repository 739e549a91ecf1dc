// The link control's fallback: when the shell cannot open a link, the program
// registered for ".htm" is started with the link as its one argument. The
// test registers its own recorder for ".htm" in the test prefix (restoring
// what was there) and reads back the arguments it was started with.
#include <gtest/gtest.h>


#include "HyperLink.h"
#include "TestSupport.h"

namespace {

using testing_support::Narrow;
using testing_support::ProgramDir;
using testing_support::TempDir;

class LinkFallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hadHtm = GetRegKeyDefault(HKEY_CLASSES_ROOT, L".htm", m_oldHtm) == ERROR_SUCCESS;
        const std::wstring command = L"\"" + ProgramDir() + L"link_arg_recorder.exe\" \"" + m_out + L"\" \"%1\"";
        ASSERT_TRUE(SetDefault(L".htm", L"QuillaryLinkTest.Page"));
        ASSERT_TRUE(SetDefault(L"QuillaryLinkTest.Page\\shell\\open\\command", command));
    }
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"QuillaryLinkTest.Page");
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"QuillaryLinkTest.Page");
        if (m_hadHtm)
            SetDefault(L".htm", static_cast<LPCWSTR>(m_oldHtm));
        else
            ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L".htm");
    }
    static bool SetDefault(const wchar_t* path, const std::wstring& value)
    {
        HKEY h;
        if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h, NULL)) return false;
        const LONG r = ::RegSetValueExW(h, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(h);
        return r == ERROR_SUCCESS;
    }
    // The arguments the recorder was started with, once it has written them.
    std::string Recorded()
    {
        // The recorder renames a finished file into place; reading it is
        // retried all the same, as an open can still fail right after.
        std::string text;
        testing_support::WaitUntil([&] { return !(text = testing_support::ReadWholeFile(m_out)).empty(); });
        EXPECT_TRUE(::DeleteFileW(m_out.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND);
        return text;
    }
    bool m_hadHtm = false;
    CString m_oldHtm;
    TempDir m_dir{L"link"};
    std::wstring m_out = m_dir / L"args.txt";
};

TEST_F(LinkFallback, TheLinkReachesTheRegisteredProgramAsOneArgument)
{
    // Links the shell cannot open (no such file, no association), holding
    // blanks, quotes, ampersands and trailing backslashes.
    const std::wstring links[] = {
        L"C:\\no such folder\\page one.qlinktest",
        L"C:\\no such folder\\a \" & calc.exe & \" b.qlinktest",
        L"C:\\no such folder\\ends in backslash\\",
    };
    CHyperLink link;
    for (const std::wstring& target : links) {
        const int result = link.OpenLink(target.c_str(), SW_HIDE);
        EXPECT_GT(result, 32) << Narrow(target);
        EXPECT_EQ(Recorded(), Narrow(target) + "\n");
    }
}

TEST_F(LinkFallback, AMissingProgramIsReportedAsNotFound)
{
    ASSERT_TRUE(SetDefault(L"QuillaryLinkTest.Page\\shell\\open\\command",
                           L"\"C:\\no such folder\\browser.exe\" \"%1\""));
    CHyperLink link;
    EXPECT_EQ(link.OpenLink(L"C:\\no such folder\\page.qlinktest", SW_HIDE), 2);
}

}  // namespace
