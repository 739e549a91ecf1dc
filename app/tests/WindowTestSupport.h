// What the tests of Quillary's windows share: "Config.ini" of the test's
// user as Quillary keeps it, the default settings, and a running Quillary
// with the steps a user takes in its main window.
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

// Runs Quillary until its main window is up. When it still runs at the end,
// it is closed as the close box does and must end with exit code 1.
struct Quillary {
    explicit Quillary(const AppStart& start = {}) : app(start) { main = app.WaitForMainWindow(); }
    ~Quillary();
    // Closes it as the close box does; the exit code.
    DWORD Close()
    {
        app.Close();
        return app.WaitForExit();
    }

    std::vector<std::vector<std::wstring>> Rows() const { return app.Read().Rows(app.List()); }
    int RowCount() const { return app.Read().ItemCount(app.List()); }
    // The first row whose Name is this, -1 for none.
    int RowNamed(const std::wstring& name) const;
    std::wstring Pane(int n) const { return app.Read().StatusText(app.StatusBar(), n); }
    std::wstring Title() const { return WindowText(main); }

    // Add through the toolbar's command and the chosen files; the load runs on.
    void StartAdding(const std::wstring& folder, const std::vector<std::wstring>& names) const;
    // The same, and the load's end with this many rows (-1: one more per name).
    void Add(const std::wstring& folder, const std::vector<std::wstring>& names, int rowsAfter = -1) const;
    void WaitForLoad(int rowsAfter) const;

    AppDriver app;
    HWND main = NULL;
};

}  // namespace testing_support
