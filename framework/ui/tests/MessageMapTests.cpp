// Message maps: dispatch with base chaining, commands, notifications and
// their reflection to the sending control, the window-creation hook,
// exceptions in handlers, command-UI updates and handle lookups from threads.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "UiTestSupport.h"

namespace {

// Messages from WM_APP upwards are left to applications, so the system's own windows do not use
// them.
constexpr UINT WM_TEST_PING = WM_APP + 1;
constexpr UINT WM_TEST_BASE_ONLY = WM_APP + 2;
constexpr UINT WM_TEST_THROW = WM_APP + 3;
constexpr UINT ID_TEST_COMMAND = 0x8123;
// Control ids start just above 2000 because MakeButton derives each button's vertical position
// from the id.
constexpr int IDC_PLAIN = 2001;
constexpr int IDC_REFLECT = 2002;
constexpr int IDC_NO_HANDLER = 2003;
constexpr int IDC_UPDATED = 2004;

// The lower half of the map chain. The log lives here so that entries of the base and the derived
// class land in one list and their order can be compared.
class CBaseTestWnd : public CWnd {
public:
    std::vector<std::string> m_log;
    // Differs from the results set by the derived handlers, 55 and 56, so the number alone tells
    // which handler answered.
    LRESULT m_nBaseDblClkResult = 66;

protected:
    // The derived class maps WM_SIZE too and does not call this version, so its entry turns up
    // only if the lookup order is wrong.
    afx_msg void OnSize(UINT, int, int) { m_log.push_back("base size"); }
    // Adds where the derived handler multiplies: for 6 and 7 this one would give 13, the other
    // gives 42.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    afx_msg LRESULT OnBaseOnly(WPARAM, LPARAM) { return 7; }
    afx_msg void OnDblClkChild(NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("base dblclk");
        *pResult = m_nBaseDblClkResult;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_TEST_PING, &CBaseTestWnd::OnPing)
    ON_MESSAGE(WM_TEST_BASE_ONLY, &CBaseTestWnd::OnBaseOnly)
    ON_NOTIFY(NM_DBLCLK, IDC_PLAIN, &CBaseTestWnd::OnDblClkChild)
END_MESSAGE_MAP()

class CTestWnd : public CBaseTestWnd {
public:
    CBrush m_brush{RGB(1, 2, 3)};
    std::string m_createName;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style |= WS_CLIPCHILDREN;
        return CBaseTestWnd::PreCreateWindow(cs);
    }

protected:
    void PostNcDestroy() override { m_log.push_back("post nc destroy"); }

