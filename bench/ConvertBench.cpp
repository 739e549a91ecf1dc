// Converts the same WMA files from Quillary's main window (F3, driven from
// outside) and with quillary-bench.exe in the same run, and prints both
// times, their ratio, and how long the window's thread took to answer a
// message from the command to "Finished Converting": the slowest answer of
// the whole run, the slowest while the batch was built (until the progress
// dialog showed), and how many took over 100 ms. The files are COUNT copies of
// a fixture: "long" (61 s, the default) or "tiny" (0.14 s, for a big batch of
// short files).
//   quillary-convert-bench.exe [COUNT [FIXTURE]]   (run by bench/convert-bench.sh)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "AppDriver.h"
#include "UserSettingsFile.h"
#include "TestSupport.h"
#include "app/resource.h"

using namespace testing_support;

namespace {

// Seconds that quillary-bench.exe takes for the files of folder, or -1. It
// runs in that folder and reads the bare names from a list file: a thousand
// names would pass the 32,767 characters of a command line.
double RunBenchProgram(const std::wstring& out, const std::wstring& folder, const std::vector<std::wstring>& names)
{
    std::string list;
    for (const std::wstring& name : names) list += Narrow(name) + "\n";
    const std::wstring listPath = folder + L"files.txt";
    if (!WriteWholeFile(listPath, list)) return -1;
    // Without its trailing backslash, which would escape the closing quote.
    const std::wstring arguments = L"--out \"" + out.substr(0, out.size() - 1) + L"\" --list \"" + listPath + L"\"";
    const ULONGLONG start = ::GetTickCount64();
    const PROCESS_INFORMATION pi = StartProcess(DistPath(L"quillary-bench.exe"), arguments, {}, folder);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    const double seconds = (::GetTickCount64() - start) / 1000.0;
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code == 0 ? seconds : -1;
}

ULONGLONG MicrosecondsNow()
{
    static const LONGLONG s_nFrequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return ULONGLONG(now.QuadPart / s_nFrequency * 1000000 + now.QuadPart % s_nFrequency * 1000000 / s_nFrequency);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int nFiles = argc > 1 ? _wtoi(argv[1]) : 6;
    const std::wstring fixture = argc > 2 ? argv[2] : L"long";
    try {
        TempDir in(L"convbench"), outWindow(L"outwin"), outBench(L"outbench");
        std::vector<std::wstring> names;
        for (int i = 0; i < nFiles; ++i) {
            names.push_back(fixture + std::to_wstring(i) + L".wma");
            if (!::CopyFileW(FixturePath(fixture + L".wma").c_str(), (in / names.back()).c_str(), FALSE)) {
                std::printf("no fixture %ls.wma\n", fixture.c_str());
                return 1;
            }
        }
        if (!WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + outWindow.Path() + L"\r\n")) return 1;

        AppDriver app;
        HWND main = app.WaitForMainWindow();
        app.Command(ID_FILE_ADD);
        app.ChooseFiles(in.Path(), names);
        if (!WaitUntil([&] { return app.Read().ItemCount(app.List()) == nFiles && WindowText(main) == L"Quillary"; }))
            return 1;

        // Round trips of WM_NULL to the window's thread while the batch runs:
        // when each began and how long it took, in microseconds.
        struct Answer {
            ULONGLONG began, took;
        };
        std::vector<Answer> answers;
        answers.reserve(1 << 16);
        std::atomic<bool> bStop(false);
        std::thread probe([&] {
            while (!bStop) {
                const ULONGLONG began = MicrosecondsNow();
                DWORD_PTR result = 0;
                ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
                answers.push_back({began, MicrosecondsNow() - began});
                ::Sleep(10);
            }
        });

        const ULONGLONG start = MicrosecondsNow();
        app.Command(ID_CONVERT_ALL);
        ULONGLONG shown = 0;  // when the progress dialog was first seen
        HWND dlg = NULL;
        const bool done = WaitUntil(
            [&] {
                for (HWND h : app.TopLevelWindows()) {
                    if (!::GetDlgItem(h, IDC_PAUSE) || !::GetDlgItem(h, IDC_LOG_LIST)) continue;
                    if (!shown) shown = MicrosecondsNow();
                    if (WindowText(h) == L"Finished Converting") dlg = h;
                }
                return dlg != NULL;
            },
            1800000);
        const ULONGLONG end = MicrosecondsNow();
        const double windowSeconds = (end - start) / 1e6;
        bStop = true;
        probe.join();
        if (!done) {
            std::printf("the batch did not finish\n");
            return 1;
        }
        app.Click(dlg, IDCANCEL);  // Finish
        WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE; });
        app.Close();
        app.WaitForExit();

        const double benchSeconds = RunBenchProgram(outBench.Path(), in.Path(), names);
        if (benchSeconds <= 0) {
            std::printf("quillary-bench.exe failed\n");
            return 1;
        }
        ULONGLONG worst = 0, worstBuilding = 0;
        int nAnswers = 0, nSlow = 0;
        for (const Answer& a : answers) {
            if (a.began + a.took < start || a.began > end) continue;  // outside the run
            ++nAnswers;
            worst = std::max(worst, a.took);
            if (a.began < shown) worstBuilding = std::max(worstBuilding, a.took);
            nSlow += a.took > 100000;
        }
        std::printf("%d files of %ls.wma: window %.2f s, quillary-bench.exe %.2f s, speed ratio %.3f\n", nFiles,
                    fixture.c_str(), windowSeconds, benchSeconds, benchSeconds / windowSeconds);
        std::printf("window thread, from the command to \"Finished Converting\": slowest answer %.1f ms of %d, "
                    "%d over 100 ms; slowest until the progress dialog showed %.1f ms (seen %.0f ms after the "
                    "command)\n",
                    worst / 1000.0, nAnswers, nSlow, worstBuilding / 1000.0, (shown - start) / 1000.0);
        return 0;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
