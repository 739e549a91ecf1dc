// What the tests of Quillary's windows share: "Config.ini" of the test's
// user as Quillary keeps it, the default settings, and a running Quillary
// with the steps a user takes in its main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "UserSettingsFile.h"
#include "app/resource.h"

namespace testing_support {

// The encoder text of status pane 2 with the default settings.
extern const wchar_t kDefaultStatus[];

// Its lines, which Quillary keeps as UTF-16 with its mark.
std::vector<std::wstring> SettingsLines();
// The user's music folder, else the desktop, with a backslash; else "C:\My Music\".
std::wstring DefaultOutputFolder();
// The seven lines of a file written with the defaults and this output folder.
std::vector<std::wstring> DefaultSettingsLines(const std::wstring& folder);
// Quillary's profile key under HKEY_CURRENT_USER.
extern const wchar_t kProfileKey[];
// A binary value of the profile; ok false when it is missing.
struct ProfileValue {
    bool ok = false;
    std::vector<BYTE> bytes;
};
ProfileValue ReadProfile(const std::wstring& section, const std::wstring& entry);
// Bytes as the 32-bit integers they hold.
std::vector<int32_t> Ints(const std::vector<BYTE>& bytes);

// Runs a program of the prefix's system folder and waits for it; its exit
// code, or -1 when it did not start or end.
DWORD RunAndWait(const std::wstring& program, const std::wstring& arguments);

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

// Holds Quillary's file loader in each file, once it has named the file, as a
// slow file would (QUILLARY_LOAD_GATE), until the test lets files through, so
// that a load runs as long as a test needs.
class LoadGate {
public:
    LoadGate();
    ~LoadGate();
    LoadGate(const LoadGate&) = delete;
    LoadGate& operator=(const LoadGate&) = delete;
    // Quillary started with the gate.
    AppStart Start() const;
    void Let(LONG nFiles) const;
    void Open() const { Let(kOpen); }

private:
    static constexpr LONG kOpen = 1 << 20;
    std::wstring m_name;
    HANDLE m_hSemaphore;
};

// Quillary with its progress dialog, found by its Pause and Clear buttons.
struct Converting : Quillary {
    using Quillary::Quillary;
    HWND Progress() const;  // NULL when it is not shown
    HWND WaitForProgress() const;
    // Until it has gone and the main window takes input again.
    bool WaitForNoProgress() const;
    std::vector<std::vector<std::wstring>> Log(HWND dlg) const { return app.Read().Rows(::GetDlgItem(dlg, IDC_LOG_LIST)); }
    // The number ("#") of the log's first row; empty for an empty log. Rows
    // are only appended, or all cleared, and no number comes twice: once the
    // first row has changed, Clear has been handled, whatever lines the run
    // has added since.
    std::wstring FirstLogNumber(HWND dlg) const;
    static std::wstring Button(HWND dlg, int id) { return WindowText(::GetDlgItem(dlg, id)); }
    static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
    // Returns once the dialog's thread has handled everything posted to it
    // before the call, so that every report queued until then is shown.
    static void RoundTrip(HWND dlg);
    // Runs a batch to its end and returns the finished dialog.
    HWND WaitForFinished(HWND dlg, DWORD nMilliseconds = 60000) const;
};

// A rectangle as text, for failures that show it.
std::string RectText(const RECT& rc);

// The options dialog of a running Quillary.
struct Options {
    Options(const AppDriver& driver, HWND hDialog) : app(&driver), hwnd(hDialog) {}

    HWND Item(int nId) const { return ::GetDlgItem(hwnd, nId); }
    std::wstring Text(int nId) const { return WindowText(Item(nId)); }
    std::wstring Folder() const { return Text(IDC_OUTPUT_FOLDER); }
    // The selections of the frequency, channel mode and bitrate lists.
    std::vector<int> Selections() const;
    // As a user's choice in each list.
    void Select(int nFreq, int nChannel, int nBits) const;
    // "..." and the browser's choice; the box shows it when this returns.
    void Browse(const std::wstring& folder) const;
    void Click(int nButton) const { app->Click(hwnd, nButton); }
    // Presses a button that ends the dialog and waits until it has gone.
    void End(int nButton) const;

    const AppDriver* app;
    HWND hwnd;
};
// Opens it through the toolbar button's command.
Options OpenOptions(const AppDriver& app);

}  // namespace testing_support