    // The default's result has to be returned, because FALSE from WM_NCCREATE makes the window
    // creation fail.
    afx_msg LRESULT OnNcCreateMsg(WPARAM, LPARAM)
    {
        m_log.push_back("nccreate");
        return Default();
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_log.push_back("create");
        // The title is narrowed in both builds so that it can be compared with a plain char
        // literal. The buffer takes 63 characters and the terminator.
        char szName[64] = "";
#ifdef UNICODE
        ::WideCharToMultiByte(CP_ACP, 0, lpcs->lpszName, -1, szName, 64, NULL, NULL);
#else
        lstrcpynA(szName, lpcs->lpszName, 64);
#endif
        m_createName = szName;
        // The result decides whether the window survives, since -1 from WM_CREATE destroys it
        // again.
        return CBaseTestWnd::OnCreate(lpcs);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        m_log.push_back("derived size " + std::to_string(nType) + " " + std::to_string(cx) + "x" +
                        std::to_string(cy));
    }
    afx_msg LRESULT OnNcHitTest(CPoint point)
    {
        return CBaseTestWnd::OnNcHitTest(point) + 1000; // the default's answer, marked
    }
    afx_msg LRESULT OnPingTimes(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) * lParam; }
    // Throws a standard exception rather than a framework one, to show that the window procedure
    // stops those as well.
    afx_msg LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    afx_msg void OnTestCommand() { m_log.push_back("command"); }
    afx_msg void OnPlainClicked() { m_log.push_back("plain clicked"); }
    // Must not run in these tests: the child consumes the click first. It exists so that a click
    // wrongly passed on would leave a trace.
    afx_msg void OnReflectClickedInParent() { m_log.push_back("parent saw reflect clicked"); }
    afx_msg void OnClickPlain(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_log.push_back("click " + std::to_string(pNMHDR->idFrom));
        *pResult = 55;
    }
    afx_msg void OnClickReflect(NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("parent saw reflect click");
        *pResult = 56;
    }
    // Adds to the result instead of setting it, which makes visible that the child's value arrives
    // here: 10 from the child becomes 11.
    afx_msg void OnRClickReflect(NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("parent saw reflect rclick");
        *pResult += 1;
    }
    // One handler of this form can serve several ids, so it is told which one matched. It leaves
    // the result alone, as the base handler that runs next sets it.
    afx_msg BOOL OnDblClkEx(UINT nID, NMHDR*, LRESULT*)
    {
        m_log.push_back("derived dblclk ex " + std::to_string(nID));
        return FALSE; // let the base class's entry have it
    }
    // The brush belongs to the window object and is only lent to the caller, so it must live as
    // long as the window can be painted.
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor)
    {
        m_log.push_back("parent ctlcolor " + std::to_string(nCtlColor));
        return m_brush;
    }
    afx_msg void OnUpdateUpdated(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Logs two ids that may differ: nID is the one the entry was matched with, idFrom the one the
    // sender wrote into the header.
    afx_msg BOOL OnTipText(UINT nID, NMHDR* pNMHDR, LRESULT*)
    {
        m_log.push_back("tip " + std::to_string(nID) + " from " + std::to_string(pNMHDR->idFrom));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CBaseTestWnd)
    ON_MESSAGE(WM_NCCREATE, &CTestWnd::OnNcCreateMsg)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_TEST_PING, &CTestWnd::OnPingTimes)
    ON_MESSAGE(WM_TEST_THROW, &CTestWnd::OnThrow)
    ON_COMMAND(ID_TEST_COMMAND, &CTestWnd::OnTestCommand)
    ON_BN_CLICKED(IDC_PLAIN, &CTestWnd::OnPlainClicked)
    ON_BN_CLICKED(IDC_REFLECT, &CTestWnd::OnReflectClickedInParent)
    ON_NOTIFY(NM_CLICK, IDC_PLAIN, &CTestWnd::OnClickPlain)
    ON_NOTIFY(NM_CLICK, IDC_REFLECT, &CTestWnd::OnClickReflect)
    ON_NOTIFY(NM_RCLICK, IDC_REFLECT, &CTestWnd::OnRClickReflect)
    ON_NOTIFY_EX(NM_DBLCLK, IDC_PLAIN, &CTestWnd::OnDblClkEx)
    ON_WM_CTLCOLOR()
    ON_UPDATE_COMMAND_UI(IDC_UPDATED, &CTestWnd::OnUpdateUpdated)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CTestWnd::OnTipText)
END_MESSAGE_MAP()

// A child control that handles its own notifications.
class CReflectingButton : public CButton {
public:
    // Separate from the parent's log, so that a test can tell which side handled a notification.
    std::vector<std::string> m_log;
    CBrush m_brush{RGB(9, 8, 7)};
    BOOL m_bPreSubclassed = FALSE;

protected:
    // Records whether the handle was already attached when the hook ran, since an override is
    // expected to be able to use the window.
    void PreSubclassWindow() override { m_bPreSubclassed = m_hWnd != NULL; }
    // The form without a return value always consumes the notification, so the parent's handler
    // for the same code is not called.
    afx_msg void OnReflectClick(NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("reflect click");
        *pResult = 77;
    }
    afx_msg BOOL OnReflectRClick(NMHDR*, LRESULT* pResult)
    {
        m_log.push_back("reflect rclick");
        *pResult = 10;
        return FALSE; // the parent sees it as well
    }
    afx_msg void OnReflectClicked() { m_log.push_back("reflect clicked"); }
    // The macro ON_WM_CTLCOLOR_REFLECT takes no function argument and binds to this exact name.
    // Returning a brush settles the message; in MFC, NULL would hand it on to the parent.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        pDC->SetTextColor(RGB(255, 0, 0));
        m_log.push_back("reflect ctlcolor " + std::to_string(nCtlColor));
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_NOTIFY_REFLECT(NM_CLICK, &CReflectingButton::OnReflectClick)
    ON_NOTIFY_REFLECT_EX(NM_RCLICK, &CReflectingButton::OnReflectRClick)
    ON_CONTROL_REFLECT(BN_CLICKED, &CReflectingButton::OnReflectClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateEx(0, TestWindowClass(), TEXT("map test"), WS_OVERLAPPEDWINDOW, 10,
                                   10, 300, 200, NULL, NULL));
        // The parent window must exist before its buttons. Only the second button gets a permanent
        // object; the plain one stays a bare handle, which the lookup test relies on.
        m_hPlain = MakeButton(IDC_PLAIN);
        m_hReflect = MakeButton(IDC_REFLECT);
        ASSERT_TRUE(m_child.SubclassWindow(m_hReflect));
    }
    void TearDown() override
    {
        // One test destroys the window itself, which clears the handle, so there may be nothing
        // left to do.
        if (m_wnd.m_hWnd != NULL)
            m_wnd.DestroyWindow();
    }
    HWND MakeButton(int nID)
    {
        // For a child window the menu argument carries the control id. Id 2003, for example, puts
        // the button at y = 3.
        return ::CreateWindow(TEXT("BUTTON"), TEXT("b"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0,
                              nID - 2000, 40, 20, m_wnd.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), NULL, NULL);
    }
    // Sends the id both as wParam and in the header, as a control would. The header lives on the
    // stack, which is enough because SendMessage returns only after the handlers have finished.
    LRESULT Notify(HWND hFrom, UINT_PTR idFrom, UINT nCode)
    {
        NMHDR nm{hFrom, idFrom, nCode};
        return m_wnd.SendMessage(WM_NOTIFY, static_cast<WPARAM>(idFrom), reinterpret_cast<LPARAM>(&nm));
    }
    // Ignores position and count, for checks where other messages may have added entries of their
    // own.
    bool Logged(const std::vector<std::string>& log, const std::string& entry)
    {
        for (const auto& e : log)
            if (e == entry)
                return true;
        return false;
    }

    CTestWnd m_wnd;
    CReflectingButton m_child;
    HWND m_hPlain = NULL;
    HWND m_hReflect = NULL;
};

