// Dialogs: the modal run with its pre-translation walk and idle messages,
// owners, DDX_Control, ending, failures, modeless dialogs, and messages
// from worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestResource.h"
#include "UiTestSupport.h"

namespace {

// Each test message has its own contract: WM_TEST_END carries the DoModal result in wParam,
// WM_TEST_PAYLOAD carries a heap int that the receiver frees, and WM_TEST_EDIT_PING answers wParam
// + 1.
constexpr UINT WM_TEST_END = WM_APP + 10;
constexpr UINT WM_TEST_PAYLOAD = WM_APP + 11;
constexpr UINT WM_TEST_EDIT_PING = WM_APP + 12;

// Points at the running fixture's m_walk between SetUp and TearDown. Both PreTranslateMessage
// overrides use it unchecked on a key press, so these classes need a DialogTest around them when
// keys are pumped.
std::vector<std::string>* g_pWalkLog = nullptr;

std::string KeyName(const MSG* pMsg)
{
    return "key " + std::to_string(pMsg->wParam);
}

// An edit control that takes part in the pre-translation walk.
class CWalkEdit : public CEdit {
public:
    BOOL m_bPreSubclassed = FALSE;
    // The default 0 matches none of the keys the tests post, so the edit consumes nothing until a
    // test sets this.
    UINT m_nConsumeKey = 0;

    // The key is logged before the consume check, so a consumed key still leaves its "edit" entry.
    // Returning TRUE ends the walk there: neither the dialog nor the dialog manager gets the
    // message.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN) {
            g_pWalkLog->push_back("edit " + KeyName(pMsg));
            if (pMsg->wParam == m_nConsumeKey)
                return TRUE;
        }
        return CEdit::PreTranslateMessage(pMsg);
    }

protected:
    void PreSubclassWindow() override { m_bPreSubclassed = TRUE; }
    // The + 1 makes the reply recognizable: a ping of 41 gives 42, an answer that must come from
    // this map and not from the stock edit procedure.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWalkEdit, CEdit)
    ON_MESSAGE(WM_TEST_EDIT_PING, &CWalkEdit::OnPing)
END_MESSAGE_MAP()

class CTestDlg : public CDialog {
public:
    explicit CTestDlg(UINT nIDTemplate = IDD_TEST_BASIC, CWnd* pParent = NULL) : CDialog(nIDTemplate, pParent) {}

