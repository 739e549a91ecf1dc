// Mendrake end to end: copies of the real program in temporary folders,
// with server DLLs beside them, driven from outside through its window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MendrakeDriver.h"
#include "TestServerClsid.h"
#include "TestSupport.h"
#include "resource.h"

using testing_support::DistPath;
using testing_support::Narrow;
using testing_support::Picture;
using testing_support::ProgramDir;
using testing_support::ReadPicture;
using testing_support::TempDir;

namespace {

// RGB puts red in the lowest byte, so kBlue is 0x00FF0000 and kRed 0x000000FF, the same values as
// MENDRAKE_BLUE and MENDRAKE_RED.
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const wchar_t kDecoderClsid[] = L"{6ED74AE3-8066-4385-AABA-243E033F75A3}";

struct Expected {
    std::wstring text;
    COLORREF color; // CLR_INVALID for an empty line
};

// Must match, line for line, what CMendrakeDlg::OnInitDialog appends.
std::vector<Expected> Introduction()
{
    return {{L"If you fail to execute the program, run this tool to fix it.", kBlue},
            {L"This situation usually occurs when the installation info has been corrupted.", kBlue},
            {L"You MUST run the Mendrake in the software installation directory.", kBlue}};
}

// One press's block, with the per-DLL lines given.
std::vector<Expected> Block(const std::vector<Expected>& dllLines)
{
    // The row is as long as the one OnRepair builds, 60 asterisks.
    const std::wstring row(60, L'*');
    // OnRepair puts a lone carriage return before its first row. LogLines splits only at a full
    // line break, so that character stays in the line's text.
    std::vector<Expected> lines{{L"\r" + row, kBlue}};
    lines.insert(lines.end(), dllLines.begin(), dllLines.end());
    lines.push_back({row, kBlue});
    // OnRepair ends the closing row with a break of its own and AppendLog adds another, which
    // leaves this empty line.
    lines.push_back({L"", CLR_INVALID});
    lines.push_back({L"Done!", kBlue});
    lines.push_back({L"If you still can not run the program after the repairation, you need to reinstall the software.",
                     kBlue});
    return lines;
}

// Lets a test spell the log in the order it grows. The left list is taken by value, so it is the
// copy that gets extended.
std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Compares line by line, text through Narrow so that a failure prints readably.
void ExpectLog(const MendrakeDriver& mendrake, const std::vector<Expected>& expected)
{
    const std::vector<MendrakeDriver::Line> lines = mendrake.LogLines();
    // Stops here on a different count, since the loop indexes both lists; the whole log is printed
    // to show what was there.
    ASSERT_EQ(lines.size(), expected.size()) << Narrow(mendrake.LogText());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Narrow(lines[i].text), Narrow(expected[i].text)) << "line " << i;
        EXPECT_EQ(lines[i].color, expected[i].color) << "colour of line " << i << ": " << Narrow(lines[i].text);
    }
}

void CopyInto(const std::wstring& from, const std::wstring& to)
{
    // ASSERT leaves only this helper: the calling test records the failure and goes on.
    ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE)) << Narrow(from) << " -> " << Narrow(to);
}

// Gives an empty string for a missing key and for an empty value alike, so a caller can compare
// the result directly.
std::wstring ReadDefaultValue(HKEY hRoot, const std::wstring& subKey)
{
    wchar_t szValue[4 * MAX_PATH] = L"";
    // The size is in bytes and holds back one character: 1040 characters make 2080 bytes, of which
    // 2078 are offered. The zeroed array thus keeps a terminator.
    DWORD cb = sizeof(szValue) - sizeof(wchar_t);
    if (::RegGetValueW(hRoot, subKey.c_str(), NULL, RRF_RT_REG_SZ, NULL, szValue, &cb) != ERROR_SUCCESS)
        return L"";
    return szValue;
}

