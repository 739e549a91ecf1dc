// AfxMessageBox: caption, icon rules, owner, any thread, and the test seam.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>
#include <vector>

#include "TestResource.h"
#include "UiTestSupport.h"

namespace {

// Holds its own copies of both strings, because the request carries them as pointers and the tests
// read them after the call has returned. SetUp fills the fields by position, so their order must
// match.
struct Recorded {
    HWND hWndOwner;
    std::basic_string<TCHAR> text;
    std::basic_string<TCHAR> caption;
    UINT nType;
    DWORD dwThreadId;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler answers in place of a real box and reads m_answer at each call, so a test
        // can change the answer between two questions. It captures this, which is why TearDown
        // must remove it before the fixture goes.
        AfxSetMessageBoxHandler([this](const AfxMessageBoxRequest& r) {
            m_boxes.push_back({r.hWndOwner, r.lpszText, r.lpszCaption, r.nType, r.dwThreadId});
            return m_answer;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }
    // There is no lock around this list, so a test may let only one thread ask at a time and must
    // join a worker before reading.
    std::vector<Recorded> m_boxes;
    int m_answer = IDOK;
};

TEST_F(MessageBoxTest, CaptionIsTheApplicationNameAndIconsFollowTheButtons)
{
    struct Case {
        UINT nType;
        UINT nExpected;
    };
    // Without an icon in the request, the buttons choose one: OK and OK/Cancel get the exclamation
    // mark, the Yes/No kinds the question mark, Retry/Cancel none. An icon given by the caller
    // stays, so MB_YESNO with an exclamation mark does not turn into a question.
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR},
        {MB_YESNO | MB_ICONEXCLAMATION, MB_YESNO | MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        // Emptying the list makes the size check prove one box per call and keeps index 0 on the
        // current case.
        m_boxes.clear();
        AfxMessageBox(TEXT("Fail to Save!"), c.nType);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].nType, c.nExpected) << std::hex << c.nType;
        EXPECT_EQ(m_boxes[0].text, TEXT("Fail to Save!"));
        EXPECT_EQ(m_boxes[0].caption, TestApp().m_pszAppName);
    }
    EXPECT_EQ(lstrcmpi(TestApp().m_pszAppName, TestApp().m_pszExeName), 0)
        << "no title string: the executable's base name";
}

TEST_F(MessageBoxTest, TheAnswerComesBackAndStringIdsAreLoaded)
{
    // The two answers differ from each other and from the fixture's IDOK, so a fixed return value
    // could not pass.
    m_answer = IDNO;
    EXPECT_EQ(AfxMessageBox(TEXT("Do You Want to Cancel?"), MB_YESNO), IDNO);
    m_answer = IDYES;
    EXPECT_EQ(AfxMessageBox(IDS_TEST_PROMPT, MB_YESNO), IDYES);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, TEXT("Prompt from the string table"));
}

TEST_F(MessageBoxTest, TheOwnerIsTheMainWindowsActivePopupAndAnyThreadMayAsk)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, TestWindowClass(), TEXT("main"), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              NULL, NULL));
    TestApp().m_pMainWnd = &main;
    // Kept apart from the object because the checks come after the window has been destroyed.
    const HWND hMain = main.m_hWnd;
    AfxMessageBox(TEXT("from the UI thread"));
    DWORD dwWorker = 0;
    std::thread worker([&] {
        dwWorker = ::GetCurrentThreadId();
        AfxMessageBox(TEXT("Error Loading Lame_enc.dll"), MB_ICONERROR);
    });
    // A join handles no window messages, so the worker's question has to be answered without any
    // help from this thread. It also makes reading dwWorker and m_boxes afterwards well ordered.
    worker.join();
    // Reset before the assertions, since a failed ASSERT leaves the test at once and the shared
    // application object would keep a pointer to a local window.
    TestApp().m_pMainWnd = nullptr;
    main.DestroyWindow();
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].hWndOwner, hMain);
    EXPECT_EQ(m_boxes[1].hWndOwner, hMain);
    EXPECT_EQ(m_boxes[1].dwThreadId, dwWorker);
    EXPECT_EQ(m_boxes[1].nType, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(MessageBoxTest, WindowMessageBoxesGoThroughTheSeamWithTheirOwnCaption)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), TEXT("w"), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL));
    m_answer = IDOK;
    EXPECT_EQ(wnd.MessageBox(TEXT("Error on CreateInstance"), TEXT("Error !"), MB_ICONERROR), IDOK);
    wnd.MessageBox(TEXT("no caption"));
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0].hWndOwner, wnd.m_hWnd);
    EXPECT_EQ(m_boxes[0].caption, TEXT("Error !"));
    EXPECT_EQ(m_boxes[0].nType, static_cast<UINT>(MB_ICONERROR)) << "no icon rule here";
    EXPECT_EQ(m_boxes[1].caption, TestApp().m_pszAppName);
    wnd.DestroyWindow();
}

TEST_F(MessageBoxTest, FrameworkErrorsAndHandlerExceptionsAreReportedThroughIt)
{
    CInvalidArgException error;
    error.ReportError();
    MSG msg{NULL, WM_CREATE, 0, 0, 0, {0, 0}};
    // The CWinApp:: qualifier calls the base version directly, past any override in the test
    // application. The answer depends on the message: -1 makes a WM_CREATE fail, while 0 tells the
    // sender of WM_COMMAND that it was processed. The first exception travels as a pointer and the
    // second by value, yet both give the same text.
    EXPECT_EQ(TestApp().CWinApp::ProcessWndProcException(std::make_exception_ptr(new CMemoryException), &msg), -1);
    msg.message = WM_COMMAND;
    EXPECT_EQ(TestApp().CWinApp::ProcessWndProcException(std::make_exception_ptr(std::bad_alloc()), &msg), 0);
    ASSERT_EQ(m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes[0].text, TEXT("Encountered an improper argument."));
    EXPECT_EQ(m_boxes[0].nType, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(m_boxes[0].caption, TestApp().m_pszAppName);
    EXPECT_EQ(m_boxes[1].text, TEXT("Out of memory."));
    EXPECT_EQ(m_boxes[1].nType, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(m_boxes[2].text, TEXT("Out of memory."));
}

}  // namespace
