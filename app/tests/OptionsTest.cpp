// Quillary's options dialog driven from outside: its lists and labels, OK
// storing and Cancel not, the folder picker, Reset, and the encoder text of
// the status bar after the dialog closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "WindowTestSupport.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {


const std::vector<std::wstring> kFrequencyItems = {
    L" Automatic (Fastest & Optimal Way, Recommended)",
    L"   8000 Hertz", L" 11025 Hertz", L" 12000 Hertz", L" 16000 Hertz",
    L" 22050 Hertz", L" 24000 Hertz", L" 32000 Hertz", L" 44100 Hertz",
};
const std::vector<std::wstring> kChannelItems = {
    L" Automatic (Fastest & Optimal Way, Recommended)", L" Mono", L" Stereo",
};
const std::vector<std::wstring> kBitrateItems = {
    L"   8 kbits per second", L"  16 kbits per second", L"  24 kbits per second", L"  32 kbits per second",
    L"  40 kbits per second", L"  48 kbits per second", L"  56 kbits per second", L"  64 kbits per second",
    L"  80 kbits per second", L"  96 kbits per second", L" 112 kbits per second", L" 128 kbits per second",
    L" 160 kbits per second", L" 192 kbits per second", L" 224 kbits per second", L" 256 kbits per second",
    L" 320 kbits per second",
};

// A folder outside the ANSI code page, where the browser's tree shows it
// (the temporary folder lies under a hidden one).
const wchar_t kWideFolder[] = L"C:\\Музыка 音楽 ♫";

bool HasLine(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::wstring EncoderStatus(const AppDriver& app) { return app.Read().StatusText(app.StatusBar(), 2); }

}  // namespace

TEST(Options, ListsLabelsAndTheCurrentSettingsFromCtrlO)
{
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=D:\\Out\r\n[MP3]\r\nLameBits=13\r\nLameChannel=2\r\nFreq=8\r\n"));
    Quillary q;
    const std::wstring status = L"  MP3:  CBR 192 kbps; 44100 Hz; Stereo;";
    ASSERT_EQ(Narrow(EncoderStatus(q.app)), Narrow(status));

    q.app.PressKey('O', kCtrl);
    const Options dlg(q.app, q.app.WaitForDialog(L"Options"));
    EXPECT_FALSE(::IsWindowEnabled(q.main));  // modal, owned by the main window
    EXPECT_EQ(::GetWindow(dlg.hwnd, GW_OWNER), q.main);

    EXPECT_EQ(Narrow(dlg.Text(IDC_FREQUENCY_LABEL)), "Sampling Frequency:");
    EXPECT_EQ(Narrow(dlg.Text(IDC_CHANNEL_LABEL)), "Channel Mode:");
    EXPECT_EQ(Narrow(dlg.Text(IDC_BITRATE_LABEL)), "Bits per Second:");
    EXPECT_EQ(Narrow(dlg.Text(IDC_BITRATE_NOTE)), "NOTE: The Bitrate is Estimated  for Stereo 44100 Hz.");
    // The folder in the form the dialog stores it, in a box the user cannot type into.
    EXPECT_EQ(Narrow(dlg.Folder()), "D:\\Out\\");
    EXPECT_FALSE(::IsWindowEnabled(dlg.Item(IDC_OUTPUT_FOLDER)));
    EXPECT_EQ(q.app.Read().ComboItems(dlg.Item(IDC_FREQUENCY)), kFrequencyItems);
    EXPECT_EQ(q.app.Read().ComboItems(dlg.Item(IDC_CHANNEL_MODE)), kChannelItems);
    EXPECT_EQ(q.app.Read().ComboItems(dlg.Item(IDC_BITRATE)), kBitrateItems);
    EXPECT_EQ(dlg.Selections(), (std::vector<int>{8, 2, 13}));

    // Other choices, then Esc: nothing is stored.
    dlg.Select(1, 1, 0);
    q.app.PressKey(VK_ESCAPE, kNoModifier, dlg.hwnd);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dlg.hwnd) && ::IsWindowEnabled(q.main); }));
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(status));

    const Options again = OpenOptions(q.app);
    EXPECT_EQ(again.Selections(), (std::vector<int>{8, 2, 13}));
    EXPECT_EQ(Narrow(again.Folder()), "D:\\Out\\");
    again.End(IDCANCEL);
    EXPECT_EQ(q.Close(), 1u);
    const std::vector<std::wstring> lines = SettingsLines();
    for (const wchar_t* line : {L"DesDir=D:\\Out\\", L"LameBits=13", L"LameChannel=2", L"Freq=8"})
        EXPECT_TRUE(HasLine(lines, line)) << Narrow(line);
}

