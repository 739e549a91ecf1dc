// CFile, CFileException, CFileFind and CTime against real files.
#include "CoreTestUtil.h"
#include "TestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

// Going through CStringW lets the same call work in a build where CString is ANSI. The text ends
// at the first zero character.
CString T(const std::wstring& s) { return CString(CStringW(s.c_str())); }

// An existing file is emptied first, and n may be 0 for an empty file. The handle is closed here
// so that it cannot affect the sharing of later opens.
void WriteFile(const CString& path, const char* bytes, UINT n) {
    CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    f.Write(bytes, n);
    f.Close();
}

// Another program's handle on the file.
HANDLE OpenOther(const CString& path, DWORD access, DWORD share) {
    // Sharing is checked both ways: the access asked for against what earlier handles share, and
    // share against the access they already have. The caller closes the handle.
    return CreateFile(path, access, share, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
}

// Like the caller that only tests whether a file can be opened.
CString TryOpen(const CString& path, UINT flags) {
    // Open reports failure through fe instead of throwing, so the result is either "ok" or the
    // text of the exception.
    CFile f;
    CFileException fe;
    if (f.Open(path, flags, &fe)) {
        f.Close();
        return _T("ok");
    }
    TCHAR text[1024];
    fe.GetErrorMessage(text, 1024);
    return text;
}

}  // namespace

TEST(CFile, OpenFlagsAndSharingAgainstAnotherHandle) {
    TempDir dir(L"cfile");
    const CString path = T(dir / L"song.wma");
    WriteFile(path, "0123456789", 10);
    // The values are fixed bits: typeBinary 0x8000 and shareDenyNone 0x40 make 0x8040, as modeRead
    // adds nothing.
    const UINT probe = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
    const UINT denyWrite = CFile::modeRead | CFile::shareDenyWrite;
    EXPECT_EQ(0x8040u, probe);
    EXPECT_EQ(0x20u, denyWrite);
    const CString sharing = _T("A sharing violation occurred while accessing ") + path + _T(".");

    // A null probe stands for the sharing text, which contains the path and so cannot be a
    // constant in the table.
    struct Case { DWORD access, share; const TCHAR* probe; bool denyWriteOk; };
    const Case cases[] = {
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, _T("ok"), true},   // another reader
        {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, _T("ok"), false},  // a writer that shares
        {GENERIC_READ, FILE_SHARE_READ, _T("ok"), true},  // a reader that denies writing
        {GENERIC_READ, 0, nullptr, false},                 // locked by another program
    };
    for (const Case& c : cases) {
        // Both opens only read, so a handle that shares reading lets the probe in. Denying writers
        // fails against the second row, whose handle already has write access, and the last row
        // shares nothing, so both attempts fail.
        HANDLE other = OpenOther(path, c.access, c.share);
        ASSERT_NE(INVALID_HANDLE_VALUE, other);
        EXPECT_EQ(c.probe ? CString(c.probe) : sharing, TryOpen(path, probe)) << c.access << "/" << c.share;
        EXPECT_EQ(c.denyWriteOk ? CString(_T("ok")) : sharing, TryOpen(path, denyWrite)) << c.access << "/" << c.share;
        // The handle must go before the next row, or its share mode would decide that row's result
        // too.
        CloseHandle(other);
    }

    // And the other way round: our flags bind other openers.
    CFile held(path, CFile::modeRead | CFile::shareDenyWrite);
    HANDLE writer = OpenOther(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    // The error code has to be read before another platform call can overwrite it.
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
    HANDLE reader = OpenOther(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    CloseHandle(reader);
    held.Close();
    // The earlier CFile had to be closed first: its read access would conflict with an open that
    // shares nothing.
    CFile exclusive(path, CFile::modeRead | CFile::shareExclusive);
    EXPECT_EQ(INVALID_HANDLE_VALUE, OpenOther(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
}

TEST(CFile, FailuresCarryTheStandardTexts) {
    TempDir dir(L"cfile");
    const CString missing = T(dir / L"missing.wma");
    // The folder itself does not exist, so even modeCreate fails, and with the path error instead
    // of the one for a missing file.
    const CString badFolder = T(dir / L"no such folder\\Config.ini");
    EXPECT_EQ(missing + _T(" was not found."), TryOpen(missing, CFile::modeRead));
    EXPECT_EQ(badFolder + _T(" contains an incorrect path."),
              TryOpen(badFolder, CFile::modeCreate | CFile::modeReadWrite));

    CFileException fe;
    CFile f;
    ASSERT_FALSE(f.Open(badFolder, CFile::modeCreate | CFile::modeWrite, &fe));
    EXPECT_EQ(CFileException::badPath, fe.m_cause);
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, fe.m_lOsError);
    EXPECT_EQ(badFolder, fe.m_strFileName);

    // The constructor raises the same as a heap exception.
    try {
        // The exception arrives by pointer and belongs to the catcher, who frees it with Delete.
        CFile thrown(missing, CFile::modeRead);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e->m_lOsError);
        EXPECT_EQ(missing, e->m_strFileName);
        e->Delete();
    }

    // Each row is checked twice: the system code must map to the cause, and the cause must give
    // the text to the letter, which for badSeek has no full stop. The last row shows that a code
    // without a mapping falls back to genericException.
    struct Case { LONG os; int cause; const TCHAR* text; };
    const Case cases[] = {
        {ERROR_ACCESS_DENIED, CFileException::accessDenied, _T("Access to x.wma was denied.")},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation, _T("A sharing violation occurred while accessing x.wma.")},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation, _T("A locking violation occurred while accessing x.wma.")},
        {ERROR_DISK_FULL, CFileException::diskFull, _T("Disk full while accessing x.wma.")},
        {ERROR_HANDLE_EOF, CFileException::endOfFile, _T("An attempt was made to access x.wma past its end.")},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles, _T("Could not open x.wma because there are too many open files.")},
        {ERROR_INVALID_NAME, CFileException::badPath, _T("x.wma contains an incorrect path.")},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek, _T("Seek failed on x.wma")},
        {ERROR_CRC, CFileException::hardIO, _T("A hardware I/O error was reported while accessing x.wma.")},
        {12345, CFileException::genericException, _T("An unexpected error occurred while accessing x.wma.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(c.os)) << c.os;
        // An exception built as a local is destroyed with its scope and takes no Delete.
        CFileException e(c.cause, c.os, _T("x.wma"));
        EXPECT_EQ(CString(c.text), e.GetErrorMessage()) << c.os;
    }
    // Without a file name, the text uses "an unnamed file" in its place.
    CFileException unnamed(CFileException::fileNotFound);
    EXPECT_EQ(CString(_T("an unnamed file was not found.")), unnamed.GetErrorMessage());

    // A small buffer gets the text cut to fit, terminated.
    TCHAR small[8];
    // The starting value of 99 makes it visible that the call sets the help context to 0.
    UINT help = 99;
    CFileException e(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, _T("C:\\x.wma"));
    EXPECT_TRUE(e.GetErrorMessage(small, 8, &help));
    // The path alone has eight characters. A buffer of eight holds seven and the terminator, so
    // the text stops at "C:\x.wm".
    EXPECT_EQ(CString(_T("C:\\x.wm")), CString(small));
    EXPECT_EQ(0u, help);
}

