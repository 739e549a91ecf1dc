// Times header clicks on a big file list in Quillary's real window: COUNT
// copies of fixture WMA files, each with its own name, a random modification
// date and one of a few sizes, so that names, dates and sizes stand in
// different orders. Each click is timed from the header's button-down to the
// main window answering again (WM_NULL).
//   quillary-sort-bench.exe [COUNT] [ROUNDS]   (run by bench/sort-bench.sh)
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "TestSupport.h"
#include "app/resource.h"

using namespace testing_support;

namespace {

constexpr int kName = 0, kType = 2, kDate = 4;

// The machine's load as uptime gives it; other users share it.
std::string LoadAverage()
{
    FILE* f = _wfopen(L"Z:\\proc\\loadavg", L"r");
    if (!f) return "load unknown";
    char buf[64] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::string s(buf, n);
    // The three averages only.
    size_t end = 0;
    for (int i = 0; i < 3 && end != std::string::npos; ++i) end = s.find(' ', end + (i ? 1 : 0));
    return "load " + s.substr(0, end);
}

void SetRandomDate(const std::wstring& path, std::mt19937& random)
{
    // Any second of about ten years.
    const ULONGLONG base = 130000000000000000ULL;  // 2012
    const ULONGLONG offset = static_cast<ULONGLONG>(random() % 315360000u) * 10000000ULL;
    ULARGE_INTEGER t;
    t.QuadPart = base + offset;
    const FILETIME ft = {t.LowPart, t.HighPart};
    HANDLE h = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a copy");
    const BOOL ok = ::SetFileTime(h, NULL, NULL, &ft);
    ::CloseHandle(h);
    if (!ok) throw std::runtime_error("cannot date a copy");
}

// Seconds from the button-down on the header item to the main window's next
// answer; the list's sort runs inside the button-up.
double TimeClick(const AppDriver& app, int column)
{
    HWND header = app.Read().Header(app.List());
    const RECT rc = app.Read().HeaderItemRect(app.List(), column);
    const LPARAM pos = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    LARGE_INTEGER freq, start, end;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&start);
    DWORD_PTR result = 0;
    const DWORD limit = 600000;
    if (!::SendMessageTimeoutW(header, WM_LBUTTONDOWN, MK_LBUTTON, pos, SMTO_NORMAL, limit, &result) ||
        !::SendMessageTimeoutW(header, WM_LBUTTONUP, 0, pos, SMTO_NORMAL, limit, &result) ||
        !::SendMessageTimeoutW(app.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, limit, &result))
        throw std::runtime_error("the window did not answer a click");
    ::QueryPerformanceCounter(&end);
    return double(end.QuadPart - start.QuadPart) / double(freq.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int nFiles = argc > 1 ? _wtoi(argv[1]) : 1000;
    const int nRounds = argc > 2 ? _wtoi(argv[2]) : 2;
    try {
        // Four lengths give four sizes.
        const wchar_t* const fixtures[] = {L"tiny.wma", L"short.wma", L"tone-wmav2-44100-2.wma", L"noise.wma"};
        std::mt19937 random(20261218);
        TempDir folder(L"sortbench");
        std::vector<std::wstring> names;
        for (int i = 0; i < nFiles; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"%05d.wma", i);
            const std::wstring path = folder / name;
            if (!::CopyFileW(FixturePath(fixtures[random() % 4]).c_str(), path.c_str(), FALSE)) return 1;
            SetRandomDate(path, random);
            names.push_back(name);
        }
        AppDriver app;
        HWND main = app.WaitForMainWindow();
        app.Command(ID_FILE_ADD);
        app.ChooseFiles(folder.Path(), names);
        if (!WaitUntil([&] { return app.Read().ItemCount(app.List()) == nFiles && WindowText(main) == L"Quillary"; },
                       1200000)) {
            std::printf("the load did not end\n");
            return 1;
        }
        // A few selected rows and a focused one, which move with their rows.
        app.SelectRows({nFiles / 7, nFiles / 3, nFiles / 2});
        app.Read().SetItemState(app.List(), nFiles / 3, LVIS_FOCUSED, LVIS_FOCUSED);

        // Date, Name, Name again (descending), Type (all "WMA": ordered by the
        // names ascending, so every row moves again).
        const struct {
            int column;
            const char* what;
        } clicks[] = {{kDate, "Date"}, {kName, "Name"}, {kName, "Name, descending"}, {kType, "Type (all equal)"}};
        for (int round = 0; round < nRounds; ++round)
            for (const auto& click : clicks) {
                const double s = TimeClick(app, click.column);
                std::printf("%d rows, click on %-18s %7.3f s   (%s)\n", nFiles, click.what, s, LoadAverage().c_str());
                std::fflush(stdout);
            }
        // The rows are all there and the selection kept its size.
        const bool ok = app.Read().ItemCount(app.List()) == nFiles && app.Read().SelectedItems(app.List()).size() == 3;
        app.Close();
        app.WaitForExit();
        if (!ok) {
            std::printf("the list lost rows or its selection\n");
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