    CWalkEdit m_edit;
    CButton m_button;
    // 0 skips the binding, and an id without a control makes the data exchange fail.
    int m_nBindId = IDC_TEST_EDIT; // DDX_Control target of m_edit
    std::vector<std::string> m_log;
    std::function<void(CTestDlg&)> m_onInit;
    std::function<void(CTestDlg&)> m_onIdle;
    std::function<void(CTestDlg&, UINT_PTR)> m_onTimer;
    int m_nTimerTicks = 0;
    int m_nIdle = 0;
    long long m_nPayloadSum = 0;
    BOOL m_bVisibleAtFirstIdle = FALSE;
    TCHAR m_szTitleAtEnd[64] = TEXT("");

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            g_pWalkLog->push_back("dialog " + KeyName(pMsg));
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    // Runs from the base OnInitDialog by way of UpdateData. The button is looked up first so that
    // a template without it still opens, while the edit is bound unchecked so that a wrong
    // m_nBindId fails the dialog.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        if (m_nBindId != 0)
            DDX_Control(pDX, m_nBindId, m_edit);
        if (::GetDlgItem(m_hWnd, IDC_TEST_BUTTON) != NULL)
            DDX_Control(pDX, IDC_TEST_BUTTON, m_button);
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first because it binds the controls: m_onInit may then use
        // m_edit.m_hWnd.
        const BOOL bResult = CDialog::OnInitDialog();
        m_log.push_back("init");
        if (m_onInit)
            m_onInit(*this);
        return bResult;
    }
    void OnCancel() override
    {
        m_log.push_back("cancel");
        CDialog::OnCancel();
    }
    afx_msg void OnKickIdle()
    {
        // The post-increment picks out the first idle message, and by the time m_onIdle runs the
        // count already includes the current one: the first call sees 1.
        if (m_nIdle++ == 0)
            m_bVisibleAtFirstIdle = IsWindowVisible();
        if (m_onIdle)
            m_onIdle(*this);
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (m_onTimer)
            m_onTimer(*this, nIDEvent);
    }
    afx_msg LRESULT OnTestEnd(WPARAM wParam, LPARAM)
    {
        // The title is read here because the window, and its text with it, is gone once DoModal
        // returns. The size counts characters, including the ending zero.
        GetWindowText(m_szTitleAtEnd, 64);
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    afx_msg LRESULT OnPayload(WPARAM wParam, LPARAM)
    {
        // The poster allocates the int and this handler frees it, so every payload message has to
        // be delivered exactly once.
        int* pValue = reinterpret_cast<int*>(wParam);
        m_nPayloadSum += *pValue;
        delete pValue;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_MESSAGE_VOID(WM_KICKIDLE, &CTestDlg::OnKickIdle)
    ON_WM_TIMER()
    ON_MESSAGE(WM_TEST_END, &CTestDlg::OnTestEnd)
    ON_MESSAGE(WM_TEST_PAYLOAD, &CTestDlg::OnPayload)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { g_pWalkLog = &m_walk; }
    void TearDown() override { g_pWalkLog = nullptr; }
    // The key must be posted, not sent: a sent message goes straight to the window procedure and
    // skips the message loop, where the pre-translation walk takes place.
    static void PostKey(HWND hWnd, UINT vk) { ::PostMessage(hWnd, WM_KEYDOWN, vk, 1); }
    std::vector<std::string> m_walk;
};

TEST_F(DialogTest, DataExchangeBindsControlsForTheDialogsLife)
{
    CTestDlg dlg;
    CWalkEdit other;
    HWND hEdit = NULL;
    LRESULT ping = 0;
    LRESULT otherPing = 0;
    dlg.m_onInit = [&](CTestDlg& d) {
        hEdit = ::GetDlgItem(d.m_hWnd, IDC_TEST_EDIT);
        // Uses the raw handle and the Win32 call, so a correct answer shows that the window itself
        // routes to m_edit rather than that the object was called directly.
        ping = ::SendMessage(hEdit, WM_TEST_EDIT_PING, 41, 0);
        if (other.SubclassDlgItem(IDC_TEST_OTHER, &d))
            otherPing = ::SendMessage(other.m_hWnd, WM_TEST_EDIT_PING, 9, 0);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_NE(hEdit, HWND(NULL));
    EXPECT_TRUE(dlg.m_edit.m_bPreSubclassed);
    EXPECT_EQ(ping, 42) << "the control's messages pass through its object";
    EXPECT_EQ(otherPing, 10) << "SubclassDlgItem binds the same way";
    EXPECT_TRUE(other.m_bPreSubclassed);
    // This object outlives the dialog, so its handle must have been cleared when the control's
    // window was destroyed.
    EXPECT_EQ(other.m_hWnd, HWND(NULL));
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"init"})) << "ended inside OnInitDialog: no loop";
    EXPECT_EQ(dlg.m_hWnd, HWND(NULL));
    EXPECT_EQ(dlg.m_edit.m_hWnd, HWND(NULL));
    EXPECT_EQ(dlg.m_button.m_hWnd, HWND(NULL));
    EXPECT_FALSE(::IsWindow(hEdit));
}

TEST_F(DialogTest, PreTranslateRunsOnTheTargetThenItsParentsBeforeTheDialogManager)
{
    CTestDlg dlg;
    dlg.m_edit.m_nConsumeKey = VK_F6;
    // All four keys are queued before the loop starts, so they are handled in this order and
    // Escape, which ends the dialog, comes last.
    dlg.m_onInit = [&](CTestDlg& d) {
        PostKey(d.m_edit.m_hWnd, VK_F5);    // seen by the edit, then by the dialog
        PostKey(d.m_edit.m_hWnd, VK_F6);    // consumed by the edit
        PostKey(d.m_hWnd, VK_F7);           // the dialog itself: no child object to ask
        PostKey(d.m_edit.m_hWnd, VK_ESCAPE); // the dialog manager turns it into IDCANCEL
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string f5 = std::to_string(VK_F5), f6 = std::to_string(VK_F6),
                      f7 = std::to_string(VK_F7), esc = std::to_string(VK_ESCAPE);
    // F6 has no dialog entry because the edit consumed it, and F7 has no edit entry because the
    // walk starts at the message's target. Escape is logged by both before it becomes a cancel.
    EXPECT_EQ(m_walk, (std::vector<std::string>{"edit key " + f5, "dialog key " + f5, "edit key " + f6,
                                                "dialog key " + f7, "edit key " + esc,
                                                "dialog key " + esc}));
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"init", "cancel"}));
}

