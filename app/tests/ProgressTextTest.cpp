// The progress dialog's window-free texts: percentages, speeds, remaining
// times and the log's columns.
#include <gtest/gtest.h>

#include "ListText.h"
#include "ProgressText.h"
#include "TestSupport.h"

using testing_support::Narrow;

namespace {
std::string N(const CString& s)
{
    return Narrow(static_cast<LPCWSTR>(s));
}
}  // namespace

TEST(ProgressText, DonePercentClampedAbovePaddedToFive)
{
    struct Case {
        float percent;
        const char* text;
        int bar;  // the bar's position: truncated
    } cases[] = {{0.0f, " 0.00%", 0},      {5.0f, " 5.00%", 5},          {37.5f, "37.50%", 37},
                 {99.999f, "100.00%", 99}, {100.7f, "100.00%", 100},     {-1.5f, "-1.50%", -1}};
    for (const Case& c : cases) {
        const float clamped = ClampPercent(c.percent);
        EXPECT_EQ(N(FormatDonePercent(clamped)), c.text) << c.percent;
        EXPECT_EQ(int(clamped), c.bar) << c.percent;
    }
}

TEST(ProgressText, SpeedsAndRemainingTimes)
{
    EXPECT_EQ(N(FormatSpeed(300.0f, 120.0f)), "  2.50x");
    EXPECT_EQ(N(FormatSpeed(12.0f, 10.0f)), "  1.20x");
    EXPECT_EQ(N(FormatSpeed(1234.5f, 10.0f)), " 123.45x");
    EXPECT_EQ(N(FormatSpeed(0.0f, 0.2f)), "  0.00x");
    // A file that failed at once may end within the same tick as it began.
    EXPECT_EQ(N(FormatSpeed(0.0f, 0.0f)), "  0.00x");
    EXPECT_EQ(N(FormatSpeed(1.5f, 0.0f)), "  0.00x");
    // 25 % after 30 s: 90 s to go; remaining times truncate toward zero.
    EXPECT_EQ(RemainingSeconds(25.0f, 30.0f), 90);
    EXPECT_EQ(N(FormatHms(RemainingSeconds(25.0f, 30.0f))), "00:01:30");
    EXPECT_EQ(RemainingSeconds(30.0f, 10.0f), 23);  // 23.33...
    EXPECT_EQ(RemainingSeconds(100.0f, 10.0f), 0);
    EXPECT_EQ(RemainingSeconds(0.5f, 3600.0f), 716400);
}

TEST(ProgressText, ElapsedSecondsAcrossTheTickWrap)
{
    EXPECT_FLOAT_EQ(SecondsBetween(1000, 31000), 30.0f);
    EXPECT_FLOAT_EQ(SecondsBetween(0xFFFFFF00u, 0x00000064u), 0.356f);
    // 100 ms are not above the 0.1 s threshold, 101 ms are.
    EXPECT_FALSE(SecondsBetween(0, 100) > 0.1f);
    EXPECT_TRUE(SecondsBetween(0, 101) > 0.1f);
}

TEST(ProgressText, LogNumberAndTime)
{
    EXPECT_EQ(N(FormatLogNumber(1)), "001 ");
    EXPECT_EQ(N(FormatLogNumber(999)), "999 ");
    EXPECT_EQ(N(FormatLogNumber(1000)), "1000 ");
    EXPECT_EQ(N(FormatLogTime(7, 5, 9)), "07:05:09");
    EXPECT_EQ(N(FormatLogTime(-1, -1, -1)), "-1:-1:-1");
}
