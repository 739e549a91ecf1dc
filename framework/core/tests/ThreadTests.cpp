// Worker threads: suspended start, auto-delete, and waits on ended threads.
#include "CoreTestUtil.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<int> g_runs{0};

UINT CountRun(LPVOID p) {
    ++g_runs;
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(p));
}

UINT SleepThenEnd(LPVOID p) {
    Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p) % 7));
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(p));
}

}  // namespace

TEST(CWinThread, SuspendedStartPriorityAndExitCode) {
    g_runs = 0;
    CWinThread* t = AfxBeginThread(CountRun, reinterpret_cast<LPVOID>(42), THREAD_PRIORITY_BELOW_NORMAL, 0,
                                   CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    EXPECT_TRUE(t->m_bAutoDelete);
    t->m_bAutoDelete = FALSE;
    EXPECT_NE(0u, t->m_nThreadID);
    EXPECT_EQ(t->m_nThreadID, GetThreadId(t->m_hThread));
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, t->GetThreadPriority());
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(t->m_hThread, 100));
    EXPECT_EQ(0, g_runs.load());
    EXPECT_EQ(1u, t->ResumeThread());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
    EXPECT_EQ(1, g_runs.load());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(42u, code);
    delete t;  // not auto-delete: the owner's
}

// Auto-delete threads stay waitable after they end: their handles are not
// closed (and so never reused for another object) and their objects not freed.
TEST(CWinThread, EndedAutoDeleteThreadsStayWaitable) {
    const int kThreads = 200;
    std::vector<CWinThread*> threads(kThreads, nullptr);
    std::atomic<int> published{0};
    std::atomic<int> badWaits{0};
    std::atomic<int> waitsDone{0};

    // Two waiters poll every published thread with short timeouts while the threads end.
    auto waiter = [&]() {
        for (int i = 0; i < kThreads; ++i) {
            while (published.load() <= i)
                Sleep(0);
            CWinThread* t = threads[i];
            DWORD r;
            while ((r = WaitForSingleObject(t->m_hThread, 3)) == WAIT_TIMEOUT) {
            }
            if (r != WAIT_OBJECT_0)
                ++badWaits;
            // Waiting again after the end, as a second party would.
            if (WaitForSingleObject(t->m_hThread, 0) != WAIT_OBJECT_0)
                ++badWaits;
        }
        ++waitsDone;
    };
    struct Waiter {
        static UINT Proc(LPVOID p) { (*static_cast<decltype(waiter)*>(p))(); return 0; }
    };
    CWinThread* w1 = AfxBeginThread(Waiter::Proc, &waiter);
    CWinThread* w2 = AfxBeginThread(Waiter::Proc, &waiter);
    ASSERT_TRUE(w1 && w2);

    for (int i = 0; i < kThreads; ++i) {
        // Half start suspended and are switched to auto-delete before they run.
        const bool suspended = (i % 2) == 0;
        CWinThread* t = AfxBeginThread(SleepThenEnd, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(i)),
                                       THREAD_PRIORITY_NORMAL, 0, suspended ? CREATE_SUSPENDED : 0);
        ASSERT_NE(nullptr, t);
        if (suspended) {
            t->m_bAutoDelete = TRUE;
            threads[i] = t;
            ++published;
            t->ResumeThread();
        } else {
            threads[i] = t;
            ++published;
        }
    }
    HANDLE waiters[2] = {w1->m_hThread, w2->m_hThread};
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, waiters, TRUE, 60000));
    EXPECT_EQ(2, waitsDone.load());
    EXPECT_EQ(0, badWaits.load());

    // New kernel objects would take freed handle values; the ended threads keep theirs.
    std::vector<HANDLE> events;
    for (int i = 0; i < 1000; ++i)
        events.push_back(CreateEvent(NULL, TRUE, FALSE, NULL));
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(threads[i]->m_hThread, 0)) << i;
        EXPECT_EQ(threads[i]->m_nThreadID, GetThreadId(threads[i]->m_hThread)) << i;
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(threads[i]->m_hThread, &code));
        EXPECT_EQ(static_cast<DWORD>(i), code);
    }
    for (HANDLE e : events)
        CloseHandle(e);

    EXPECT_GE(FxEndedThreadCount(), kThreads + 2);
    EXPECT_GE(FxReleaseEndedThreads(), kThreads + 2);
    EXPECT_EQ(0, FxEndedThreadCount());
}

TEST(CWinThread, NotSuspendedRunsAtOnce) {
    g_runs = 0;
    CWinThread* t = AfxBeginThread(CountRun, nullptr);
    ASSERT_NE(nullptr, t);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
    EXPECT_EQ(1, g_runs.load());
    EXPECT_EQ(nullptr, AfxBeginThread(nullptr, nullptr));
}