TEST_F(DialogTest, IdleMessagesFlowAndAHiddenDialogIsShownWhenIdle)
{
    CTestDlg dlg(IDD_TEST_HIDDEN);
    dlg.m_nBindId = 0;
    dlg.m_onIdle = [](CTestDlg& d) {
        // Idles 1 and 2 each post a message that brings on another idle, and the third ends the
        // dialog with 5.
        if (d.m_nIdle == 3)
            d.EndDialog(5);
        else
            d.PostMessage(WM_NULL); // wake the loop so it goes idle again
    };
    EXPECT_EQ(dlg.DoModal(), 5);
    EXPECT_EQ(dlg.m_nIdle, 3);
    EXPECT_TRUE(dlg.m_bVisibleAtFirstIdle);
}

TEST_F(DialogTest, CloseBoxEndsTheDialogThroughOnCancelAndOkThroughOnOk)
{
    CTestDlg dlg;
    dlg.m_onInit = [](CTestDlg& d) { d.PostMessage(WM_CLOSE); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"init", "cancel"}));

    CTestDlg ok;
    // The id alone in wParam leaves the notification code 0, which is what a button click sends.
    ok.m_onInit = [](CTestDlg& d) { d.PostMessage(WM_COMMAND, IDOK); };
    EXPECT_EQ(ok.DoModal(), IDOK);
}

TEST_F(DialogTest, WithoutAParentTheMainWindowOwnsTheDialogAndIsDisabledMeanwhile)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, TestWindowClass(), TEXT("main"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              200, 100, NULL, NULL));
    // A dialog built without a parent takes its owner from here. The pointer is reset after
    // DoModal because main is a local of this test.
    TestApp().m_pMainWnd = &main;
    CTestDlg dlg;
    HWND hOwner = NULL;
    BOOL bMainEnabled = TRUE;
    HWND hInnerOwner = NULL;
    BOOL bOuterEnabledInside = TRUE;
    // Owner and enabled state are sampled inside the callbacks, since they hold just while the
    // dialogs are up.
    dlg.m_onInit = [&](CTestDlg& d) {
        hOwner = ::GetWindow(d.m_hWnd, GW_OWNER);
        bMainEnabled = main.IsWindowEnabled();
        d.PostMessage(WM_TEST_END + 100); // unmapped: just wakes the loop
        // A nested modal dialog with this one as parent.
        CTestDlg inner(IDD_TEST_BASIC, &d);
        inner.m_onInit = [&](CTestDlg& i) {
            hInnerOwner = ::GetWindow(i.m_hWnd, GW_OWNER);
            bOuterEnabledInside = d.IsWindowEnabled();
            i.PostMessage(WM_TEST_END, 3);
        };
        EXPECT_EQ(inner.DoModal(), 3);
        EXPECT_TRUE(d.IsWindowEnabled()) << "the outer dialog is enabled again";
        d.PostMessage(WM_TEST_END, 4);
    };
    EXPECT_EQ(dlg.DoModal(), 4);
    TestApp().m_pMainWnd = nullptr;
    EXPECT_EQ(hOwner, main.m_hWnd);
    EXPECT_FALSE(bMainEnabled);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_NE(hInnerOwner, HWND(NULL));
    EXPECT_NE(hInnerOwner, main.m_hWnd);
    EXPECT_FALSE(bOuterEnabledInside);
    main.DestroyWindow();
}

