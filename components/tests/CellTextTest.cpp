/*
 * Checks, without a window, how numbers become cell texts and how paths are copied into fixed
 * buffers.
 */
#include "CellText.h"

#include <gtest/gtest.h>

namespace {

TEST(CellText, NumbersAsCellTexts)
{
    // A negative precision drops the zeros after the point but must keep those before it: 3.0
    // gives 3, yet 10.0 stays 10.
    struct Case {
        double value;
        int precision;
        const wchar_t* expected;
    } cases[] = {
        {2.5, -1, L"2.5"}, {3.0, -1, L"3"}, {0.0, -1, L"0"}, {10.0, -1, L"10"},
        {-0.5, -1, L"-0.5"}, {1.23456, 2, L"1.23"}, {1.23456, 0, L"1"}, {100.0, -5, L"100"},
        {1e20, -1, L"100000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCellDouble(c.value, c.precision), c.expected);
}

TEST(CellText, PathsAreCopiedWholeOrNotAtAll)
{
    WCHAR buf[MAX_PATH];
    EXPECT_TRUE(CopyPathBounded(buf, MAX_PATH, L"C:\\Music"));
    EXPECT_STREQ(buf, L"C:\\Music");
    EXPECT_TRUE(CopyPathBounded(buf, MAX_PATH, nullptr));
    EXPECT_STREQ(buf, L"");

    // With its terminator this fills the buffer exactly; one character more must leave an empty
    // string, not a shortened path.
    const std::wstring fits(MAX_PATH - 1, L'a');
    EXPECT_TRUE(CopyPathBounded(buf, MAX_PATH, fits.c_str()));
    EXPECT_EQ(std::wstring(buf), fits);
    const std::wstring tooLong(MAX_PATH, L'a');
    EXPECT_FALSE(CopyPathBounded(buf, MAX_PATH, tooLong.c_str()));
    EXPECT_STREQ(buf, L"");
}

}  // namespace
