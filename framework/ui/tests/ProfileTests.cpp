// The application's registry profile: values written come back, under the
// documented key, and missing or mistyped values give the defaults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestSupport.h"

namespace {

// These tests write to the real registry of the current user. Each one gets a key of its own in
// SetUp and removes it in TearDown, so no test sees another's values.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A company key of this test run only, so that parallel runs never meet.
        m_company = TEXT("Quillary Tests\\Profile ");
        // Two numbers of at most ten digits, the dash and the terminator need 22 characters, so 32
        // are enough.
        TCHAR szId[32];
        wsprintf(szId, TEXT("%lu-%lu"), ::GetCurrentProcessId(), ::GetTickCount());
        m_company += szId;
        TestApp().SetRegistryKey(m_company.c_str());
    }
    void TearDown() override
    {
        // Deletes only this run's key. The level above it stays, because parallel runs may have
        // their keys there.
        const std::basic_string<TCHAR> root = TEXT("Software\\") + m_company;
        ::RegDeleteTree(HKEY_CURRENT_USER, root.c_str());
        ::RegDeleteKey(HKEY_CURRENT_USER, root.c_str());
    }
    // Spells out the expected layout, Software, company, application name, section, so that the
    // registry can be read without the profile functions.
    std::basic_string<TCHAR> SectionPath(LPCTSTR section) const
    {
        return TEXT("Software\\") + m_company + TEXT("\\") + TestApp().m_pszAppName + TEXT("\\") + section;
    }
    std::basic_string<TCHAR> m_company;
};

TEST_F(ProfileTest, IntegersRoundTripUnderTheApplicationKey)
{
    CWinApp& app = TestApp();
    EXPECT_EQ(app.GetProfileInt(TEXT("Position"), TEXT(""), 17), 17u) << "missing: the default";
    ASSERT_TRUE(app.WriteProfileInt(TEXT("Position"), TEXT(""), 3));
    ASSERT_TRUE(app.WriteProfileInt(TEXT("Position"), TEXT("Negative"), -5));
    EXPECT_EQ(app.GetProfileInt(TEXT("Position"), TEXT(""), 17), 3u);
    // The value comes back unsigned, so -5 arrives as 0xFFFFFFFB and the cast restores the sign.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(TEXT("Position"), TEXT("Negative"), 0)), -5);

    // The empty name is the section key's default value, a REG_DWORD.
    HKEY hKey = NULL;
    ASSERT_EQ(::RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(TEXT("Position")).c_str(), 0, KEY_READ, &hKey),
              ERROR_SUCCESS);
    // On input cb is the size of the buffer; the call replaces it with the size of the data.
    DWORD dwType = 0, dwValue = 0, cb = sizeof(dwValue);
    EXPECT_EQ(::RegQueryValueEx(hKey, NULL, NULL, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cb), ERROR_SUCCESS);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(dwValue, 3u);
    ::RegCloseKey(hKey);
}

TEST_F(ProfileTest, BinaryValuesRoundTripWhateverTheirSize)
{
    CWinApp& app = TestApp();
    // All sizes go to the same value name, so each write must replace a value of another length.
    // The size is part of the byte pattern: 8 bytes start with 8 and 44 bytes with 44, so
    // leftovers of the previous round would be noticed.
    for (UINT size : {0u, 8u, 44u, 64u, 100000u}) {
        std::unique_ptr<BYTE[]> data(new BYTE[size ? size : 1]);
        for (UINT i = 0; i < size; ++i)
            data[i] = static_cast<BYTE>(i * 7 + size);
        ASSERT_TRUE(app.WriteProfileBinary(TEXT("FileList"), TEXT("Column"), data.get(), size));
        LPBYTE pRead = NULL;
        // A number that is none of the tested sizes, so even for size 0 the check proves that the
        // count was written.
        UINT nRead = 12345;
        ASSERT_TRUE(app.GetProfileBinary(TEXT("FileList"), TEXT("Column"), &pRead, &nRead)) << size;
        EXPECT_EQ(nRead, size);
        EXPECT_TRUE(size == 0 || memcmp(pRead, data.get(), size) == 0) << size;
        // The buffer belongs to the caller and is freed with delete[], which also accepts a null
        // pointer.
        delete[] pRead;
    }
}

TEST_F(ProfileTest, MissingOrMistypedValuesGiveTheDefaults)
{
    CWinApp& app = TestApp();
    // Deliberately not null and never dereferenced: a failed read must reset both outputs, not
    // leave them as they were.
    LPBYTE pRead = reinterpret_cast<LPBYTE>(1);
    UINT nRead = 99;
    EXPECT_FALSE(app.GetProfileBinary(TEXT("FileList"), TEXT("SortEx"), &pRead, &nRead));
    EXPECT_EQ(pRead, nullptr);
    EXPECT_EQ(nRead, 0u);

    ASSERT_TRUE(app.WriteProfileInt(TEXT("FileList"), TEXT("SortEx"), 4));
    EXPECT_FALSE(app.GetProfileBinary(TEXT("FileList"), TEXT("SortEx"), &pRead, &nRead))
        << "a number is no binary value";
    BYTE bytes[2] = {1, 2};
    ASSERT_TRUE(app.WriteProfileBinary(TEXT("FileList"), TEXT("Bytes"), bytes, 2));
    EXPECT_EQ(app.GetProfileInt(TEXT("FileList"), TEXT("Bytes"), 9), 9u) << "bytes are no number";
}

TEST_F(ProfileTest, StringsRoundTripAndAreCutToTheBuffer)
{
    CWinApp& app = TestApp();
    TCHAR szBuffer[8];
    EXPECT_FALSE(app.GetProfileStringBuffer(TEXT("S"), TEXT("Name"), TEXT("dflt"), szBuffer, 8));
    EXPECT_EQ(lstrcmp(szBuffer, TEXT("dflt")), 0);
    ASSERT_TRUE(app.WriteProfileString(TEXT("S"), TEXT("Name"), TEXT("Velmora Quillary")));
    EXPECT_TRUE(app.GetProfileStringBuffer(TEXT("S"), TEXT("Name"), TEXT("dflt"), szBuffer, 8));
    // The buffer of 8 holds seven characters and the terminator, which cuts the text after
    // "Velmora". The call still returns TRUE, as FALSE is for a missing value.
    EXPECT_EQ(lstrcmp(szBuffer, TEXT("Velmora")), 0);
    // Writing NULL removes the value, so the next read falls back to its default.
    ASSERT_TRUE(app.WriteProfileString(TEXT("S"), TEXT("Name"), NULL));
    EXPECT_FALSE(app.GetProfileStringBuffer(TEXT("S"), TEXT("Name"), TEXT("gone"), szBuffer, 8));
}

}  // namespace