TEST_F(MessageMapTest, CreationRoutesFirstMessagesThroughTheMap)
{
    ASSERT_FALSE(m_wnd.m_log.empty());
    // Only this entry has a fixed place. Windows may send WM_GETMINMAXINFO even earlier, but
    // neither test class logs it.
    EXPECT_EQ(m_wnd.m_log.front(), "nccreate");
    EXPECT_TRUE(Logged(m_wnd.m_log, "create"));
    EXPECT_EQ(m_wnd.m_createName, "map test");
    EXPECT_TRUE(m_wnd.GetStyle() & WS_CLIPCHILDREN) << "PreCreateWindow's change applies";
    EXPECT_EQ(CWnd::FromHandlePermanent(m_wnd.m_hWnd), &m_wnd);
    EXPECT_TRUE(m_child.m_bPreSubclassed);
}

TEST_F(MessageMapTest, DerivedEntriesComeFirstAndBaseEntriesStillWork)
{
    m_wnd.m_log.clear();
    m_wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 45));
    // Exactly one entry shows that the derived handler replaces the base one instead of running in
    // addition to it.
    ASSERT_EQ(m_wnd.m_log.size(), 1u);
    EXPECT_EQ(m_wnd.m_log[0], "derived size 0 120x45");
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_PING, 6, 7), 42) << "derived ON_MESSAGE wins";
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_BASE_ONLY), 7) << "base map is chained";
    EXPECT_EQ(m_wnd.SendMessage(WM_USER + 999, 1, 2), 0) << "unmapped: default processing";
}

TEST_F(MessageMapTest, BaseHandlerCallsTheDefaultProcessing)
{
    CRect rc;
    m_wnd.GetClientRect(&rc);
    m_wnd.ClientToScreen(&rc);
    // The message takes screen coordinates, hence the conversion, and five pixels inside the
    // corner is still client area. HTCLIENT is 1, so 1001 proves that the default answered and the
    // derived handler then added its mark.
    const LRESULT hit = m_wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + 5, rc.top + 5));
    EXPECT_EQ(hit, HTCLIENT + 1000);
}

TEST_F(MessageMapTest, CommandsReachTheirHandlers)
{
    m_wnd.m_log.clear();
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_COMMAND, 0), 0);         // menu
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_COMMAND, 1), 0);         // accelerator
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAIN, BN_CLICKED), reinterpret_cast<LPARAM>(m_hPlain));
    // The focus code has no map entry for this button, so four messages leave three log entries.
    // BN_CLICKED is 0, the same high word as a menu command, and lParam tells the two apart.
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAIN, BN_SETFOCUS), reinterpret_cast<LPARAM>(m_hPlain));
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"command", "command", "plain clicked"}));
}

