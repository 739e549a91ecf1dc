// "Config.ini": reading with defaults and range checks, writing as UTF-16 so
// that every character of the output folder survives, and the encoder text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Settings.h"
#include "SettingsFile.h"
#include "TestSupport.h"

using testing_support::Narrow;
using testing_support::ReadUtf16Lines;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
using testing_support::WriteWholeFile;

namespace {

// The lines of the settings file, which must be UTF-16 with its mark.
std::vector<std::wstring> Utf16Lines(const std::wstring& path)
{
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns nothing. After a
    // failure the lines may be incomplete, so a caller checks their number before it indexes them.
    std::vector<std::wstring> lines;
    EXPECT_TRUE(ReadUtf16Lines(path, lines)) << Narrow(path);
    return lines;
}

// The ASSERT ends only this helper; the test that called it runs on with the failure recorded.
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    ASSERT_TRUE(WriteWholeFile(path, bytes)) << Narrow(path);
}

bool StartsWithUtf16Mark(const std::wstring& path)
{
    const std::string bytes = ReadWholeFile(path);
    // The mark of little-endian UTF-16 is FF FE. The casts matter where char is signed: there the
    // byte FF would be -1 and never equal 0xFF. The size is checked first, so an empty file is
    // simply a no.
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are globals shared by all tests of the program, so each test starts from
        // the defaults instead of what the one before it left.
        g_nFreq = 0;
        g_nLameChannel = 0;
        g_nLameBits = 11;
        g_nFilter = 15;
        g_strOutputFolder = L"";
    }
    TempDir m_dir{L"cfg"};
    // Built from m_dir, which must therefore stay declared above it. The file itself does not
    // exist until a test writes it.
    std::wstring m_path = m_dir / L"Config.ini";
};

}  // namespace

// With a chosen frequency the text names the bitrate the MP3 gets there;
// with the automatic one, the bitrate asked for.
TEST(EncoderStatus, TextForEachKindOfSetting)
{
    // The numbers are places in lists: bits 0 is 8 kbps, 11 is 128 and 16 is 320; freq 1 is 8000
    // Hz, 8 is 44100 and 0 is automatic. Bitrate and frequency are padded to a fixed width.
    // Channel 3 is outside the known 0 to 2, and its text is then left out altogether.
    struct Case {
        int freq, channel, bits;
        const wchar_t* text;
    } cases[] = {
        {0, 0, 11, L"  MP3:  CBR 128 kbps; Automatic Frequency; Automatic Channel;"},
        {0, 2, 16, L"  MP3:  CBR 320 kbps; Automatic Frequency; Stereo;"},
        {0, 1, 0, L"  MP3:  CBR   8 kbps; Automatic Frequency; Mono;"},
        {1, 1, 0, L"  MP3:  CBR   8 kbps;  8000 Hz; Mono;"},
        {8, 2, 16, L"  MP3:  CBR 320 kbps; 44100 Hz; Stereo;"},
        {5, 3, 13, L"  MP3:  CBR 160 kbps; 22050 Hz;"},                    // 192 asked
        {3, 0, 12, L"  MP3:  CBR  64 kbps; 12000 Hz; Automatic Channel;"},  // 160 asked
        {4, 2, 16, L"  MP3:  CBR 160 kbps; 16000 Hz; Stereo;"},             // 320 asked
        {7, 1, 0, L"  MP3:  CBR  32 kbps; 32000 Hz; Mono;"},                // 8 asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(static_cast<LPCWSTR>(FormatEncoderStatus(c.freq, c.channel, c.bits))), Narrow(c.text));
}

TEST(ParseSettingInt, NumbersAndNotNumbers)
{
    // Blanks around a number and a sign before it are accepted. Text after the digits, a lone sign
    // and a number too large for an int are refused as a whole, not cut or wrapped.
    struct Case {
        const wchar_t* text;
        BOOL ok;
        int value;
    } cases[] = {
        {L"14", TRUE, 14},   {L" -3 ", TRUE, -3}, {L"+7", TRUE, 7},       {L"", FALSE, 0},
        {L"abc", FALSE, 0},  {L"12abc", FALSE, 0}, {L"99999999999", FALSE, 0}, {L"-", FALSE, 0},
        {L"-2147483648", TRUE, INT_MIN},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseSettingInt(c.text, &value), c.ok) << Narrow(c.text);
        // After a refusal the value is not looked at, so the test sets no rule for what it holds
        // then.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << Narrow(c.text);
        }
    }
}

