// Runs a batch through the real engine under a hidden window that receives
// the engine's messages as the progress dialog does, and records them. Used
// by the engine's tests and by the benchmark program.
#pragma once

#include "BatchRunState.h"

#include <functional>
#include <string>
#include <vector>

struct LogLine {
    std::wstring strText;
    LPARAM nKind;
};

class CBatchHost {
public:
    CBatchHost();
    ~CBatchHost();
    CBatchHost(const CBatchHost&) = delete;
    CBatchHost& operator=(const CBatchHost&) = delete;

    // The run state and task list; fill m_arrTasks and m_nTotalSamples first.
    CBatchRunState& State() { return m_state; }
    // Adds a task and its expected samples to the batch.
    void AddTask(const CConversionTask& task);

    // Starts the worker as the dialog does and serves its messages until the
    // batch has finished or stopped and every thread of it has ended. onTick
    // runs on this thread about every 10 ms while the batch runs.
    void Run(const std::function<void(CBatchHost&)>& onTick = {});
    // What the dialog's Cancel does once the user has confirmed it.
    void Cancel() { m_state.m_bRunning = FALSE; }

    bool Finished() const { return m_bFinished; }
    const std::vector<LogLine>& Log() const { return m_log; }
    // (file %, batch %) of every WM_CONVERT_PROGRESS, in order.
    const std::vector<std::pair<float, float>>& Progress() const { return m_progress; }
    const std::vector<std::wstring>& Titles() const { return m_titles; }
    // The paths the worker showed for the last file started.
    std::wstring SourcePath() const { return ItemText(kSourcePathId); }
    std::wstring DestPath() const { return ItemText(kDestPathId); }

    // Called for each log line as it arrives.
    std::function<void(const LogLine&)> m_onLog;
    // Called for each title the worker sets, while the worker waits for it (the
    // title is sent), before the file it names starts.
    std::function<void(const std::wstring&)> m_onTitle;

private:
    // The run state of a batch shown by the host's hidden window.
    class CHostState : public CBatchRunState {
    public:
        CWnd& RunWindow() override { return m_wnd; }
        void ShowTitle(const CString& strTitle) override { m_wnd.SetWindowText(strTitle); }
        void ShowTaskPaths(const CString& strSrcPath, const CString& strDstPath) override;
        CWnd m_wnd;
    };
    static constexpr int kSourcePathId = 1, kDestPathId = 2;

    std::wstring ItemText(int nId) const;
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Pump();

    CHostState m_state;
    HWND m_hWnd = NULL;
    bool m_bFinished = false;
    std::vector<LogLine> m_log;
    std::vector<std::pair<float, float>> m_progress;
    std::vector<std::wstring> m_titles;
};

// Prepares this process as Quillary's start-up does for a conversion: COM on
// the calling thread, the decoder control and the two sample rings. The
// HRESULT of creating the control.
HRESULT InitEngineProcess();