// Runs the system's regsvr32 silently on a DLL (to undo a registration).
void Regsvr32(const std::wstring& arguments)
{
    wchar_t szSystem[MAX_PATH];
    ::GetSystemDirectoryW(szSystem, MAX_PATH);
    // The program's path is quoted; the caller has to quote any path inside the arguments itself.
    std::wstring commandLine = L"\"" + std::wstring(szSystem) + L"\\regsvr32.exe\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. A failed
    // start is passed over, as no test result depends on it.
    if (::CreateProcessW(NULL, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        ::WaitForSingleObject(pi.hProcess, 30000);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
}

// The decoder's own NCTWMAFile2.dll when the build made one, else our test server.
struct WmaServer {
    std::wstring source;
    std::wstring clsid;
};

// The file and its class id are chosen together, because the caller looks up that id in the
// registry after the repair.
WmaServer FindWmaServer()
{
    const std::wstring decoder = DistPath(L"NCTWMAFile2.dll");
    if (::GetFileAttributesW(decoder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return {decoder, kDecoderClsid};
    return {ProgramDir() + L"mendrake_test_server_ok.dll", TEST_SERVER_CLSID};
}

// A picture of the dialog for a person to look at; the log's texts and
// colours are asserted through the log itself (ExpectLog). The picture is
// read back to check that it shows the log with blue and red lines.
void Screenshot(const MendrakeDriver& mendrake, const std::wstring& name)
{
    // Both rectangles are in screen coordinates. Subtracting the dialog's corner turns the log's
    // into picture coordinates: a dialog at 100 and a log at 120 give 20, plus 2 for the border.
    RECT rc, log;
    ASSERT_TRUE(::GetWindowRect(mendrake.Dialog(), &rc));
    ASSERT_TRUE(::GetWindowRect(mendrake.Control(IDC_REPAIR_LOG), &log));
    const std::wstring png = ProgramDir() + name;
    const auto r = testing_support::Screenshot(png, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture picture = ReadPicture(png);
    // A size that differs would also put the log's area, computed below, in the wrong place.
    ASSERT_EQ(picture.width, rc.right - rc.left) << "the picture reads back, cut to the dialog";
    // The log's place in the picture, its border left out.
    const int left = log.left - rc.left + 2, top = log.top - rc.top + 2;
    const int right = log.right - rc.left - 2, bottom = log.bottom - rc.top - 2;
    EXPECT_GT(picture.Count(left, top, right, bottom, kBlue, 60), 20) << "blue lines in the log";
    EXPECT_GT(picture.Count(left, top, right, bottom, kRed, 60), 20) << "red lines in the log";
}

TEST(Mendrake, StartsWithTheIntroductionInBlueAndTheFocusOnRepair)
{
    TempDir dir(L"mendrake");
    MendrakeDriver mendrake(dir.Path());
    ExpectLog(mendrake, Introduction());
    // OnInitDialog returns TRUE, which leaves the focus to the dialog manager; it picks the first
    // tab stop.
    EXPECT_EQ(mendrake.FocusWindow(), mendrake.Control(IDC_REPAIR));

    wchar_t szTitle[64];
    ::GetWindowTextW(mendrake.Dialog(), szTitle, 64);
    EXPECT_STREQ(szTitle, L"Mendrake");
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(mendrake.Dialog(), GWL_STYLE));
    // The mask also names the minimize box, the maximize box and the sizing frame, which the
    // expected value lacks, so their absence is checked as well.
    EXPECT_EQ(dwStyle & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(::GetWindowLongW(mendrake.Dialog(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    const DWORD dwLogStyle = static_cast<DWORD>(::GetWindowLongW(mendrake.Control(IDC_REPAIR_LOG), GWL_STYLE));
    EXPECT_EQ(dwLogStyle & (ES_MULTILINE | ES_READONLY), static_cast<DWORD>(ES_MULTILINE | ES_READONLY));
}

// The resources a user's system sees: icon, manifest, version block.
TEST(Mendrake, CarriesItsIconManifestAndVersionBlock)
{
    const std::wstring exe = DistPath(L"Mendrake.exe");
    // Mapped as data only: the resources can be read, but none of the program's code runs.
    HMODULE hModule = ::LoadLibraryExW(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(hModule, HMODULE(NULL));

#pragma pack(push, 2)
    // The packing matches the resource's layout. An entry takes 14 bytes; with natural alignment
    // it would take 16, and the first one would start at offset 8 instead of 6.
    struct IconDirEntry {
        BYTE bWidth, bHeight, bColorCount, bReserved;
        WORD wPlanes, wBitCount;
        DWORD dwBytesInRes;
        WORD nID;
    };
    struct IconDir {
        WORD idReserved, idType, idCount;
        // Marks where the entries begin; idCount tells how many the resource really holds.
        IconDirEntry entries[1];
    };
#pragma pack(pop)
    HRSRC hGroup = ::FindResourceW(hModule, MAKEINTRESOURCEW(IDR_MAINFRAME), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_NE(hGroup, HRSRC(NULL));
    const IconDir* pDir = static_cast<const IconDir*>(::LockResource(::LoadResource(hModule, hGroup)));
    // Has to stop the test on another count, because the loop below reads six entries.
    ASSERT_EQ(pDir->idCount, 6);
    const int sizes[] = {128, 64, 48, 32, 24, 16};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pDir->entries[i].bWidth, sizes[i]);
        EXPECT_EQ(pDir->entries[i].bHeight, sizes[i]);
        EXPECT_EQ(pDir->entries[i].wBitCount, 32);
    }

    HRSRC hManifest = ::FindResourceW(hModule, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    ASSERT_NE(hManifest, HRSRC(NULL));
    // The resource is not null-terminated, so the string is built with the size that the system
    // reports.
    const std::string manifest(static_cast<const char*>(::LockResource(::LoadResource(hModule, hManifest))),
                               ::SizeofResource(hModule, hManifest));
    // Searched as exact text: a manifest with the same meaning but other quotes or spacing would
    // fail here.
    for (const char* part : {"level=\"requireAdministrator\"", "uiAccess=\"false\"",
                             "name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                             "publicKeyToken=\"6595b64144ccf1df\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    ::FreeLibrary(hModule);

    const DWORD cbInfo = ::GetFileVersionInfoSizeW(exe.c_str(), NULL);
    ASSERT_GT(cbInfo, 0u);
    // VerQueryValueW returns pointers into this block, so it has to outlive pFixed, pValue and
    // pTranslation.
    std::vector<BYTE> info(cbInfo);
    ASSERT_TRUE(::GetFileVersionInfoW(exe.c_str(), 0, cbInfo, info.data()));
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT cb = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&pFixed), &cb));
    EXPECT_EQ(pFixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(pFixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(pFixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(pFixed->dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(pFixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(pFixed->dwFileFlags, 0x28u);
    EXPECT_EQ(pFixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_APP));
    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"Comments", L"If you can not execute the program, run this tool to fix it."},
        {L"CompanyName", L"Velmora"},
        {L"FileDescription", L"Mendrake"},
        {L"FileVersion", L"1, 0, 0, 1"},
        {L"InternalName", L"Mendrake"},
        {L"OriginalFilename", L"Mendrake.EXE"},
        {L"PrivateBuild", L"2008.9.28"},
        {L"ProductName", L"Mendrake Application"},
        {L"ProductVersion", L"1, 0, 0, 1"},
        {L"SpecialBuild", L"2008.9.28"},
    };
    for (const auto& entry : strings) {
        wchar_t* pValue = nullptr;
        // The table's name is the language and code page in hexadecimal: 0409, and 04b0, which is
        // 1200. The Translation entry checked below must name the same pair.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + entry.first;
        ASSERT_TRUE(::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&pValue), &cb))
            << Narrow(entry.first);
        EXPECT_STREQ(pValue, entry.second);
    }
    WORD* pTranslation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pTranslation), &cb));
    // Two 16-bit words, so there is exactly one translation.
    ASSERT_EQ(cb, 4u);
    EXPECT_EQ(pTranslation[0], 0x0409);
    EXPECT_EQ(pTranslation[1], 1200);
}

TEST(Mendrake, APressWithoutServersAddsExactlyTheFramedBlockAtTheEnd)
{
    TempDir dir(L"mendrake");
    MendrakeDriver mendrake(dir.Path());
    mendrake.SelectInLog(3, 10); // a selection of the user's does not move the insertion
    mendrake.PressRepair();
    // With no server DLL in the folder the walk skips every name, so the two rows stand with
    // nothing between them.
    ExpectLog(mendrake, Introduction() + Block({}));
    // A second press appends a second complete block.
    mendrake.PressRepair();
    // Three introduction lines and two blocks of five make 13 lines.
    ExpectLog(mendrake, Introduction() + Block({}) + Block({}));
}

// Brings three outcomes into one walk: a file that is no DLL, a server for the failure case and
// one that registers. The last is then confirmed in the registry, not only in the log.
TEST(Mendrake, RegistersServersForRealInAFolderWithSpacesAndReportsFailuresInRed)
{
    TempDir dir(L"mendrake with spaces");
    const WmaServer wma = FindWmaServer();
    // The key is removed before the run, so that an earlier registration cannot satisfy the check
    // that follows.
    const std::wstring clsidKey = L"CLSID\\" + wma.clsid;
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, clsidKey.c_str());
    // The copies take names from OnRepair's list, since the walk looks for no others.
    CopyInto(wma.source, dir / L"NCTWMAFile2.dll");
    CopyInto(ProgramDir() + L"mendrake_test_server_fail.dll", dir / L"NCTAudioFile2.dll");
    {
        // Not a DLL at all: regsvr32 cannot even load it.
        HANDLE h = ::CreateFileW((dir / L"NCTAudioCompress2.dll").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(h, "not a dll", 9, &written, NULL);
        ::CloseHandle(h);
    }

    MendrakeDriver mendrake(dir.Path());
    mendrake.PressRepair();
    // The lines follow the order of the list in OnRepair, not the order in which the files were
    // put here.
    ExpectLog(mendrake, Introduction() + Block({{L"Fail to repair NCTAudioCompress2.dll.", kRed},
                                                {L"Fail to repair NCTAudioFile2.dll.", kRed},
                                                {L"NCTWMAFile2.dll repaired.", kBlue}}));
    const std::wstring server = ReadDefaultValue(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32");
    // Compared without regard to case, as Windows treats paths.
    EXPECT_EQ(lstrcmpiW(server.c_str(), (dir / L"NCTWMAFile2.dll").c_str()), 0) << Narrow(server);
    // Taken in this test because its log holds both blue and red lines, which Screenshot looks
    // for.
    Screenshot(mendrake, L"mendrake-after-repair.png");

    // Has to run while the temporary folder still exists, because regsvr32 loads the DLL to
    // unregister it.
    Regsvr32(L"/u /s \"" + (dir / L"NCTWMAFile2.dll") + L"\"");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, clsidKey.c_str());
}

// The events by which the gated test server tells that its registration has
// begun and waits for the test to let it finish (see TestComServer.cpp).
class GatedRegistration {
public:
    // The process id in the name keeps test programs that run at the same time from sharing a
    // gate. Both events are manual-reset: once opened, the gate stays open for later registrations
    // too.
    GatedRegistration()
        : m_name(L"Mendrake test gate " + std::to_wstring(::GetCurrentProcessId())),
          m_hGate(::CreateEventW(NULL, TRUE, FALSE, m_name.c_str())),
          m_hEntered(::CreateEventW(NULL, TRUE, FALSE, (m_name + L" entered").c_str()))
    {
    }
    ~GatedRegistration()
    {
        // Opened before the handles are closed, so that a server still held at the gate is let go
        // even when the test stops early.
        Open();
        if (m_hGate) ::CloseHandle(m_hGate);
        if (m_hEntered) ::CloseHandle(m_hEntered);
    }
    GatedRegistration(const GatedRegistration&) = delete;
    GatedRegistration& operator=(const GatedRegistration&) = delete;

    // To be checked before use, as creating either event may have failed.
    bool Ready() const { return m_hGate != NULL && m_hEntered != NULL; }
    // In the "NAME=value" form that MendrakeDriver takes for its extra environment.
    std::wstring Environment() const { return L"MENDRAKE_TEST_GATE=" + m_name; }
    bool WaitEntered(DWORD nMilliseconds) const { return ::WaitForSingleObject(m_hEntered, nMilliseconds) == WAIT_OBJECT_0; }
    void Open() const
    {
        if (m_hGate) ::SetEvent(m_hGate);
    }

private:
    // Declared before the handles because members are initialized in this order and both event
    // names are built from it.
    std::wstring m_name;
    HANDLE m_hGate;
    HANDLE m_hEntered;
};

// Holds one registration open and checks that the dialog still answers sent messages, while a
// posted click has to wait its turn.
TEST(Mendrake, KeepsAnsweringWhileARegistrationRuns)
{
    TempDir dir(L"mendrake");
    CopyInto(ProgramDir() + L"mendrake_test_server_gated.dll", dir / L"NCTAudioPlayer2.dll");
    GatedRegistration gate;
    ASSERT_TRUE(gate.Ready()) << ::GetLastError();
    MendrakeDriver mendrake(dir.Path(), L"Mendrake.exe", {gate.Environment()});
    // Posted, because PressRepair would wait for the walk to end, and the walk waits for the gate
    // that this same thread opens later.
    mendrake.PostPressRepair();
    mendrake.PostPressRepair(); // a second press meanwhile waits for the first walk to end
    // The registration is held inside the server until the gate opens: the
    // dialog answers meanwhile, and the walk has not gone past it.
    ASSERT_TRUE(gate.WaitEntered(60000)) << "the server's registration did not begin";
    EXPECT_TRUE(mendrake.Answers(10000));
    // The log is read by sent messages as well, so this line also relies on the dialog answering
    // during the wait.
    EXPECT_EQ(mendrake.LogText().find(L"Done!"), std::wstring::npos);
    gate.Open();
    // Two whole blocks, one after the other. If the second click had been handled inside the first
    // walk, its lines would stand within the first block.
    const std::vector<Expected> expected =
        Introduction() + Block({{L"NCTAudioPlayer2.dll repaired.", kBlue}}) +
        Block({{L"NCTAudioPlayer2.dll repaired.", kBlue}});
    // Nothing signals the end of a posted press, so the log is polled until it has all 15 lines: 3
    // of introduction and two blocks of 6.
    testing_support::WaitUntil([&] { return mendrake.LogLines().size() >= expected.size(); }, 60000);
    ExpectLog(mendrake, expected);
    Regsvr32(L"/u /s \"" + (dir / L"NCTAudioPlayer2.dll") + L"\"");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + TEST_SERVER_CLSID).c_str());
}

TEST(Mendrake, ADoubleByteFolderOfMoreThan256BytesIsUsedWhole)
{
    // Under the Japanese ANSI code page every character of this folder takes
    // two bytes, and the trail byte of U+30BD and of U+8868 is a backslash;
    // the program's own name ends with such a character too. The program
    // inherits the code page of this test (see CMakeLists.txt).
    if (::GetACP() != 932)
        GTEST_SKIP() << "runs under the Japanese ANSI code page only";
    std::wstring name;
    // Gives 17 times 4, or 68 characters, which are 136 bytes in code page 932.
    for (int i = 0; i < 17; ++i)
        name += L"\u30BD\u8868\u65E5\u672C";
    TempDir dir(L"mendrake");
    // Two levels: one name of this length is all that a host file name holds.
    std::wstring folder = dir.Path();
    // Two levels with their backslashes add 2 * 137 = 274 bytes, past 256 whatever the temporary
    // folder's length, but only 138 wide characters.
    for (int level = 0; level < 2; ++level) {
        folder += name + L"\\";
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), NULL)) << ::GetLastError() << " " << folder.size();
    }
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + TEST_SERVER_CLSID).c_str());
    CopyInto(ProgramDir() + L"mendrake_test_server_ok.dll", folder + L"NCTWMAFile2.dll");
    // With a length of -1 the count includes the terminating null, which is taken off again.
    const int nBytes = ::WideCharToMultiByte(932, 0, folder.c_str(), -1, NULL, 0, NULL, NULL) - 1;
    ASSERT_GT(nBytes, 256) << "the folder must not fit a 256-byte buffer";

    // The last byte of U+8868 looks like a backslash, so a search byte by byte for the last one
    // would stop inside the program's name and yield a wrong folder.
    MendrakeDriver mendrake(folder, L"Mendrake\u8868.exe");
    mendrake.PressRepair();
    ExpectLog(mendrake, Introduction() + Block({{L"NCTWMAFile2.dll repaired.", kBlue}}));
    // Checked against the wide path, so a folder cut short or split within a character on its way
    // to regsvr32 would show.
    EXPECT_EQ(lstrcmpiW(ReadDefaultValue(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + TEST_SERVER_CLSID +
                                                               L"\\InprocServer32").c_str(),
                        (folder + L"NCTWMAFile2.dll").c_str()),
              0);
    Regsvr32(L"/u /s \"" + folder + L"NCTWMAFile2.dll\"");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + TEST_SERVER_CLSID).c_str());
}

