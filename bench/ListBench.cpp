// Lists many WMA files through Quillary's file loader, driven from outside as
// a user adds them, and prints how many files per second it lists: from the
// open-file dialog's OK to the main window's title "Quillary" again.
//   quillary-list-bench.exe [COUNT]   (run by bench/list-bench.sh)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "TestSupport.h"
#include "app/resource.h"

using namespace testing_support;

int wmain(int argc, wchar_t** argv)
{
    const int nFiles = argc > 1 ? _wtoi(argv[1]) : 1000;
    try {
        TempDir folder(L"listbench");
        std::vector<std::wstring> names;
        for (int i = 0; i < nFiles; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"f%05d.wma", i);
            if (!::CopyFileW(FixturePath(L"short.wma").c_str(), (folder / name).c_str(), FALSE)) return 1;
            names.push_back(name);
        }
        AppDriver app;
        HWND main = app.WaitForMainWindow();
        app.Command(ID_FILE_ADD);
        app.ChooseFiles(folder.Path(), names);
        const ULONGLONG start = ::GetTickCount64();
        const bool done = WaitUntil(
            [&] { return app.Read().ItemCount(app.List()) == nFiles && WindowText(main) == L"Quillary"; }, 600000);
        const double seconds = (::GetTickCount64() - start) / 1000.0;
        app.Close();
        app.WaitForExit();
        if (!done) {
            std::printf("the load did not end\n");
            return 1;
        }
        std::printf("%d files listed in %.2f s: %.0f files/s\n", nFiles, seconds, nFiles / seconds);
        return 0;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