TEST(CFile, ReadWriteSeekAndNames) {
    TempDir dir(L"cfile");
    const CString path = T(dir / L"data.file.bin");
    CFile f(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite);
    EXPECT_EQ(path, f.GetFilePath());
    EXPECT_EQ(CString(_T("data.file.bin")), f.GetFileName());
    // The title drops only what follows the last dot.
    EXPECT_EQ(CString(_T("data.file")), f.GetFileTitle());
    f.Write("abcdef", 6);
    EXPECT_EQ(6u, f.GetLength());
    // Four back from the end of six bytes is position 2, so the read of eight delivers just
    // "cdef". The zeroed buffer supplies the terminator that Read does not write.
    EXPECT_EQ(2u, f.Seek(-4, CFile::end));
    char buf[8] = {};
    EXPECT_EQ(4u, f.Read(buf, 8));
    EXPECT_STREQ("cdef", buf);
    // Reading at the end returns 0 and raises nothing.
    EXPECT_EQ(0u, f.Read(buf, 8));
    f.SetLength(3);
    EXPECT_EQ(3u, f.GetLength());
    f.Close();
    EXPECT_EQ(CFile::hFileNull, f.m_hFile);

    // modeNoTruncate keeps the three bytes of an existing file. The same open without it, further
    // down, empties the file.
    CFile keep(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(3u, keep.GetLength());
    keep.Close();
    CFile truncate(path, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(0u, truncate.GetLength());
    // Left open: the destructor closes it, so that the folder can be removed.
}

TEST(CFileFind, WalksEveryMatchOfAWildcard) {
    TempDir dir(L"ffind");
    WriteFile(T(dir / L"a.wma"), "12345", 5);
    WriteFile(T(dir / L"b.WMA"), "", 0);
    WriteFile(T(dir / L"c.mp3"), "x", 1);
    ASSERT_TRUE(CreateDirectory(T(dir / L"d.wma"), NULL));

    std::vector<std::wstring> names;
    CFileFind ff;
    // FindFile only starts the search: FindNextFile must be called before the first name can be
    // read. Its result tells whether another match follows, so the body still has to handle the
    // match for which it returned false.
    BOOL found = ff.FindFile(T(dir / L"*.wma"));
    while (found) {
        found = ff.FindNextFile();
        names.push_back(CStringW(ff.GetFileName()).GetString());
        EXPECT_EQ(T(dir.Path()) + ff.GetFileName(), ff.GetFilePath());
        // IsDirectory returns a BOOL, in which any nonzero value means true, so it is reduced to a
        // bool before the comparison.
        EXPECT_EQ(ff.GetFileName() == _T("d.wma"), !!ff.IsDirectory());
        if (ff.GetFileName() == _T("a.wma")) {
            EXPECT_EQ(5u, ff.GetLength());
            EXPECT_EQ(CString(_T("a")), ff.GetFileTitle());
        }
    }
    // The file system sets the order of the matches, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"a.wma", L"b.WMA", L"d.wma"}), names);

    // An exact path: one match, and FindNextFile says at once that it is the last.
    ASSERT_TRUE(ff.FindFile(T(dir / L"c.mp3")));
    EXPECT_FALSE(ff.FindNextFile());
    EXPECT_EQ(CString(_T("c.mp3")), ff.GetFileName());
    EXPECT_EQ(1u, ff.GetLength());
    EXPECT_FALSE(ff.FindNextFile());  // nothing more to move onto
    EXPECT_EQ(CString(_T("c.mp3")), ff.GetFileName());

    EXPECT_FALSE(ff.FindFile(T(dir / L"*.ogg")));
    // The failed search leaves no current match, not even the earlier one, so asking for a name
    // raises.
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { ff.GetFileName(); }));

    int dots = 0, entries = 0;
    found = ff.FindFile(T(dir / L"*.*"));
    while (found) {
        found = ff.FindNextFile();
        ++entries;
        dots += ff.IsDots() ? 1 : 0;
    }
    EXPECT_EQ(2, dots);
    // The pattern meets three files and one folder, plus the two dot entries.
    EXPECT_EQ(6, entries);
    ff.Close();
}