TEST(Mendrake, AFolderTheAnsiCodePageCannotSpellIsReportedAndNothingRegistered)
{
    // Set when U+03A9 has no exact match in the ANSI code page. The flag in the call keeps a
    // merely similar letter from counting as one.
    BOOL bUsedDefault = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u03A9", -1, NULL, 0, NULL, &bUsedDefault);
    if (!bUsedDefault)
        GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " spells every character";
    TempDir dir(L"mendrake");
    const std::wstring folder = dir.Path() + L"Omega \u03A9\\";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), NULL));
    // A working server lies in the folder, so its missing line in the log comes from the
    // unreadable folder name and not from a missing file.
    CopyInto(ProgramDir() + L"mendrake_test_server_ok.dll", folder + L"NCTWMAFile2.dll");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + TEST_SERVER_CLSID).c_str());
    MendrakeDriver mendrake(folder);
    mendrake.PressRepair();
    // The block holds the one red line and none for a DLL: OnRepair starts its walk only when both
    // folders could be read.
    ExpectLog(mendrake, Introduction() + Block({{L"Fail to read the program folder.", kRed}}));
    // The key was deleted before the run, so an empty result shows that the press registered
    // nothing.
    EXPECT_EQ(ReadDefaultValue(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + TEST_SERVER_CLSID + L"\\InprocServer32"),
              L"");
}