TEST_F(MessageMapTest, NotificationsGoToTheParentWithTheirResult)
{
    m_wnd.m_log.clear();
    EXPECT_EQ(Notify(m_hPlain, IDC_PLAIN, NM_CLICK), 55);
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"click 2001"}));
    // An _EX entry that declines passes the notification on to the base map.
    m_wnd.m_log.clear();
    // The derived entry is tried first and returns FALSE, then the base entry sets 66. The log
    // below confirms that order.
    EXPECT_EQ(Notify(m_hPlain, IDC_PLAIN, NM_DBLCLK), 66);
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"derived dblclk ex 2001", "base dblclk"}));
}

TEST_F(MessageMapTest, NotificationsMatchTheSendersOwnControlId)
{
    // A tip window is a pop-up (control id 0) that sends its tool's id as idFrom.
    HWND hTip = ::CreateWindowEx(0, TOOLTIPS_CLASS, NULL, WS_POPUP, 0, 0, 0, 0, m_wnd.m_hWnd, NULL, NULL, NULL);
    ASSERT_NE(hTip, HWND(NULL));
    struct Case {
        HWND hFrom;
        UINT_PTR idFrom;
        UINT nCode;
        const char* logged; // nullptr: no entry matches
    };
    // With a sender window, its real control id is matched and idFrom is ignored: the plain button
    // with idFrom 0 still reaches the entry for 2001, which logs "click 0", and does not match the
    // tip entry for id 0. Without a sender, idFrom is all there is, so 0 matches the tip entry and
    // 0xE123, which is 57635, matches nothing.
    for (const Case& c : {Case{hTip, 0xE123, TTN_NEEDTEXTW, "tip 0 from 57635"},
                          Case{m_hPlain, 0, NM_CLICK, "click 0"},
                          Case{m_hPlain, 0, TTN_NEEDTEXTW, nullptr},
                          Case{NULL, 0, TTN_NEEDTEXTW, "tip 0 from 0"},
                          Case{NULL, 0xE123, TTN_NEEDTEXTW, nullptr},
                          Case{NULL, IDC_PLAIN, NM_CLICK, "click 2001"}}) {
        SCOPED_TRACE(c.idFrom);
        m_wnd.m_log.clear();
        Notify(c.hFrom, c.idFrom, c.nCode);
        EXPECT_EQ(m_wnd.m_log, c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    }
    ::DestroyWindow(hTip);
}

TEST_F(MessageMapTest, ReflectedNotificationsReachTheChildFirst)
{
    m_wnd.m_log.clear();
    // The parent's handler for this code would have answered 56.
    EXPECT_EQ(Notify(m_hReflect, IDC_REFLECT, NM_CLICK), 77);
    EXPECT_EQ(m_child.m_log, (std::vector<std::string>{"reflect click"}));
    EXPECT_FALSE(Logged(m_wnd.m_log, "parent saw reflect click")) << "consumed by the child";

    // The _EX form that returns FALSE lets the parent see it too, with the child's result.
    EXPECT_EQ(Notify(m_hReflect, IDC_REFLECT, NM_RCLICK), 11);
    EXPECT_TRUE(Logged(m_child.m_log, "reflect rclick"));
    EXPECT_TRUE(Logged(m_wnd.m_log, "parent saw reflect rclick"));

    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REFLECT, BN_CLICKED), reinterpret_cast<LPARAM>(m_hReflect));
    EXPECT_TRUE(Logged(m_child.m_log, "reflect clicked"));
    EXPECT_FALSE(Logged(m_wnd.m_log, "parent saw reflect clicked"));
}

TEST_F(MessageMapTest, ControlColoursReflectOrGoToTheParent)
{
    HDC hDC = ::GetDC(m_wnd.m_hWnd);
    // The child is chosen by the window in lParam. The brush must come back as the very handle the
    // child holds, and the text colour must be set on the DC that was passed in.
    const LRESULT childBrush = m_wnd.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                                                 reinterpret_cast<LPARAM>(m_hReflect));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(childBrush), static_cast<HBRUSH>(m_child.m_brush));
    EXPECT_EQ(::GetTextColor(hDC), RGB(255, 0, 0)) << "the child drew into the parent's DC";
    EXPECT_TRUE(Logged(m_child.m_log, "reflect ctlcolor " + std::to_string(CTLCOLOR_BTN)));

    // Sent for a button although the message is meant for static controls: the sender has no
    // object of its own, so the parent gets it, along with the matching type number.
    const LRESULT parentBrush = m_wnd.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                                  reinterpret_cast<LPARAM>(m_hPlain));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(parentBrush), static_cast<HBRUSH>(m_wnd.m_brush));
    EXPECT_TRUE(Logged(m_wnd.m_log, "parent ctlcolor " + std::to_string(CTLCOLOR_STATIC)));
    ::ReleaseDC(m_wnd.m_hWnd, hDC);
}