TEST(CTime, LastWriteTimeInLocalTime) {
    TempDir dir(L"ctime");
    const CString path = T(dir / L"dated.wma");
    WriteFile(path, "x", 1);
    // The third field, the day of the week, is ignored when this is converted to a FILETIME.
    SYSTEMTIME utc = {2011, 5, 0, 9, 14, 3, 7, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    // The right to write attributes is enough for SetFileTime; the content is not opened for
    // writing.
    HANDLE h = CreateFile(path, FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ASSERT_TRUE(SetFileTime(h, NULL, NULL, &ft));
    CloseHandle(h);

    // The expected text is computed, not written out, because the local hour and even the day
    // depend on the machine's time zone. The GMT form below can be compared with a constant.
    FILETIME localFt;
    SYSTEMTIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &localFt));
    ASSERT_TRUE(FileTimeToSystemTime(&localFt, &local));
    CString expected;
    expected.Format(_T("%04d/%02d/%02d %02d:%02d:%02d"), local.wYear, local.wMonth, local.wDay, local.wHour,
                    local.wMinute, local.wSecond);

    CFileFind ff;
    ASSERT_TRUE(ff.FindFile(path));
    // The search has to be moved onto its match before the time can be read.
    ff.FindNextFile();
    CTime t;
    ASSERT_TRUE(ff.GetLastWriteTime(t));
    EXPECT_EQ(expected, t.Format(_T("%Y/%m/%d %H:%M:%S")));
    EXPECT_EQ(CString(_T("2011/05/09 14:03:07")), t.FormatGmt(_T("%Y/%m/%d %H:%M:%S")));
    EXPECT_EQ(local.wHour, t.GetHour());
    EXPECT_EQ(local.wDay, t.GetDay());
}

TEST(CTime, FieldsAndRejectedTimes) {
    // The constructor takes its fields as local time, so Format returns the same ones in whatever
    // zone the test runs.
    CTime t(2011, 5, 9, 14, 3, 7);
    EXPECT_EQ(CString(_T("2011/05/09 14:03:07")), t.Format(_T("%Y/%m/%d %H:%M:%S")));
    EXPECT_EQ(2011, t.GetYear());
    EXPECT_EQ(5, t.GetMonth());
    EXPECT_EQ(7, t.GetSecond());
    // Days count from Sunday as 1, which makes Monday 2.
    EXPECT_EQ(2, t.GetDayOfWeek());  // a Monday
    EXPECT_EQ(CTimeSpan(1, 0, 0, 0), CTime(2011, 5, 10, 14, 3, 7) - t);

    // The clock is read before CTime reads it, which gives the lower bound; two seconds allow for
    // a slow run.
    const __time64_t now = _time64(NULL);
    const CTime current = CTime::GetCurrentTime();
    EXPECT_LE(now, current.GetTime());
    EXPECT_LE(current.GetTime(), now + 2);

    // A last-write time of 1960 cannot be held: the conversion raises.
    SYSTEMTIME old = {1960, 1, 0, 1, 0, 0, 0, 0};
    FILETIME oldFt;
    ASSERT_TRUE(SystemTimeToFileTime(&old, &oldFt));
    // CTime counts seconds from 1970, so an earlier time has no value it could hold. Month 13 is
    // refused with the same exception.
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { CTime rejected(oldFt); }));
    EXPECT_TRUE(ThrowsFx<CInvalidArgException>([&] { CTime rejected(2011, 13, 1, 0, 0, 0); }));
}