TEST_F(SettingsFileTest, MissingKeysTakeTheirDefaults)
{
    WriteBytes(m_path, "[MP3]\r\nLameBits=14\r\n");
    // Set to something other than the default, so the 15 below can only come from the read. The
    // file has no [OUTPUT] section at all.
    g_nFilter = 3;
    ReadSettingsFile(m_path.c_str());
    EXPECT_EQ(g_nLameBits, 14);
    EXPECT_EQ(g_nLameChannel, 0);
    EXPECT_EQ(g_nFreq, 0);
    EXPECT_EQ(g_nFilter, 15);
    EXPECT_EQ(Narrow(static_cast<LPCWSTR>(g_strOutputFolder)), Narrow(static_cast<LPCWSTR>(GetDefaultOutputFolder())));
}

TEST_F(SettingsFileTest, ValuesOutsideTheirRangeTakeTheDefault)
{
    // The first row lies one step outside each range, the second at the top of each: 8, 2 and 16.
    // The third has text that is no whole number, and the last shows that blanks around a value do
    // no harm and that 0 is a valid bitrate.
    struct Case {
        const char* file;
        short freq, channel, bits;
        int filter;
    } cases[] = {
        {"[MP3]\r\nFreq=9\r\nLameChannel=-1\r\nLameBits=17\r\n", 0, 0, 11, 15},
        {"[MP3]\r\nFreq=8\r\nLameChannel=2\r\nLameBits=16\r\n[OUTPUT]\r\nFilter=7\r\n", 8, 2, 16, 7},
        {"[MP3]\r\nFreq=x\r\nLameChannel=1.5\r\nLameBits=65547\r\n[OUTPUT]\r\nFilter=seven\r\n", 0, 0, 11, 15},
        {"[MP3]\r\nFreq= 3 \r\nLameChannel=1\r\nLameBits=0\r\n", 3, 1, 0, 15},
    };
    // The globals are not reset between rows. The second row leaves 8, 2, 16 and 7 behind, so the
    // third passes only if a bad value is replaced by the default and not merely ignored.
    for (const Case& c : cases) {
        WriteBytes(m_path, c.file);
        ReadSettingsFile(m_path.c_str());
        EXPECT_EQ(g_nFreq, c.freq) << c.file;
        EXPECT_EQ(g_nLameChannel, c.channel) << c.file;
        EXPECT_EQ(g_nLameBits, c.bits) << c.file;
        EXPECT_EQ(g_nFilter, c.filter) << c.file;
    }
}

TEST_F(SettingsFileTest, OutputFolderAsStoredAndCutAt1023Characters)
{
    // An empty value names no folder: it counts as missing.
    for (const char* empty : {"DesDir=", "DesDir=   ", " DesDir = "}) {
        // A folder from before, which the read must replace with the default and not keep.
        g_strOutputFolder = L"D:\\Before\\";
        WriteBytes(m_path, std::string("[OUTPUT]\r\n") + empty + "\r\n");
        ReadSettingsFile(m_path.c_str());
        EXPECT_EQ(Narrow(static_cast<LPCWSTR>(g_strOutputFolder)), Narrow(static_cast<LPCWSTR>(GetDefaultOutputFolder())))
            << empty;
    }

    // 1103 characters in all. The first 1023 are kept, "D:\" and 1020 letters, and the closing
    // backslash is added after the cut, which makes 1024.
    const std::string longFolder = "D:\\" + std::string(1100, 'a');
    WriteBytes(m_path, "[OUTPUT]\r\nDesDir=" + longFolder + "\r\n");
    ReadSettingsFile(m_path.c_str());
    EXPECT_EQ(Narrow(static_cast<LPCWSTR>(g_strOutputFolder)), longFolder.substr(0, 1023) + "\\");
}

