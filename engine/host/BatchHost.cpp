/*
 * Stands in for the progress dialog: a window that is never shown receives the worker's messages
 * while Run pumps them on the calling thread. AddTask fills the run state, Run publishes it
 * through g_pConvProg and starts the worker, and OnMessage records progress, log lines and titles.
 * The loop ends when m_bRunning drops, through the finished message, Cancel or the engine itself.
 * InitEngineProcess has to succeed before a batch is run.
 */
#include "BatchHost.h"

#include "SourceInfo.h"
#include "WmaControl.h"

#include <stdexcept>

namespace {

const wchar_t kWindowClass[] = L"QuillaryBatchHost";

void RegisterHostClass()
{
    // The static initialiser runs once per process, because registering the same class name again
    // would fail. A failed first try is remembered, so later hosts throw too.
    static const bool bRegistered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = kWindowClass;
        return RegisterClassW(&wc) != 0;
    }();
    if (!bRegistered) throw std::runtime_error("cannot register the host window class");
}

}  // namespace

CBatchHost::CBatchHost()
{
    RegisterHostClass();
    m_hWnd = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, NULL, NULL,
                             GetModuleHandleW(NULL), NULL);
    if (!m_hWnd) throw std::runtime_error("cannot create the host window");
    for (int nId : {kSourcePathId, kDestPathId}) {
        if (!CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, m_hWnd, HMENU(INT_PTR(nId)),
                             GetModuleHandleW(NULL), NULL)) {
            // The destructor doesn't run for a constructor that throws, so the window has to be
            // destroyed here.
            DestroyWindow(m_hWnd);
            throw std::runtime_error("cannot create the host window's path fields");
        }
    }
    // The pointer is stored before the procedure is switched, so WindowProc finds its host from
    // the first message on.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, LONG_PTR(this));
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, LONG_PTR(&CBatchHost::WindowProc));
    m_state.m_wnd.Attach(m_hWnd);
}

CBatchHost::~CBatchHost()
{
    m_state.m_wnd.Detach();
    DestroyWindow(m_hWnd);
}

void CBatchHost::CHostState::ShowTaskPaths(const CString& strSrcPath, const CString& strDstPath)
{
    m_wnd.SetDlgItemText(kSourcePathId, strSrcPath);
    m_wnd.SetDlgItemText(kDestPathId, strDstPath);
}

void CBatchHost::AddTask(const CConversionTask& task)
{
    m_state.m_arrTasks.Add(task);
    // Progress is measured against this total, so it has to grow with the task list.
    m_state.m_nTotalSamples += task.m_nOutSamples;
}

void CBatchHost::Run(const std::function<void(CBatchHost&)>& onTick)
{
    g_pConvProg = &m_state;
    m_state.ResetRunState();
    if (!m_state.StartConvertThread()) throw std::runtime_error("cannot start the batch worker");
    while (m_state.m_bRunning) {
        // Wakes for new messages or after 10 ms, whichever comes first, so onTick keeps running
        // when the worker is silent.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
        Pump();
        // Pump may just have handled the finished message, so the flag is tested again before the
        // callback.
        if (onTick && m_state.m_bRunning) onTick(*this);
    }
    m_state.StopThreads();
    Pump();  // what the threads posted before they ended
}

void CBatchHost::Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::wstring CBatchHost::ItemText(int nId) const
{
    wchar_t buf[1024] = L"";
    GetDlgItemTextW(m_hWnd, nId, buf, 1024);
    return buf;
}

LRESULT CALLBACK CBatchHost::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pHost = reinterpret_cast<CBatchHost*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    return pHost ? pHost->OnMessage(hWnd, uMsg, wParam, lParam) : DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

LRESULT CBatchHost::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CONVERT_PROGRESS: {
        float fCurrent = 0, fOverall = 0;
        if (m_state.TakeProgress(fCurrent, fOverall)) m_progress.emplace_back(fCurrent, fOverall);
        return 0;
    }
    case WM_CONVERT_LOG:
        // One message may deliver several lines, since everything TakeLogLines returns is recorded
        // here.
        for (const PendingLogLine& line : m_state.TakeLogLines()) {
            m_log.push_back({std::wstring(LPCWSTR(line.strText)), LPARAM(line.nKind)});
            if (m_onLog) m_onLog(m_log.back());
        }
        return 0;
    case WM_CONVERT_FINISHED:
        // Set only here, so a batch that was cancelled or broke off leaves Finished() false.
        m_bFinished = true;
        m_state.m_bRunning = FALSE;
        return 0;
    case WM_SETTEXT:
        m_titles.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
        if (m_onTitle) m_onTitle(m_titles.back());
        // Goes on to the default procedure, which stores the text as the window's title.
        break;
    case WM_TIMER:
        if (wParam == TIMER_LOG_AUTOSIZE && !m_state.m_bRunning) KillTimer(hWnd, wParam);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

HRESULT InitEngineProcess()
{
    // S_FALSE: COM was entered on this thread before, as a second run does.
    const HRESULT hrCom = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    if (FAILED(hrCom)) return hrCom;
    // The rings and the control are made only if absent, so a repeated call keeps the existing
    // ones.
    if (!g_pDecodeRing) g_pDecodeRing = new RingBuffer<int, 1>(RING_CAPACITY);
    if (!g_pEncodeRing) g_pEncodeRing = new RingBuffer<int, 1>(RING_CAPACITY);
    return g_pWmaControl ? S_OK : CreateDecoderControl();
}