TEST(Mendrake, ExitAndTheCloseBoxEndTheProgram)
{
    TempDir dir(L"mendrake");
    {
        // Each block ends its program before the next begins. The next driver copies Mendrake.exe
        // over the same file, which cannot be replaced while it runs.
        MendrakeDriver mendrake(dir.Path());
        ::PostMessageW(mendrake.Control(IDC_EXIT), BM_CLICK, 0, 0);
        // WaitForExit would return STILL_ACTIVE for a program that is still running, so 0 shows
        // both that it ended and how.
        EXPECT_EQ(mendrake.WaitForExit(10000), 0u);
    }
    {
        MendrakeDriver mendrake(dir.Path());
        ::PostMessageW(mendrake.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
        // A click on the close box arrives as this same command, which the default handling turns
        // into WM_CLOSE.
        EXPECT_EQ(mendrake.WaitForExit(10000), 0u);
    }
    {
        // Two copies run side by side, each with its own log.
        MendrakeDriver first(dir.Path());
        // The second copy needs a folder of its own, because the first one's file is in use.
        TempDir other(L"mendrake");
        MendrakeDriver second(other.Path());
        second.PressRepair();
        // The first log must still hold the introduction alone after the other copy's walk.
        ExpectLog(first, Introduction());
        ExpectLog(second, Introduction() + Block({}));
    }
}

}  // namespace
