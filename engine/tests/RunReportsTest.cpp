// The run state's reports to the batch's window: the one-post rule of its
// queues, log lines without a window or left when the window goes, and the
// encoder's report cadence.
#include "BatchRunState.h"
#include "ProgressTimer.h"
#include "StageLogAndThreads.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

// Blocks allocated through the global operator new and not yet freed, so that
// a test can see what a path leaves behind.
static std::atomic<long> g_nLiveBlocks(0);

void* operator new(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    ++g_nLiveBlocks;
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p) return;
    --g_nLiveBlocks;
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

DWORD g_dwFakeTicks = 0;
DWORD FakeTicks() { return g_dwFakeTicks; }

// Due more than a period after the last report, also when the tick count
// wraps from 0xFFFFFFFF to 0 in between, and not at every call just after it.
TEST(ProgressTimer, DueAfterThePeriodAcrossTheWrap)
{
    const struct {
        DWORD start;
        DWORD now;
        BOOL due;
    } cases[] = {
        {1000, 1100, FALSE},        {1000, 1101, TRUE},       {0xFFFFFFF0u, 0x00000050u, FALSE},
        {0xFFFFFFF0u, 0x00000055u, TRUE}, {0xFFFFFFF0u, 0x00000070u, TRUE}, {0x00000005u, 0x00000020u, FALSE},
    };
    for (const auto& c : cases) {
        g_dwFakeTicks = c.start;
        CProgressTimer timer(100, FakeTicks);
        g_dwFakeTicks = c.now;
        EXPECT_EQ(timer.Due(), c.due) << std::hex << c.start << " to " << c.now;
    }
    // After a report the period starts again from its tick.
    g_dwFakeTicks = 0xFFFFFFC0u;
    CProgressTimer timer(100, FakeTicks);
    g_dwFakeTicks = 0x00000030u;
    EXPECT_TRUE(timer.Due());
    g_dwFakeTicks = 0x00000090u;
    EXPECT_FALSE(timer.Due());
    g_dwFakeTicks = 0x00000095u;
    EXPECT_TRUE(timer.Due());
}

// A run state whose window is m_wnd (none until one is attached).
struct CBareRunState : CBatchRunState {
    CWnd& RunWindow() override { return m_wnd; }
    void ShowTitle(const CString&) override {}
    void ShowTaskPaths(const CString&, const CString&) override {}
    CWnd m_wnd;
};

// A line for a dialog that has no window is dropped: posting it with no
// window would queue it to the calling thread, where nobody frees it.
TEST(PostConvertLog, WithoutAWindowQueuesNothing)
{
    CBareRunState dlg;
    CBatchRunState* pSaved = g_pConvProg;
    g_pConvProg = &dlg;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_CONVERT_LOG, WM_CONVERT_LOG, PM_REMOVE)) {
    }
    PostConvertLog(LOG_INFO, L"line");
    g_pConvProg = pSaved;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_CONVERT_LOG, WM_CONVERT_LOG, PM_REMOVE));
}

// A batch whose window goes before it has taken the engine's reports (Cancel
// answered Yes ends the dialog without reading what is queued for it) leaves
// nothing allocated once its run state is gone.
TEST(PostConvertLog, ReportsLeftWhenTheWindowGoesAreFreed)
{
    const auto runAndClose = [](int nReports) {
        CBareRunState dlg;
        HWND hWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, NULL, NULL, GetModuleHandleW(NULL), NULL);
        if (!hWnd) return false;
        dlg.m_wnd.Attach(hWnd);
        CBatchRunState* pSaved = g_pConvProg;
        g_pConvProg = &dlg;
        for (int i = 0; i < nReports; ++i) {
            PostConvertLogF(LOG_INFO, L"line %d of a batch whose window goes first", i);
            dlg.PostProgress(float(i), float(i));
        }
        g_pConvProg = pSaved;
        dlg.m_wnd.Detach();
        DestroyWindow(hWnd);
        MSG msg;  // what is still queued for the window is dropped unhandled
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        return true;
    };
    ASSERT_TRUE(runAndClose(1));  // the first run's one-time allocations stay out of the count
    const long nBefore = g_nLiveBlocks;
    ASSERT_TRUE(runAndClose(200));
    EXPECT_EQ(g_nLiveBlocks - nBefore, 0);
}