TEST(Options, OkStoresTheChoicesAndTheChosenFolder)
{
    ASSERT_TRUE(::CreateDirectoryW(kWideFolder, NULL));
    Quillary q;
    ASSERT_EQ(Narrow(EncoderStatus(q.app)), Narrow(kDefaultStatus));

    // A drive root comes back from the browser with its backslash and gets no second one.
    Options dlg = OpenOptions(q.app);
    EXPECT_EQ(dlg.Folder(), DefaultOutputFolder());
    dlg.Browse(L"C:\\");
    dlg.End(IDOK);
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(kDefaultStatus));  // an unchanged OK
    dlg = OpenOptions(q.app);
    EXPECT_EQ(Narrow(dlg.Folder()), "C:\\");

    // A chosen folder and other choices, cancelled: nothing changes.
    dlg.Browse(kWideFolder);
    dlg.Select(8, 2, 13);
    dlg.End(IDCANCEL);
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(kDefaultStatus));

    // The browser starts at the stored folder, not at a choice of this dialog's.
    dlg = OpenOptions(q.app);
    EXPECT_EQ(Narrow(dlg.Folder()), "C:\\");
    dlg.Browse(kWideFolder);
    dlg.Click(IDC_BROWSE_FOLDER);
    const HWND picker = q.app.WaitForFolderPicker();
    EXPECT_EQ(Narrow(WindowText(::GetWindow(picker, GW_OWNER))), "Options");
    const std::wstring root = FolderDisplayName(L"C:\\");
    EXPECT_TRUE(WaitUntil([&] { return q.app.FolderPickerSelection(picker) == root; }))
        << Narrow(q.app.FolderPickerSelection(picker));
    q.app.CancelFolderPicker(picker);
    EXPECT_EQ(Narrow(dlg.Folder()), Narrow(kWideFolder));  // a cancelled browser leaves the box alone

    // OK stores the folder with one backslash and the three choices.
    dlg.Select(8, 2, 13);
    dlg.End(IDOK);
    const std::wstring status = L"  MP3:  CBR 192 kbps; 44100 Hz; Stereo;";
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(status));
    EXPECT_EQ(Narrow(q.app.Read().StatusTip(q.app.StatusBar(), 2)), Narrow(status));
    dlg = OpenOptions(q.app);
    EXPECT_EQ(Narrow(dlg.Folder()), Narrow(std::wstring(kWideFolder) + L"\\"));
    EXPECT_EQ(dlg.Selections(), (std::vector<int>{8, 2, 13}));
    dlg.End(IDCANCEL);

    EXPECT_EQ(q.Close(), 1u);
    std::vector<std::wstring> expected = DefaultSettingsLines(std::wstring(kWideFolder) + L"\\");
    expected[4] = L"LameBits=13";
    expected[5] = L"LameChannel=2";
    expected[6] = L"Freq=8";
    EXPECT_EQ(SettingsLines(), expected);
}

// With a chosen frequency the status bar names the bitrate the MP3 will get
// there (LAME takes the nearest that the frequency allows); with the
// automatic frequency, the one chosen. The stored choice stays as chosen.
TEST(Options, StatusNamesTheBitrateTheFrequencyAllows)
{
    Quillary q;
    const struct {
        int freq, channel, bits;
        const wchar_t* status;
    } cases[] = {
        {3, 0, 12, L"  MP3:  CBR  64 kbps; 12000 Hz; Automatic Channel;"},
        {4, 2, 16, L"  MP3:  CBR 160 kbps; 16000 Hz; Stereo;"},
        {8, 1, 0, L"  MP3:  CBR  32 kbps; 44100 Hz; Mono;"},
        {0, 2, 16, L"  MP3:  CBR 320 kbps; Automatic Frequency; Stereo;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.status));
        Options dlg = OpenOptions(q.app);
        dlg.Select(c.freq, c.channel, c.bits);
        dlg.End(IDOK);
        EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(c.status));
        EXPECT_EQ(Narrow(q.app.Read().StatusTip(q.app.StatusBar(), 2)), Narrow(c.status));
        dlg = OpenOptions(q.app);
        EXPECT_EQ(dlg.Selections(), (std::vector<int>{c.freq, c.channel, c.bits}));
        dlg.End(IDCANCEL);
    }
    EXPECT_EQ(q.Close(), 1u);
    const std::vector<std::wstring> lines = SettingsLines();
    for (const wchar_t* line : {L"LameBits=16", L"LameChannel=2", L"Freq=0"})
        EXPECT_TRUE(HasLine(lines, line)) << Narrow(line);
}

