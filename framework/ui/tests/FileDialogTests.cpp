// The open and save dialogs: the "text|pattern|" filter as the system wants
// it, each text and pattern ended by a zero and the list by one more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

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

}  // namespace
