// Worker threads: suspended start, owned threads, and auto-delete.
#include "CoreTestUtil.h"

#include <atomic>

namespace {

std::atomic<int> g_runs{0};

UINT CountRun(LPVOID p) {
    ++g_runs;
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(p));
}

UINT SignalRun(LPVOID hEvent) {
    SetEvent(static_cast<HANDLE>(hEvent));
    return 0;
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

// An owned thread is published before it runs, stays waitable after it ends,
// and is its owner's to delete.
TEST(CWinThread, OwnedThreadIsPublishedBeforeItRuns) {
    struct Slot {
        std::atomic<CWinThread*> pThread{nullptr};
        std::atomic<bool> sawItself{false};
        static UINT Proc(LPVOID p) {
            Slot* slot = static_cast<Slot*>(p);
            CWinThread* t = slot->pThread.load();
            slot->sawItself = t && t->m_nThreadID == GetCurrentThreadId();
            return 7;
        }
    } slot;
    CWinThread* t = AfxBeginOwnedThread(Slot::Proc, &slot, [&](CWinThread* p) { slot.pThread = p; });
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(t, slot.pThread.load());
    EXPECT_FALSE(t->m_bAutoDelete);
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, t->GetThreadPriority());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 60000));
    EXPECT_TRUE(slot.sawItself.load());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 0));  // again, after the end
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(7u, code);
    delete t;

    bool published = false;
    EXPECT_EQ(nullptr, AfxBeginOwnedThread(nullptr, nullptr, [&](CWinThread*) { published = true; }));
    EXPECT_FALSE(published);
}

// An auto-delete object is freed when its thread ends.
TEST(CWinThread, AutoDeleteObjectIsFreedAtTheEnd) {
    struct Counted : CWinThread {
        explicit Counted(HANDLE hFreed) : m_hFreed(hFreed) {}
        ~Counted() override { SetEvent(m_hFreed); }
        BOOL InitInstance() override { return TRUE; }
        HANDLE m_hFreed;
    };
    HANDLE hFreed = CreateEvent(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, hFreed);
    Counted* t = new Counted(hFreed);
    ASSERT_TRUE(t->m_bAutoDelete);
    ASSERT_TRUE(t->CreateThread());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hFreed, 60000));
    CloseHandle(hFreed);
}

TEST(CWinThread, NotSuspendedRunsAtOnce) {
    // Auto-delete: the object may be gone once the thread has run, so the
    // thread signals its run through an event.
    HANDLE hRan = CreateEvent(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, hRan);
    ASSERT_NE(nullptr, AfxBeginThread(SignalRun, hRan));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hRan, 60000));
    CloseHandle(hRan);
    EXPECT_EQ(nullptr, AfxBeginThread(nullptr, nullptr));
}
