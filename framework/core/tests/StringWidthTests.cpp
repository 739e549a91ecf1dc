// CStringA and CStringW side by side, and double-byte aware searches.
#include "CoreTestUtil.h"

#include <cstdlib>

TEST(CStringWidths, ConvertThroughTheAnsiCodePage) {
    CStringW w(L"abc \u00e9");
    CStringA a(w);
    CStringW back(a);
    if (GetACP() == 1252) {
        EXPECT_EQ(CStringA("abc \xe9"), a);
    }
    EXPECT_EQ(w, back);
    CStringA fromWide = L"wide";
    EXPECT_EQ(CStringA("wide"), fromWide);
    CStringW fromNarrow;
    fromNarrow = "narrow";
    EXPECT_EQ(CStringW(L"narrow"), fromNarrow);
}

TEST(CStringWidths, FormatTakesTheOtherWidthWithCapitalS) {
    CStringW w;
    w.Format(L"%s|%S|%hs|%ls", CStringW(L"wide"), CStringA("narrow"), "h", L"l");
    EXPECT_EQ(CStringW(L"wide|narrow|h|l"), w);
    CStringA a;
    a.Format("%s|%S|%hs|%ls", CStringA("narrow"), CStringW(L"wide"), "h", L"l");
    EXPECT_EQ(CStringA("narrow|wide|h|l"), a);
}

// Shift-JIS (code page 932): 0x95 0x5C is one character whose trail byte is a backslash.
TEST(Mbcs, SearchesSkipTrailBytesOfDoubleByteCharacters) {
    const char path[] = "C:\\\x95\x5C\\dir\x95\x5C";  // C:\<kanji>\dir<kanji>
    const int len = static_cast<int>(sizeof(path) - 1);
    ASSERT_TRUE(fx::IsLeadByte(0x95, 932));
    EXPECT_FALSE(fx::IsLeadByte(0x5C, 932));
    EXPECT_EQ(5, fx::MbcsReverseFind(path, len, '\\', 932));
    EXPECT_EQ(10, fx::MbcsReverseFind(path, len, '\\', 1252));  // single-byte code page: every byte counts
    EXPECT_EQ(2, fx::MbcsFind(path, len, '\\', 0, 932));
    EXPECT_EQ(5, fx::MbcsFind(path, len, '\\', 3, 932));
    EXPECT_EQ(-1, fx::MbcsFind(path, len, '\\', 6, 932));
    EXPECT_EQ(-1, fx::MbcsFindString(path, len, "\\d", 2, 6, 932));
    EXPECT_EQ(5, fx::MbcsFindString(path, len, "\\d", 2, 0, 932));
    EXPECT_EQ(-1, fx::MbcsReverseFind("\x95\x5C", 2, '\\', 932));
    // A lead byte at the very end has no trail byte and is taken as it is.
    EXPECT_EQ(1, fx::MbcsReverseFind("a\\\x95", 3, '\\', 932));
}

// Run with a Japanese ANSI code page (see CMakeLists.txt), CStringA itself is double-byte aware.
TEST(Mbcs, CStringAUsesTheAnsiCodePage) {
    const char* expected = getenv("QUILLARY_EXPECT_ACP");
    if (expected) {
        ASSERT_EQ(static_cast<UINT>(atoi(expected)), GetACP());
    }
    if (GetACP() != 932)
        GTEST_SKIP() << "ANSI code page is " << GetACP();
    CStringA path("C:\\App\\\x95\x5C");
    EXPECT_EQ(6, path.ReverseFind('\\'));
    EXPECT_EQ(CStringA("C:\\App\\"), path.Left(path.ReverseFind('\\') + 1));
    CStringA upper("a\x82\x61z");  // a, full-width a (0x82 0x61), z
    upper.MakeUpper();
    EXPECT_EQ(CStringA("A\x82\x61Z"), upper);
}