// A folder typed into the file by hand is read in the form the options dialog
// stores: backslashes, one at the end.
TEST_F(SettingsFileTest, HandEditedOutputFolderTakesTheStoredForm)
{
    // Slashes become backslashes, also the two that open a server path. A missing backslash is
    // added, "E:" to "E:\", and one that is there is not doubled.
    const struct {
        const char* stored;
        const char* folder;
    } cases[] = {
        {"D:\\Music", "D:\\Music\\"}, {"D:/Music/", "D:\\Music\\"}, {"D:/Music", "D:\\Music\\"},
        {"E:\\", "E:\\"},             {"E:", "E:\\"},               {"//server/share", "\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        WriteBytes(m_path, std::string("[OUTPUT]\r\nDesDir=") + c.stored + "\r\n");
        ReadSettingsFile(m_path.c_str());
        EXPECT_EQ(Narrow(static_cast<LPCWSTR>(g_strOutputFolder)), c.folder) << c.stored;
    }
}

// A small filesystem of its own, mounted over a folder (needs the right to
// mount, which root has); unmounted when the object goes.
class SmallDisk {
public:
    explicit SmallDisk(const std::wstring& folder) : m_unix(testing_support::UnixPath(folder))
    {
        // The mount command runs on the host, which knows the folder only by its Unix path. A
        // failed mount is no test failure here: it is kept in m_mounted, for the test to skip
        // itself.
        m_mounted = testing_support::RunHost("mount -t tmpfs -o size=64k tmpfs " + testing_support::ShellQuote(m_unix))
                        .exitCode == 0;
    }
    ~SmallDisk()
    {
        // Unmounts only what the constructor mounted; without the check a failed mount would still
        // lead to an umount of that folder.
        if (m_mounted) testing_support::RunHost("umount " + testing_support::ShellQuote(m_unix));
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_unix;
    bool m_mounted = false;
};

// Fills a disk until a write fails; the bytes written.
size_t Fill(const std::wstring& path)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    // Nothing could be written, which the caller's check for more than 0 bytes turns into a
    // failure.
    if (h == INVALID_HANDLE_VALUE) return 0;
    // A last block that fits only in part ends the loop and is not counted, so the result is a
    // multiple of 512.
    const std::string block(512, 'x');
    size_t total = 0;
    DWORD n = 0;
    while (::WriteFile(h, block.data(), DWORD(block.size()), &n, NULL) && n == block.size()) total += n;
    ::CloseHandle(h);
    return total;
}

// A save on a full disk leaves the old file whole, and nothing beside it; once
// there is room the same save replaces it.
TEST_F(SettingsFileTest, SaveOnAFullDiskKeepsTheOldFileWhole)
{
    TempDir mountPoint(L"disk");
    // Declared after the folder it covers, so it is destroyed first: the disk is unmounted before
    // the folder goes.
    SmallDisk disk(mountPoint.Path());
    if (!disk.Mounted()) GTEST_SKIP() << "no small filesystem can be mounted here";
    const std::wstring path = mountPoint / L"Config.ini";
    // Builds 5151 bytes, of which the 300 keys take 4090. The section with the bitrate comes last,
    // behind all of them, so a save broken off on the way would show in the comparison of the
    // whole file.
    std::string old = "[OUTPUT]\r\nFilter=7\r\nDesDir=D:\\" + std::string(1000, 'o') + "\\\r\n[Other]\r\n";
    for (int i = 0; i < 300; ++i) old += "Key" + std::to_string(i) + "=value\r\n";
    old += "[MP3]\r\nLameBits=3\r\n";
    ASSERT_GT(old.size(), 4096u);
    WriteBytes(path, old);
    // The filler takes the room that is left after the old file is in place, so the order of these
    // two writes matters.
    ASSERT_GT(Fill(mountPoint / L"filler"), 0u);

    g_nFilter = 7;
    g_nLameBits = 14;
    // 3 + 1010 + 1 = 1014 characters, below the 1023 at which a read cuts, so the whole folder
    // must come back further down.
    g_strOutputFolder = CString(L"D:\\") + CString(L'n', 1010) + L"\\";
    EXPECT_FALSE(WriteSettingsFile(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path), old);
    // Besides the two files written here nothing may remain, so a failed save has to clear away
    // what it began.
    EXPECT_TRUE(testing_support::FilesIn(mountPoint.Path()) == (std::vector<std::wstring>{L"Config.ini", L"filler"}));

    ASSERT_TRUE(::DeleteFileW((mountPoint / L"filler").c_str()));
    EXPECT_TRUE(WriteSettingsFile(path.c_str()));
    // Cleared so that the values checked next can only come from the file.
    g_nLameBits = 0;
    g_strOutputFolder = L"";
    ReadSettingsFile(path.c_str());
    EXPECT_EQ(g_nLameBits, 14);
    EXPECT_EQ(g_strOutputFolder.GetLength(), 1014);
    // Key299 is the last of the foreign keys; if it is there, the save carried over a section it
    // does not know.
    WCHAR szValue[32];
    ::GetPrivateProfileStringW(L"Other", L"Key299", L"", szValue, 32, path.c_str());
    EXPECT_STREQ(szValue, L"value");
}

// Where no disk can be filled: a save whose new file cannot be written (a
// folder holds its name), or that would replace a read-only file (which
// Windows refuses), fails and keeps the old file as it was.
TEST_F(SettingsFileTest, SaveThatCannotWriteKeepsTheOldFile)
{
    const std::string old = "[OUTPUT]\r\nFilter=7\r\n[MP3]\r\nLameBits=3\r\n";
    // The name under which a save first writes the new file. A folder of that name blocks it.
    const std::wstring temp = m_path + L".new";
    const struct {
        const char* what;
        bool folderInTheWay;
        DWORD attributes;
    } cases[] = {
        {"a folder in the way", true, FILE_ATTRIBUTE_NORMAL},
        {"read-only", false, FILE_ATTRIBUTE_READONLY},
        {"read-only and hidden", false, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the attributes are set, because a read-only file could not be written
        // again.
        WriteBytes(m_path, old);
        if (c.folderInTheWay) ASSERT_TRUE(::CreateDirectoryW(temp.c_str(), NULL));
        ASSERT_TRUE(::SetFileAttributesW(m_path.c_str(), c.attributes));
        // Differs from the 3 in the file, so a save that went through after all would change the
        // bytes.
        g_nLameBits = 14;
        EXPECT_FALSE(WriteSettingsFile(m_path.c_str()));
        EXPECT_EQ(ReadWholeFile(m_path), old);
        EXPECT_EQ(::GetFileAttributesW(m_path.c_str()) & FILE_ATTRIBUTE_READONLY, c.attributes & FILE_ATTRIBUTE_READONLY);
        ::RemoveDirectoryW(temp.c_str());
        // By now the folder in the way is removed again. In the read-only rows there was none, and
        // what this catches is a new file that was written but could not take the old one's place.
        EXPECT_TRUE(testing_support::FilesIn(m_dir.Path()) == std::vector<std::wstring>{L"Config.ini"});
        // Makes the file writable again for the next row, and for the folder's removal after the
        // last.
        ASSERT_TRUE(::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}

TEST_F(SettingsFileTest, NewFileHoldsTheSevenLinesInOrder)
{
    // The file is made first and then saved into; apart from the folder, the values are those that
    // SetUp gives.
    ASSERT_TRUE(CreateSettingsFile(m_path.c_str(), NULL));
    g_strOutputFolder = L"C:\\users\\me\\Music\\";
    ASSERT_TRUE(WriteSettingsFile(m_path.c_str()));
    const std::vector<std::wstring> expected = {L"[OUTPUT]", L"Filter=15", L"DesDir=C:\\users\\me\\Music\\",
                                                L"[MP3]",    L"LameBits=11", L"LameChannel=0", L"Freq=0"};
    const std::vector<std::wstring> lines = Utf16Lines(m_path);
    // Stops here on a different count, because the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Narrow(lines[i]), Narrow(expected[i]));
}

TEST_F(SettingsFileTest, FolderOutsideTheAnsiCodePageSurvives)
{
    const wchar_t kFolder[] = L"C:\\Музыка\\音楽 ♫\\";
    // Written into an old ANSI file (its other keys kept), into a missing one
    // (as after a Reset) and into a new one.
    WriteBytes(m_path, "[OUTPUT]\r\nFilter=7\r\n[Other]\r\nKey=value\r\n");
    // Round 0 saves over the ANSI file, round 1 finds no file, and round 2 starts from one that
    // CreateSettingsFile made. Each must end as UTF-16 with its mark.
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            ASSERT_TRUE(::DeleteFileW(m_path.c_str()));
        } else if (round == 2) {
            ASSERT_TRUE(CreateSettingsFile(m_path.c_str(), NULL));
        }
        g_nFilter = 7;
        g_strOutputFolder = kFolder;
        ASSERT_TRUE(WriteSettingsFile(m_path.c_str())) << "round " << round;
        // Both values are wiped between save and read, so what is compared has been through the
        // file.
        g_strOutputFolder = L"";
        g_nFilter = 0;
        ReadSettingsFile(m_path.c_str());
        EXPECT_EQ(Narrow(static_cast<LPCWSTR>(g_strOutputFolder)), Narrow(kFolder)) << "round " << round;
        EXPECT_EQ(g_nFilter, 7);
        EXPECT_TRUE(StartsWithUtf16Mark(m_path));
        // Round 1 deletes the file, and the foreign key with it, so only round 0 can ask for it.
        if (round == 0) {
            WCHAR szValue[32];
            ::GetPrivateProfileStringW(L"Other", L"Key", L"", szValue, 32, m_path.c_str());
            EXPECT_STREQ(szValue, L"value");
        }
    }
}

TEST_F(SettingsFileTest, AnsiFileKeepsItsOtherKeysWhenSaved)
{
    // The byte E9 is é in the Western code page 1252. The save has to convert it on the way to
    // UTF-16, not copy it.
    WriteBytes(m_path, "[OUTPUT]\r\nFilter=7\r\n[Other]\r\nKey=caf\xe9\r\n");
    g_nFilter = 7;
    ASSERT_TRUE(WriteSettingsFile(m_path.c_str()));
    WCHAR szValue[32];
    ::GetPrivateProfileStringW(L"Other", L"Key", L"", szValue, 32, m_path.c_str());
    EXPECT_EQ(Narrow(szValue), Narrow(L"caf\u00e9"));
    // The fallback is 0, so a 7 shows that the key was really found.
    EXPECT_EQ(::GetPrivateProfileIntW(L"OUTPUT", L"Filter", 0, m_path.c_str()), 7u);
    EXPECT_TRUE(StartsWithUtf16Mark(m_path));
    EXPECT_TRUE(testing_support::FilesIn(m_dir.Path()) == std::vector<std::wstring>{L"Config.ini"});
}

TEST(OutputFolder, OneTrailingBackslash)
{
    // An empty text stays empty: a lone backslash would name the root of the current drive.
    struct Case {
        const wchar_t* text;
        const wchar_t* stored;
    } cases[] = {
        {L"C:\\Out", L"C:\\Out\\"},
        {L"C:\\Out\\", L"C:\\Out\\"},
        {L"C:\\", L"C:\\"},  // a drive root as the folder picker gives it
        {L"\\\\server\\share", L"\\\\server\\share\\"},
        {L"C:\\Музыка 音楽", L"C:\\Музыка 音楽\\"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(static_cast<LPCWSTR>(WithTrailingBackslash(c.text))), Narrow(c.stored)) << Narrow(c.text);
}