TEST_F(DialogTest, FailuresToCreateOrBindReturnMinusOne)
{
    CTestDlg missing(999);
    EXPECT_EQ(missing.DoModal(), -1);

    CTestDlg badClass(IDD_TEST_BADCLASS);
    // With no binding to fail, the -1 must come from creating the window.
    badClass.m_nBindId = 0;
    EXPECT_EQ(badClass.DoModal(), -1);
    EXPECT_EQ(badClass.m_hWnd, HWND(NULL));

    CTestDlg badBinding;
    badBinding.m_nBindId = 4242; // no such control: UpdateData fails in OnInitDialog
    EXPECT_EQ(badBinding.DoModal(), -1);
    EXPECT_EQ(badBinding.m_edit.m_hWnd, HWND(NULL));
}

TEST_F(DialogTest, WorkerThreadsPostAndSendToTheModalDialog)
{
    CTestDlg dlg;
    // Declared outside the callback because the thread outlives OnInitDialog; it is joined once
    // DoModal is back.
    std::thread worker;
    dlg.m_onInit = [&](CTestDlg& d) {
        // The thread gets a copy of the window handle and never touches the dialog object.
        HWND hDlg = d.m_hWnd;
        worker = std::thread([hDlg] {
            // One thread's posts to a window keep their order, so WM_TEST_END arrives after all
            // 200 payloads. The title is sent, which blocks the worker until it is set, so it is
            // in place before the end message is even posted.
            for (int i = 1; i <= 200; ++i)
                ::PostMessage(hDlg, WM_TEST_PAYLOAD, reinterpret_cast<WPARAM>(new int(i)), 0);
            ::SendMessage(hDlg, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TEXT("Converting 1/1")));
            ::PostMessage(hDlg, WM_TEST_END, 9, 0);
        });
    };
    EXPECT_EQ(dlg.DoModal(), 9);
    worker.join();
    // 1 + 2 + ... + 200 = 20100; a lost or repeated payload would change the sum.
    EXPECT_EQ(dlg.m_nPayloadSum, 200LL * 201 / 2);
    EXPECT_EQ(lstrcmp(dlg.m_szTitleAtEnd, TEXT("Converting 1/1")), 0);
}

TEST_F(DialogTest, WorkerThreadsStartAndStopTheDialogsTimers)
{
    CTestDlg dlg;
    std::thread worker;
    // Written by the worker and read here after the join.
    std::atomic<UINT_PTR> started{0};
    std::atomic<DWORD> ranOn{0};
    dlg.m_onInit = [&](CTestDlg& d) {
        worker = std::thread([&] {
            // Timers belong to the window's thread (Windows refuses others): the call runs there.
            ranOn = static_cast<DWORD>(d.RunOnWindowThread([] { return static_cast<LRESULT>(::GetCurrentThreadId()); }));
            started = d.SetTimer(7, 20);
        });
    };
    dlg.m_onTimer = [&](CTestDlg& d, UINT_PTR nID) {
        // The short circuit counts ticks of timer 7 alone, and the third one starts the stopper.
        if (nID == 7 && ++d.m_nTimerTicks == 3) {
            std::atomic<bool> stopped{false};
            std::thread stopper([&] {
                d.KillTimer(7);
                stopped = true;
            });
            // The stopper's call runs on this thread: serve sent messages while waiting.
            while (!stopped) {
                ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_SENDMESSAGE);
                // Peeking is what delivers pending sent messages; PM_NOREMOVE leaves the queue as
                // it was. The wait above times out after 10 ms because setting the flag wakes
                // nobody.
                MSG msg;
                ::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            }
            stopper.join();
            // 300 ms is room for about 15 periods of the 20 ms timer, so if 7 were still running
            // the count would pass 3 before the dialog ends.
            d.SetTimer(8, 300); // ends the dialog after a pause without ticks of 7
        } else if (nID == 8) {
            d.EndDialog(IDOK);
        }
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    worker.join();
    EXPECT_EQ(ranOn.load(), ::GetCurrentThreadId());
    EXPECT_NE(started.load(), 0u);
    EXPECT_EQ(dlg.m_nTimerTicks, 3);
}

TEST_F(DialogTest, ModelessDialogsHideOnEndAndGoOnDestroy)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_BASIC));
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"init"}));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_TEST_EDIT), dlg.m_edit.m_hWnd);
    // Sent, so the handler has finished when the checks run. Ending a modeless dialog hides it and
    // leaves the window for the caller to destroy.
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, HWND(NULL));
}

}  // namespace
