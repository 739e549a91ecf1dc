// CString in the character set of the build (wide or multi-byte).
#include "CoreTestUtil.h"

// Exercises CString through the calls that path, message and buffer code makes of it, comparing
// results with literals. Each test builds its own strings, so the tests share no state and can run
// in any order. Within a test many steps work on the string left by the step before, so moving or
// dropping one changes what the later ones expect. _T and TCHAR let the same expectations hold in
// a wide and in a multi-byte build.
TEST(CString, FindMidLeftRightCutPathsAsCallersDo) {
    const CString path(_T("C:\\Music\\Album.Live\\song.name.wma"));
    const int slash = path.ReverseFind(_T('\\'));
    EXPECT_EQ(19, slash);
    EXPECT_EQ(CString(_T("C:\\Music\\Album.Live\\")), path.Left(slash + 1));
    EXPECT_EQ(CString(_T("song.name.wma")), path.Mid(slash + 1));
    const int dot = path.ReverseFind(_T('.'));
    EXPECT_EQ(CString(_T("wma")), path.Mid(dot + 1));
    EXPECT_EQ(CString(_T("wma")), path.Right(3));
    // The search starts at index 3, just past the backslash of "C:\" at index 2, so it finds the
    // one at 8.
    EXPECT_EQ(8, path.Find(_T('\\'), 3));
    EXPECT_EQ(14, path.Find(_T(".Live")));
    EXPECT_EQ(-1, path.Find(_T(".mp3")));
    EXPECT_EQ(-1, path.ReverseFind(_T('#')));
    EXPECT_EQ(2, path.FindOneOf(_T("\\.")));

    // Out-of-range counts are clamped rather than failing.
    struct Case { int first, count; const TCHAR* expected; };
    const CString s(_T("abcdef"));
    // A negative start becomes 0 without shortening the count: Mid(-2, 3) gives "abc", not "a". A
    // count past the end stops there, and a start at or past the length gives an empty string.
    for (const Case& c : {Case{-2, 3, _T("abc")}, Case{4, 10, _T("ef")}, Case{6, 1, _T("")}, Case{9, 1, _T("")},
                          Case{2, -1, _T("")}}) {
        EXPECT_EQ(CString(c.expected), s.Mid(c.first, c.count)) << c.first << "," << c.count;
    }
    EXPECT_EQ(CString(_T("abcdef")), s.Left(99));
    EXPECT_EQ(CString(_T("")), s.Right(-1));
    EXPECT_EQ(CString(_T("cdef")), s.Mid(2));
}

TEST(CString, FormatMatchesThePlatformPrintf) {
    CString s;
    s.Format(_T("%s (%d)%s"), CString(_T("C:\\out\\song")), 2, CString(_T(".mp3")));
    EXPECT_EQ(CString(_T("C:\\out\\song (2).mp3")), s);
    // 12.345f is stored as slightly more than 12.345, so two decimals round up to 12.35.
    s.Format(_T("Time elapsed %.2f secs, speed %.2fx."), 12.345f, 80.0);
    EXPECT_EQ(CString(_T("Time elapsed 12.35 secs, speed 80.00x.")), s);
    s.Format(_T("%5.2lf%%|%03d |%02d:%02d:%02d"), 7.5, 7, 1, 2, 3);
    EXPECT_EQ(CString(_T(" 7.50%|007 |01:02:03")), s);
    // 0x100000000 is 2^32, which a 32-bit read would print as 0; the second value is the largest
    // that 64 bits hold.
    s.Format(_T("%I64u/%llu"), 0x100000000ULL, 18446744073709551615ULL);
    EXPECT_EQ(CString(_T("4294967296/18446744073709551615")), s);
    TCHAR buf[16] = _T("buffer");
    s.Format(_T("[%s][%s]"), buf, _T("literal"));
    EXPECT_EQ(CString(_T("[buffer][literal]")), s);
    s.AppendFormat(_T("+%c"), _T('x'));
    EXPECT_EQ(CString(_T("[buffer][literal]+x")), s);

    // Longer than any fixed first guess at the size.
    CString big(_T('z'), 5000);
    s.Format(_T("<%s>"), big);
    EXPECT_EQ(5002, s.GetLength());
    // The length alone would not show a damaged tail, so the closing bracket is checked too.
    EXPECT_EQ(CString(_T("z>")), s.Right(2));
}