// A run state with a hidden window of its own whose report messages are
// counted instead of posted; m_onPost, when set, decides whether a post
// succeeds.
class CRecordingRunState : public CBatchRunState {
public:
    CRecordingRunState()
    {
        if (HWND hWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, NULL, NULL, GetModuleHandleW(NULL), NULL))
            m_wnd.Attach(hWnd);
    }
    ~CRecordingRunState() override
    {
        if (HWND hWnd = m_wnd.Detach()) DestroyWindow(hWnd);
    }
    CWnd& RunWindow() override { return m_wnd; }
    void ShowTitle(const CString&) override {}
    void ShowTaskPaths(const CString&, const CString&) override {}

    // The messages posted so far, in order.
    std::vector<UINT> Posted()
    {
        std::lock_guard<std::mutex> guard(m_postedLock);
        return m_posted;
    }

    std::function<BOOL(UINT)> m_onPost;
    using CBatchRunState::m_reportLock;

protected:
    BOOL PostReportMessage(HWND, UINT nMessage) override
    {
        if (m_onPost && !m_onPost(nMessage)) return FALSE;
        std::lock_guard<std::mutex> guard(m_postedLock);
        m_posted.push_back(nMessage);
        return TRUE;
    }

private:
    CWnd m_wnd;
    std::mutex m_postedLock;
    std::vector<UINT> m_posted;
};

std::vector<std::wstring> Texts(const std::vector<PendingLogLine>& lines)
{
    std::vector<std::wstring> texts;
    for (const PendingLogLine& line : lines) texts.emplace_back(LPCWSTR(line.strText));
    return texts;
}

// While its message is on its way, each queue takes reports without another
// post: the window gets the latest progress, every log line in order and the
// latest title and paths. Once the window has taken them, the next report
// posts again.
TEST(ReportQueue, OnePostWhileAMessageIsPending)
{
    CRecordingRunState state;
    ASSERT_NE(state.RunWindow().GetSafeHwnd(), HWND(NULL));
    for (int i = 1; i <= 4; ++i) state.PostProgress(float(i), float(10 * i));
    state.PostLog(LOG_INFO, L"one");
    state.PostLog(LOG_ERROR, L"two");
    state.PostLog(LOG_INFO, L"three");
    state.QueueTitle(L"Converting 1/2");
    state.QueueTaskPaths(L"C:\\in\\a.wma", L"C:\\out\\a.mp3");
    state.QueueTitle(L"Converting 2/2");
    state.QueueTaskPaths(L"C:\\in\\b.wma", L"C:\\out\\b.mp3");
    EXPECT_EQ(state.Posted(), (std::vector<UINT>{WM_CONVERT_PROGRESS, WM_CONVERT_LOG, WM_CONVERT_TEXTS}));

    float fCurrent = 0, fOverall = 0;
    ASSERT_TRUE(state.TakeProgress(fCurrent, fOverall));
    EXPECT_EQ(fCurrent, 4.0f);
    EXPECT_EQ(fOverall, 40.0f);
    EXPECT_FALSE(state.TakeProgress(fCurrent, fOverall)) << "a second message found the report again";
    const std::vector<PendingLogLine> lines = state.TakeLogLines();
    EXPECT_EQ(Texts(lines), (std::vector<std::wstring>{L"one", L"two", L"three"}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].nKind, LOG_ERROR);
    EXPECT_TRUE(state.TakeLogLines().empty());
    const PendingTexts texts = state.TakeTexts();
    EXPECT_TRUE(texts.bTitle);
    EXPECT_EQ(Narrow(LPCWSTR(texts.strTitle)), "Converting 2/2");
    EXPECT_TRUE(texts.bPaths);
    EXPECT_EQ(Narrow(LPCWSTR(texts.strSrc)), "C:\\in\\b.wma");
    EXPECT_EQ(Narrow(LPCWSTR(texts.strDst)), "C:\\out\\b.mp3");

    // Taken: each queue posts once more, and texts not set again stay out.
    state.PostProgress(50.0f, 60.0f);
    state.PostProgress(51.0f, 61.0f);
    state.PostLog(LOG_INFO, L"four");
    state.QueueTaskPaths(L"C:\\in\\c.wma", L"C:\\out\\c.mp3");
    EXPECT_EQ(state.Posted(), (std::vector<UINT>{WM_CONVERT_PROGRESS, WM_CONVERT_LOG, WM_CONVERT_TEXTS,
                                                 WM_CONVERT_PROGRESS, WM_CONVERT_LOG, WM_CONVERT_TEXTS}));
    ASSERT_TRUE(state.TakeProgress(fCurrent, fOverall));
    EXPECT_EQ(fCurrent, 51.0f);
    EXPECT_EQ(Texts(state.TakeLogLines()), std::vector<std::wstring>{L"four"});
    const PendingTexts paths = state.TakeTexts();
    EXPECT_FALSE(paths.bTitle);
    EXPECT_TRUE(paths.bPaths);
}

