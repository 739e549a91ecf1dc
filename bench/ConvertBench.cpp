// Converts the same WMA files from Quillary's main window (F3, driven from
// outside) and with quillary-bench.exe in the same run, and prints both
// times, their ratio, and the longest time the window's thread took to answer
// a message during the window's run. The files are COUNT copies of a fixture:
// "long" (61 s, the default) or "tiny" (0.14 s, a big batch of short files).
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
// runs in that folder and is given the bare names: a thousand full paths
// would pass the 32,767 characters of a command line.
double RunBenchProgram(const std::wstring& out, const std::wstring& folder, const std::vector<std::wstring>& names)
{
    // Without its trailing backslash, which would escape the closing quote.
    std::wstring arguments = L"--out \"" + out.substr(0, out.size() - 1) + L"\"";
    for (const std::wstring& name : names) arguments += L" \"" + name + L"\"";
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
            if (!::CopyFileW(FixturePath(fixture + L".wma").c_str(), (in / names.back()).c_str(), FALSE)) return 1;
        }
        if (!WriteSettingsText(L"[OUTPUT]\r\nDesDir=" + outWindow.Path() + L"\r\n")) return 1;

        AppDriver app;
        HWND main = app.WaitForMainWindow();
        app.Command(ID_FILE_ADD);
        app.ChooseFiles(in.Path(), names);
        if (!WaitUntil([&] { return app.Read().ItemCount(app.List()) == nFiles && WindowText(main) == L"Quillary"; }))
            return 1;

        // Round trips of WM_NULL to the window's thread while the batch runs.
        std::atomic<bool> bStop(false);
        std::atomic<ULONGLONG> worst(0);
        std::atomic<int> nProbes(0);
        std::thread probe([&] {
            while (!bStop) {
                LARGE_INTEGER f, a, b;
                ::QueryPerformanceFrequency(&f);
                ::QueryPerformanceCounter(&a);
                DWORD_PTR result = 0;
                ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
                ::QueryPerformanceCounter(&b);
                const ULONGLONG us = ULONGLONG((b.QuadPart - a.QuadPart) * 1000000 / f.QuadPart);
                if (us > worst) worst = us;
                ++nProbes;
                ::Sleep(10);
            }
        });

        const ULONGLONG start = ::GetTickCount64();
        app.Command(ID_CONVERT_ALL);
        HWND dlg = NULL;
        const bool done = WaitUntil(
            [&] {
                for (HWND h : app.TopLevelWindows())
                    if (WindowText(h) == L"Finished Converting") dlg = h;
                return dlg != NULL;
            },
            1800000);
        const double windowSeconds = (::GetTickCount64() - start) / 1000.0;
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
        std::printf("%d files of %ls.wma: window %.2f s, quillary-bench.exe %.2f s, speed ratio %.3f\n", nFiles,
                    fixture.c_str(), windowSeconds, benchSeconds, benchSeconds / windowSeconds);
        std::printf("window thread: worst answer %.1f ms over %d messages during the run\n", worst / 1000.0,
                    int(nProbes));
        return 0;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
