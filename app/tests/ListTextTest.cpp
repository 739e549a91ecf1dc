// The file list's and the status bar's texts.
#include <gtest/gtest.h>

#include "ListText.h"
#include "TestSupport.h"

using testing_support::Narrow;

namespace {
// Compares the wide texts made by the formatting functions with plain literals, after narrowing
// them here. The cases sit where a text changes form: at zero, at a rounding or carry, and at
// values out of range.
std::string N(const CString& s)
{
    return Narrow(static_cast<LPCWSTR>(s));
}
}  // namespace

// Fractions of a second are cut, not rounded: 3725.9 gives 1 h, 2 min, 5 s. Hours grow past two
// digits, and 6e9 seconds exceeds what 32 bits hold.
TEST(ListText, HoursMinutesSeconds)
{
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},         {0.9, "00:00:00"},        {59.9, "00:00:59"},
                 {3599, "00:59:59"},      {3600, "01:00:00"},       {3725.9, "01:02:05"},
                 {360000, "100:00:00"},   {6e9, "1666666:40:00"}};
    for (const Case& c : cases) EXPECT_EQ(N(FormatHmsOf(c.seconds)), c.text) << c.seconds;
}

TEST(ListText, StatusPanes)
{
    EXPECT_EQ(N(FormatListStatus(0, 0.0, 0.0)), "No file");
    // Sizes are rounded to two decimals, unlike seconds: 6.125 becomes 6.13.
    EXPECT_EQ(N(FormatListStatus(3, 6.125, 360.0)), "3 file(s)   6.13 MB   00:06:00");
    EXPECT_EQ(N(FormatSelectionStatus(0, 0.0, 0.0)), "No file selected");
    EXPECT_EQ(N(FormatSelectionStatus(2, 1.5 + 2.25, 61 + 59.5)), "2 file(s) selected, 3.75 MB   00:02:00");
}

// The type is what follows the last dot, in capitals. Without a dot it is the whole name, and
// after a final dot it is empty.
TEST(ListText, TypeFromTheName)
{
    struct Case {
        const wchar_t* name;
        const char* type;
    } cases[] = {{L"song.Wma", "WMA"}, {L"README", "README"}, {L"a.b.mp3", "MP3"}, {L"trailing.", ""},
                 {L"\u00e9t\u00e9.wma", "WMA"}};
    for (const Case& c : cases) EXPECT_EQ(N(FileTypeOfName(c.name)), c.type);
}

TEST(ListText, PropertyCells)
{
    // Less than a whole second leaves the cell blank instead of showing zeros.
    EXPECT_EQ(N(FormatDurationCell(0.9)), "");
    EXPECT_EQ(N(FormatDurationCell(61.5)), "00:01:01");
    EXPECT_EQ(N(FormatFrequencyCell(22050)), "22050 Hz");
    EXPECT_EQ(N(FormatChannelCell(1)), "1 (Mono)");
    EXPECT_EQ(N(FormatChannelCell(2)), "2 (Stereo)");
    EXPECT_EQ(N(FormatChannelCell(6)), "6");
}

TEST(ListText, FileTimesOfEveryYear)
{
    // Times far outside the years 1970 to 3000 are shown too, in local time
    // (the tests run in the host's time zone; UTC on the build machines).
    TIME_ZONE_INFORMATION tz;
    const bool bUtc = ::GetTimeZoneInformation(&tz) != TIME_ZONE_ID_INVALID && tz.Bias == 0 &&
                      tz.DaylightBias == 0;
    for (WORD year : {WORD(1601), WORD(1899), WORD(2011), WORD(3001), WORD(30000)}) {
        SYSTEMTIME st = {};
        st.wYear = year;
        st.wMonth = 5;
        st.wDay = 9;
        st.wHour = 14;
        st.wMinute = 3;
        st.wSecond = 7;
        FILETIME ft;
        ASSERT_TRUE(::SystemTimeToFileTime(&st, &ft)) << year;
        const std::string text = N(FormatFileTime(ft));
        // The year holds in any time zone, since an offset of some hours cannot carry 9 May into
        // another year. The full text is compared under UTC only.
        EXPECT_EQ(text.substr(0, text.find('/')), std::to_string(year));
        if (bUtc) {
            EXPECT_EQ(text, std::to_string(year) + "/05/09 14:03:07");
        }
    }
    // Windows converts file times below 2^63 only, so this one has no date and gives an empty
    // text.
    FILETIME beyond = {0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(N(FormatFileTime(beyond)), "");
}