TEST_F(MessageMapTest, ExceptionsInHandlersNeverLeaveTheWindowProcedure)
{
    // The application object is shared by the tests, so the count is compared with its earlier
    // value and not with a fixed number.
    const int before = TestApp().m_nExceptions;
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_THROW), 42) << "the application's answer";
    EXPECT_EQ(TestApp().m_nExceptions, before + 1);
    EXPECT_EQ(TestApp().m_nExceptionMessage, WM_TEST_THROW);
    EXPECT_EQ(m_wnd.SendMessage(WM_TEST_PING, 2, 3), 6) << "the window keeps working";
}

TEST_F(MessageMapTest, CommandUiUpdatesDisableControlsWithoutHandlers)
{
    HWND hNoHandler = MakeButton(IDC_NO_HANDLER);
    HWND hUpdated = MakeButton(IDC_UPDATED);
    // With FALSE, a control without a handler is left as it is; only an update handler can change
    // its state.
    m_wnd.UpdateDialogControls(&m_wnd, FALSE);
    EXPECT_TRUE(::IsWindowEnabled(hNoHandler));
    EXPECT_FALSE(::IsWindowEnabled(hUpdated)) << "its update handler disabled it";

    // With TRUE, a control with neither an update nor a command handler is disabled. The plain
    // button stays enabled through its BN_CLICKED entry, although it has no update handler.
    m_wnd.UpdateDialogControls(&m_wnd, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(m_hPlain)) << "has a command handler";
    EXPECT_FALSE(::IsWindowEnabled(hNoHandler));
    EXPECT_FALSE(::IsWindowEnabled(hUpdated));
}

TEST_F(MessageMapTest, DestroyingDetachesTheObject)
{
    // Both handles are saved first, because the objects lose theirs and the lookups below need the
    // old values.
    HWND hWnd = m_wnd.m_hWnd;
    HWND hChild = m_child.m_hWnd;
    ASSERT_TRUE(m_wnd.DestroyWindow());
    EXPECT_EQ(m_wnd.m_hWnd, HWND(NULL));
    EXPECT_EQ(m_child.m_hWnd, HWND(NULL)) << "a subclassed child lets go with its window";
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
    // WM_NCDESTROY is the last message a window gets, so nothing may be logged after this entry.
    EXPECT_EQ(m_wnd.m_log.back(), "post nc destroy");
}

TEST_F(MessageMapTest, HandlesResolveToTheSameObjectsOnEveryThread)
{
    // Obtained before the threads start; each of them must get this same wrapper and not one of
    // its own.
    CWnd* pTempPlain = CWnd::FromHandle(m_hPlain);
    ASSERT_NE(pTempPlain, nullptr);
    EXPECT_EQ(pTempPlain->m_hWnd, m_hPlain);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hPlain), nullptr) << "a wrapper is not permanent";

    // The workers only count, and the main thread does the checking. Eight threads with 2000
    // rounds of up to three lookups give the table a fair chance to show a race.
    std::atomic<int> mismatches{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (CWnd::FromHandle(m_wnd.m_hWnd) != &m_wnd || CWnd::FromHandle(m_hPlain) != pTempPlain ||
                    CButton::FromHandle(m_hReflect) != &m_child)
                    ++mismatches;
            }
        });
    }
    // A window member called from another thread runs on the window's thread.
    threads.emplace_back([&] {
        CWnd::FromHandle(m_wnd.m_hWnd)->SetWindowText(TEXT("set from a worker"));
        done = true;
    });
    // Has to come before the joins. Setting the text needs this thread to handle a message, so
    // joining first would leave both threads waiting for each other.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
    TCHAR szText[64];
    m_wnd.GetWindowText(szText, 64);
    EXPECT_EQ(lstrcmp(szText, TEXT("set from a worker")), 0);
}

TEST(RuntimeClassTest, DynamicClassesKnowTheirBases)
{
    // No window is created, since class information belongs to the object and needs no handle.
    // CWinApp is the counter-example: it is not among the bases of a dialog.
    CDialog dlg;
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CDialog");
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(dlg.IsKindOf(RUNTIME_CLASS(CWinApp)));
}

}  // namespace