// Lines queued by several threads while the window takes them on each
// message: none is lost, each thread's come in its order, and every message
// finds lines (no post is made for lines that an earlier message takes).
TEST(ReportQueue, LinesFromSeveralThreadsAllArriveInOrder)
{
    CRecordingRunState state;
    ASSERT_NE(state.RunWindow().GetSafeHwnd(), HWND(NULL));
    constexpr int kThreads = 4, kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&state, t] {
            for (int i = 0; i < kLines; ++i) state.PostLog(LOG_INFO, CString(std::to_wstring(t * kLines + i).c_str()));
        });
    std::vector<int> next(kThreads, 0);
    size_t nHandled = 0, nEmpty = 0;
    int nReceived = 0;
    bool bInOrder = true;
    // As the window does: one take per message that arrived.
    const bool bAll = WaitUntil([&] {
        for (; nHandled < state.Posted().size(); ++nHandled) {
            const std::vector<PendingLogLine> lines = state.TakeLogLines();
            if (lines.empty()) ++nEmpty;
            for (const PendingLogLine& line : lines) {
                const int n = _wtoi(line.strText);
                bInOrder = bInOrder && n == next[n / kLines] + (n / kLines) * kLines;
                ++next[n / kLines];
                ++nReceived;
            }
        }
        return nReceived == kThreads * kLines;
    });
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(bAll) << nReceived << " of " << kThreads * kLines << " lines arrived";
    EXPECT_TRUE(bInOrder);
    EXPECT_EQ(nEmpty, 0u) << "messages that found no line";
}

// A post that fails (the window's queue is full) while another thread queues
// a line: that line still gets a message of its own. The other thread runs
// from inside the failing post, where the flag and the report must not be
// out of step.
TEST(ReportQueue, ALineQueuedWhileAPostFailsIsPosted)
{
    CRecordingRunState state;
    ASSERT_NE(state.RunWindow().GetSafeHwnd(), HWND(NULL));
    std::thread other;
    std::atomic<int> nPosts(0);
    bool bLockFreeDuringPost = false;
    state.m_onPost = [&](UINT) {
        if (nPosts++ > 0) return TRUE;
        std::promise<void> probed;
        other = std::thread([&] {
            // Whether a report could be queued while the post is unsettled.
            if (state.m_reportLock.try_lock()) {
                state.m_reportLock.unlock();
                bLockFreeDuringPost = true;
            }
            probed.set_value();
            state.PostLog(LOG_INFO, L"queued during the failed post");
        });
        probed.get_future().wait();
        if (bLockFreeDuringPost) other.join();  // its line is queued before this post fails
        return FALSE;
    };
    state.PostLog(LOG_INFO, L"first");
    if (other.joinable()) other.join();
    EXPECT_EQ(state.Posted(), std::vector<UINT>{WM_CONVERT_LOG})
        << "the line queued while a post failed waits for a message that never comes";
    EXPECT_EQ(Texts(state.TakeLogLines()), (std::vector<std::wstring>{L"first", L"queued during the failed post"}));
}

}  // namespace
