// CorePath.h: the module's path, folder and name, the system folder, ANSI against wide.
#include "CoreTestUtil.h"

namespace {

TEST(Path, FolderAndBaseNameMakeUpTheModulePath)
{
    CStringW strPath, strFolder, strName;
    ASSERT_TRUE(AfxGetModulePath(NULL, strPath));
    ASSERT_TRUE(AfxGetModuleFolder(NULL, strFolder));
    ASSERT_TRUE(AfxGetModuleBaseName(NULL, strName));
    EXPECT_EQ(strPath.GetLength(), static_cast<int>(wcslen(strPath))) << "no terminator counted";
    ASSERT_FALSE(strFolder.IsEmpty());
    EXPECT_EQ(strFolder[strFolder.GetLength() - 1], L'\\');
    EXPECT_EQ(strPath.CompareNoCase(strFolder + strName + L".exe"), 0) << strPath.GetString();

    CString strTName;  // the name in the build's own character set
    ASSERT_TRUE(AfxGetModuleBaseName(NULL, strTName));
    EXPECT_EQ(strTName.CompareNoCase(sizeof(TCHAR) == 1 ? _T("core_file_test_ansi") : _T("core_file_test")), 0);
}

TEST(Path, AModuleHandleNamesThatModulesFolder)
{
    CStringW strSystem, strKernelFolder;
    ASSERT_TRUE(AfxGetSystemFolder(strSystem));
    ASSERT_TRUE(AfxGetModuleFolder(::GetModuleHandleW(L"kernel32.dll"), strKernelFolder));
    EXPECT_NE(strSystem[strSystem.GetLength() - 1], L'\\');
    EXPECT_EQ(strKernelFolder.CompareNoCase(strSystem + L"\\"), 0) << strKernelFolder.GetString();
}

TEST(Path, AnsiFormsNameTheSamePlacesAsTheWideOnes)
{
    // The build folder is spelt in ASCII, which every ANSI code page spells.
    CStringA strFolderA, strSystemA;
    CStringW strFolderW, strSystemW;
    ASSERT_TRUE(AfxGetModuleFolder(NULL, strFolderA));
    ASSERT_TRUE(AfxGetModuleFolder(NULL, strFolderW));
    ASSERT_TRUE(AfxGetSystemFolder(strSystemA));
    ASSERT_TRUE(AfxGetSystemFolder(strSystemW));
    EXPECT_EQ(CStringW(strFolderA), strFolderW);
    EXPECT_EQ(CStringW(strSystemA), strSystemW);
}

TEST(Path, AnsiTextMatchesWideTextOnlyWhenItTurnsBackIntoIt)
{
    char szNoForm[8] = "";
    BOOL bLost = FALSE;  // U+4E00 has no form in a Western code page: it comes back changed
    ::WideCharToMultiByte(CP_ACP, 0, L"\x4E00", 1, szNoForm, sizeof szNoForm - 1, NULL, &bLost);
    struct Case {
        CStringA strAnsi;
        CStringW strWide;
        BOOL bMatch;
    };
    const Case cases[] = {
        {"C:\\Quillary\\", L"C:\\Quillary\\", TRUE},
        {"C:\\Quillary", L"C:\\Quillary\\", FALSE},  // cut short
        {"C:\\Quillarz\\", L"C:\\Quillary\\", FALSE},
        {"", L"", TRUE},
        {"C", L"", FALSE},
        {"", L"C", FALSE},
        {CStringA("C:\\") + szNoForm, L"C:\\\x4E00", !bLost},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxAnsiMatchesWide(c.strAnsi, c.strWide), c.bMatch) << c.strAnsi.GetString();
}

}  // namespace