TEST(CString, GetBufferAndReleaseBuffer) {
    CString s(_T("abc"));
    TCHAR* p = s.GetBuffer(MAX_PATH);
    EXPECT_EQ(0, lstrcmp(p, _T("abc")));  // the old text stays in the buffer
    lstrcpy(p, _T("C:\\Windows\\system32\\regsvr32.exe"));
    s.ReleaseBuffer();
    EXPECT_EQ(32, s.GetLength());
    EXPECT_EQ(CString(_T("C:\\Windows\\system32\\regsvr32.exe")), s);

    DWORD n = GetModuleFileName(nullptr, s.GetBuffer(MAX_PATH), MAX_PATH);
    // Without an argument the new length is measured up to the terminator that the API wrote. It
    // has to match the returned count, which leaves the terminator out.
    s.ReleaseBuffer();
    EXPECT_EQ(static_cast<int>(n), s.GetLength());

    p = s.GetBuffer(10);
    memcpy(p, _T("0123456789"), 10 * sizeof(TCHAR));  // fills it without a terminator
    // The length must be given here, as there is no terminator to measure to.
    s.ReleaseBuffer(4);
    EXPECT_EQ(CString(_T("0123")), s);

    // Cuts "0123" to "012" but keeps those characters, so overwriting the first gives "x12".
    p = s.GetBufferSetLength(3);
    p[0] = _T('x');
    s.ReleaseBuffer();
    EXPECT_EQ(CString(_T("x12")), s);
}

TEST(CString, CaseTrimReplaceInsertDelete) {
    CString ext(_T("Wma"));
    EXPECT_EQ(CString(_T("WMA")), ext.MakeUpper());
    EXPECT_EQ(CString(_T("wma")), ext.MakeLower());

    CString t(_T(" \t padded \r\n"));
    EXPECT_EQ(CString(_T("padded")), t.Trim());
    CString q(_T("\"quoted\""));
    EXPECT_EQ(CString(_T("quoted")), q.Trim(_T('"')));

    CString r(_T("a%1b%1"));
    EXPECT_EQ(2, r.Replace(_T("%1"), _T("%1%1")));  // the inserted text is not searched again
    EXPECT_EQ(CString(_T("a%1%1b%1%1")), r);
    EXPECT_EQ(4, r.Replace(_T('%'), _T('#')));
    EXPECT_EQ(4, r.Remove(_T('#')));
    EXPECT_EQ(CString(_T("a11b11")), r);
    r.Insert(1, _T("--"));
    // An index past the end appends.
    r.Insert(100, _T('!'));
    EXPECT_EQ(CString(_T("a--11b11!")), r);
    r.Delete(1, 2);
    // By now the string is "a11b11!", so only the "!" at index 6 is left to delete.
    r.Delete(6, 50);
    EXPECT_EQ(CString(_T("a11b11")), r);
}

TEST(CString, ComparisonsAndConcatenation) {
    CString a(_T("abc"));
    EXPECT_TRUE(a == _T("abc"));
    EXPECT_TRUE(_T("abc") == a);
    EXPECT_TRUE(a != _T("ABC"));
    EXPECT_EQ(0, a.CompareNoCase(_T("ABC")));
    EXPECT_LT(a.Compare(_T("abd")), 0);
    EXPECT_GT(a.Compare(_T("ab")), 0);
    EXPECT_EQ(CString(_T("x-abc-y")), _T("x-") + a + _T('-') + CString(_T("y")));
    CString e;
    EXPECT_TRUE(e.IsEmpty());
    // A null pointer compares, and below assigns, like an empty string.
    EXPECT_EQ(0, e.Compare(nullptr));
    e = static_cast<const TCHAR*>(nullptr);
    EXPECT_TRUE(e.IsEmpty());
    CString self(_T("self"));
    // The source lies inside the string's own buffer, so the assignment must not free or overwrite
    // it before the copy is done.
    self = self.GetString() + 1;  // assigning a part of itself
    EXPECT_EQ(CString(_T("elf")), self);
}

TEST(CString, BadIndexRaisesInvalidArgument) {
    CString s(_T("ab"));
    EXPECT_EQ(_T('b'), s.GetAt(1));
    // Index 2 equals the length, so it is already out of range.
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { s.GetAt(2); }));
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { s.SetAt(-1, _T('x')); }));
    EXPECT_FALSE(s.LoadString(12345));  // no such string resource
    // The failed load also clears the earlier "ab".
    EXPECT_TRUE(s.IsEmpty());
    TCHAR text[64];
    CInvalidArgException e;
    EXPECT_TRUE(e.GetErrorMessage(text, 64));
    EXPECT_STREQ(_T("Encountered an improper argument."), text);
}

TEST(CString, AllocSysStringGivesAWideCopy) {
    CString s(_T("C:\\a b\\c.wma"));
    BSTR b = s.AllocSysString();
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(12u, SysStringLen(b));
    EXPECT_STREQ(L"C:\\a b\\c.wma", b);
    // The BSTR is a separate allocation that belongs to the caller.
    SysFreeString(b);
}