// An empty "DesDir" names no folder: the dialog shows the default one, and
// OK takes it without a word.
TEST(Options, AnEmptyFolderInTheFileIsTheDefaultFolder)
{
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nDesDir=\r\n[MP3]\r\nLameBits=5\r\n"));
    Quillary q;
    const Options dlg = OpenOptions(q.app);
    EXPECT_EQ(Narrow(dlg.Folder()), Narrow(DefaultOutputFolder()));
    dlg.Select(0, 1, 5);
    dlg.End(IDOK);
    EXPECT_TRUE(q.app.TopLevelWindows() == std::vector<HWND>{q.main}) << "a message box";
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), "  MP3:  CBR  48 kbps; Automatic Frequency; Mono;");
    EXPECT_EQ(q.Close(), 1u);
    const std::vector<std::wstring> lines = SettingsLines();
    for (const std::wstring& line : {L"DesDir=" + DefaultOutputFolder(), std::wstring(L"LameBits=5"),
                                     std::wstring(L"LameChannel=1"), std::wstring(L"Freq=0")})
        EXPECT_TRUE(HasLine(lines, line)) << Narrow(line);
}

TEST(Options, ResetAnsweredNoAndYes)
{
    ASSERT_TRUE(WriteSettingsText(L"[OUTPUT]\r\nFilter=7\r\nDesDir=D:\\Out\\\r\n[MP3]\r\nLameBits=0\r\nLameChannel=1\r\nFreq=1\r\n"));
    Quillary q;
    const std::wstring stored = L"  MP3:  CBR   8 kbps;  8000 Hz; Mono;";
    ASSERT_EQ(Narrow(EncoderStatus(q.app)), Narrow(stored));
    const Options dlg = OpenOptions(q.app);

    dlg.Click(IDC_RESET);
    MessageBoxInfo box = q.app.WaitForMessageBox();
    EXPECT_EQ(Narrow(box.text), "Reset ALL Options, Are You Sure?");
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    q.app.Answer(box, IDNO);
    ASSERT_TRUE(q.app.WaitForNoMessageBox());
    EXPECT_EQ(dlg.Selections(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(Narrow(dlg.Folder()), "D:\\Out\\");
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(stored));
    EXPECT_NE(::GetFileAttributesW(SettingsFile().c_str()), INVALID_FILE_ATTRIBUTES);

    // Yes: the file is gone and the defaults show at once, in the dialog and the status bar.
    dlg.Click(IDC_RESET);
    box = q.app.WaitForMessageBox();
    q.app.Answer(box, IDYES);
    ASSERT_TRUE(q.app.WaitForNoMessageBox());
    ASSERT_TRUE(WaitUntil([&] { return dlg.Selections() == std::vector<int>{0, 0, 11}; }));
    EXPECT_EQ(dlg.Folder(), DefaultOutputFolder());
    EXPECT_EQ(q.app.Read().ComboItems(dlg.Item(IDC_BITRATE)), kBitrateItems);  // refilled, not added to
    EXPECT_TRUE(WaitUntil([&] { return EncoderStatus(q.app) == kDefaultStatus; })) << Narrow(EncoderStatus(q.app));
    EXPECT_EQ(::GetFileAttributesW(SettingsFile().c_str()), INVALID_FILE_ATTRIBUTES);

    // Cancel does not bring the old settings back; the close writes the defaults.
    dlg.End(IDCANCEL);
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), Narrow(kDefaultStatus));
    EXPECT_EQ(q.Close(), 1u);
    EXPECT_EQ(SettingsLines(), DefaultSettingsLines(DefaultOutputFolder()));
}

// Enter with the focus on a list closes the dialog as OK and keeps the choice
// made there: OK is the one default button, and Reset asks nothing.
TEST(Options, EnterOnAListIsOk)
{
    Quillary q;
    ASSERT_EQ(Narrow(EncoderStatus(q.app)), Narrow(kDefaultStatus));
    const Options dlg = OpenOptions(q.app);
    ASSERT_EQ(dlg.Selections(), (std::vector<int>{0, 0, 11}));
    q.app.TabTo(dlg.hwnd, dlg.Item(IDC_BITRATE));
    q.app.TypeKey(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return dlg.Selections() == std::vector<int>{0, 0, 12}; }));

    q.app.TypeKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(dlg.hwnd) || !q.app.WaitForNoMessageBox(0); }));
    ASSERT_TRUE(q.app.WaitForNoMessageBox(0)) << "Enter asked: " << Narrow(q.app.WaitForMessageBox().text);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(q.main) != FALSE; }));
    EXPECT_EQ(Narrow(EncoderStatus(q.app)), "  MP3:  CBR 160 kbps; Automatic Frequency; Automatic Channel;");
    const Options again = OpenOptions(q.app);
    EXPECT_EQ(again.Selections(), (std::vector<int>{0, 0, 12}));
    again.End(IDCANCEL);
}
