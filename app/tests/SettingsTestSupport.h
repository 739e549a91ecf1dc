// What the tests of Quillary's windows share: "Config.ini" of the test's
// user as Quillary keeps it, the default settings, and a running Quillary.
#pragma once

#include <string>
#include <vector>

#include "AppDriver.h"

namespace testing_support {

// The encoder text of status pane 2 with the default settings.
extern const wchar_t kDefaultStatus[];

// The user's "Config.ini" (application data + "\Quillary\Config.ini").
std::wstring SettingsFile();
// Writes it with these bytes, making its folder first.
void WriteSettingsFile(const std::string& bytes);
// Its lines, which Quillary keeps as UTF-16 with its mark.
std::vector<std::wstring> SettingsLines();
// The user's music folder, else the desktop, with a backslash; else "C:\My Music\".
std::wstring DefaultOutputFolder();
// The seven lines of a file written with the defaults and this output folder.
std::vector<std::wstring> DefaultSettingsLines(const std::wstring& folder);

// Runs Quillary until its main window is up.
struct Quillary {
    explicit Quillary(const AppStart& start = {}) : app(start) { main = app.WaitForMainWindow(); }
    // Closes it as the close box does; the exit code.
    DWORD Close()
    {
        app.Close();
        return app.WaitForExit();
    }
    AppDriver app;
    HWND main = NULL;
};

}  // namespace testing_support
