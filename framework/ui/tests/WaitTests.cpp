// AfxWaitServingSentMessages: sent messages are served, posted ones wait, paint on request.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "UiTestSupport.h"

namespace {

const UINT kSent = WM_APP + 1;
const UINT kPosted = WM_APP + 2;
// Bounds each cross-thread send and the wait for a paint, so a wait that serves nothing fails the
// test instead of hanging it.
const DWORD kBoundMs = 10000;

std::atomic<int> g_nSent{0};
std::atomic<int> g_nPosted{0};
std::atomic<bool> g_bPainted{false};

// Runs on the thread that created the window, whichever thread sent the message. A sent message is
// therefore counted only once that thread serves it.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kSent:
        ++g_nSent;
        // Differs from the 0 that DefWindowProc gives for an unknown message, so the sender can
        // tell that this branch answered.
        return 42;
    case kPosted:
        ++g_nPosted;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region. Without it WM_PAINT would keep coming back and
        // the test's GetUpdateRect check would still find something to paint.
        if (::BeginPaint(hWnd, &ps))
            ::EndPaint(hWnd, &ps);
        g_bPainted = true;
        return 0;
    }
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered once per process, since registering the same class name a second time fails.
        // The later tests of the fixture reuse the atom.
        static const ATOM atom = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.hInstance = ::GetModuleHandle(NULL);
            wc.lpszClassName = TEXT("QuillaryWaitTestWnd");
            return ::RegisterClass(&wc);
        }();
        ASSERT_NE(atom, 0);
        m_hWnd = ::CreateWindow(TEXT("QuillaryWaitTestWnd"), TEXT("wait"), WS_POPUP | WS_VISIBLE, 10, 10, 100, 100,
                                NULL, NULL, ::GetModuleHandle(NULL), NULL);
        ASSERT_NE(m_hWnd, nullptr);
        ::UpdateWindow(m_hWnd);
        // Reset only after UpdateWindow, because showing the new window has already painted it
        // once.
        g_nSent = 0;
        g_nPosted = 0;
        g_bPainted = false;
        m_hEvent = ::CreateEvent(NULL, TRUE, FALSE, NULL);
        ASSERT_NE(m_hEvent, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp failed, so either handle may still be
        // NULL.
        if (m_hEvent)
            ::CloseHandle(m_hEvent);
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
    }
    HWND m_hWnd = NULL;
    HANDLE m_hEvent = NULL;
};

TEST_F(WaitTest, ServesSentMessagesAndReturnsOnlyWhenSignalled)
{
    std::atomic<bool> bReturned{false};
    DWORD_PTR results[2] = {};
    BOOL bSent[2] = {};
    bool bReturnedEarly = true;
    std::thread other([&] {
        // Two round trips: a wait that returned after the first would leave the
        // second unanswered (the waiting thread then sits in join()).
        for (int i = 0; i < 2; ++i)
            bSent[i] = ::SendMessageTimeout(m_hWnd, kSent, 0, 0, SMTO_NORMAL, kBoundMs, &results[i]) != 0;
        ::PostMessage(m_hWnd, kPosted, 0, 0);
        // Read before SetEvent: up to here nothing has signalled the event, so a true value can
        // only mean that the wait ended too soon.
        bReturnedEarly = bReturned;
        ::SetEvent(m_hEvent);
    });
    const BOOL bWaited = AfxWaitServingSentMessages(m_hEvent);
    bReturned = true;
    other.join();

    EXPECT_TRUE(bWaited);
    EXPECT_FALSE(bReturnedEarly);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(bSent[i]) << "message " << i << " was not served during the wait";
        EXPECT_EQ(results[i], 42u);
    }
    EXPECT_EQ(g_nSent, 2);
    EXPECT_EQ(g_nPosted, 0) << "a posted message waits until the wait is over";
    MSG msg;
    // Still in the queue, so the message was held back and not lost.
    EXPECT_TRUE(::PeekMessage(&msg, m_hWnd, kPosted, kPosted, PM_REMOVE));
}

TEST_F(WaitTest, PaintsOnlyWhenAsked)
{
    for (const BOOL bServePaint : {FALSE, TRUE}) {
        SCOPED_TRACE(bServePaint);
        ::ResetEvent(m_hEvent);
        g_bPainted = false;
        ASSERT_TRUE(::InvalidateRect(m_hWnd, NULL, FALSE));
        BOOL bServed = FALSE;
        std::thread other([&] {
            // A round trip shows the wait has begun and had its chance to paint.
            DWORD_PTR result = 0;
            bServed = ::SendMessageTimeout(m_hWnd, kSent, 0, 0, SMTO_NORMAL, kBoundMs, &result) != 0;
            // In the TRUE round the event is held until the paint has happened; otherwise the wait
            // could end before it got to WM_PAINT.
            if (bServePaint) {
                const DWORD start = ::GetTickCount();
                // The unsigned difference stays right when the tick count wraps around to 0.
                while (!g_bPainted && ::GetTickCount() - start < kBoundMs)
                    ::Sleep(10);
            }
            ::SetEvent(m_hEvent);
        });
        EXPECT_TRUE(AfxWaitServingSentMessages(m_hEvent, bServePaint));
        other.join();
        EXPECT_TRUE(bServed);
        EXPECT_EQ(g_bPainted.load(), bServePaint != FALSE);
        // The update region is left over exactly when nothing was painted. It is then validated so
        // that it does not reach the next round.
        EXPECT_EQ(::GetUpdateRect(m_hWnd, NULL, FALSE) != FALSE, bServePaint == FALSE);
        ::ValidateRect(m_hWnd, NULL);
    }
}

TEST_F(WaitTest, AFailedWaitReturnsFalse)
{
    EXPECT_FALSE(AfxWaitServingSentMessages(NULL));
}

TEST_F(WaitTest, ABoundedWaitEndsUnsignalledWithFalse)
{
    // The event is unsignalled for the first two calls, so only the bound can end them; once it is
    // set, even a bound of 0 gives TRUE.
    EXPECT_FALSE(AfxWaitServingSentMessages(m_hEvent, FALSE, 0));
    EXPECT_FALSE(AfxWaitServingSentMessages(m_hEvent, FALSE, 50));
    ::SetEvent(m_hEvent);
    EXPECT_TRUE(AfxWaitServingSentMessages(m_hEvent, FALSE, 0));
}

}  // namespace
