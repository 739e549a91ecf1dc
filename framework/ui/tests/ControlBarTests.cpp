// Control bars in a dialog, created as Quillary's main window creates them:
// the layout, status-bar panes, toolbar buttons and their tips, and the tip
// window of EnableToolTips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestResource.h"
#include "UiTestSupport.h"

// Readable rectangles in failure messages.
static void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << ")-(" << rc.right << "," << rc.bottom << ")";
}

namespace {

// One TTN_NEEDTEXTW as the dialog received it.
struct TipRequest {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT uFlags;
    // The id the map entry was matched with, kept beside idFrom because the two differ for a tip
    // window.
    UINT nEntryID;
    UINT nCode;
};

// A dialog that owns both bars and logs each tip request it answers. The fixture lays the bars out
// through it, and the tip tests read m_tips to see who asked and for what.
class CBarsDlg : public CDialog {
public:
    CStatusBar m_status;
    CToolBar m_toolbar;
    std::vector<TipRequest> m_tips;

    CBarsDlg() : CDialog(IDD_TEST_BARS) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Styles as the main window passes them.
        EXPECT_TRUE(m_status.CreateEx(this, 0x900, 0x50008200, 0xE801));
        EXPECT_TRUE(m_toolbar.CreateEx(this, 0x8800, 0x50002010, CRect(0, 0, 0, 0), 0xE800));
        return TRUE;
    }
    // The tip asks in the character set of the dialog: the UNICODE build gets the W form.
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
    {
        UINT uFlags = 0;
        // The code decides which structure lies behind the header. Both begin with NMHDR, but the
        // text and the fields after it are laid out differently for wide and narrow characters.
        if (pNMHDR->code == TTN_NEEDTEXTW) {
            auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
            uFlags = pInfo->uFlags;
            lstrcpyW(pInfo->szText, L"tip");
        } else {
            auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
            uFlags = pInfo->uFlags;
            lstrcpyA(pInfo->szText, "tip");
        }
        // Growth of this list is also the signal that HoverUntilTip waits for.
        m_tips.push_back(TipRequest{pNMHDR->hwndFrom, pNMHDR->idFrom, uFlags, nID, pNMHDR->code});
        *pResult = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// The entries use id 0 because the sender is the tip window, a pop-up without a control id. The
// button's command id arrives in idFrom and plays no part in the match.
BEGIN_MESSAGE_MAP(CBarsDlg, CDialog)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CBarsDlg::OnToolTipText)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, &CBarsDlg::OnToolTipText)
END_MESSAGE_MAP()

constexpr UINT kFirstButtonId = 0x8010;

class ControlBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // OnInitDialog has run by the time Create returns, so the bar handles can be checked at
        // once. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(m_dlg.Create(IDD_TEST_BARS));
        ASSERT_NE(m_dlg.m_status.m_hWnd, HWND(NULL));
        ASSERT_NE(m_dlg.m_toolbar.m_hWnd, HWND(NULL));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Five buttons as the main window makes them: blank ones, then filled in.
    void FillToolbar()
    {
        // The blank buttons get ids 0x8010 to 0x8014 and images 3 to 7. Button 1 differs in style
        // so that the tests can tell a per-button style from a common one.
        ASSERT_TRUE(m_dlg.m_toolbar.SetButtons(NULL, 5));
        for (int i = 0; i < 5; ++i)
            m_dlg.m_toolbar.SetButtonInfo(i, kFirstButtonId + i, i == 1 ? 0x104 : TBBS_BUTTON, i + 3);
        // The button height of 26 returns in the layout test as the height of the toolbar and the
        // top of the view.
        m_dlg.m_toolbar.SetSizes(CSize(30, 26), CSize(16, 16));
    }
    // The view is the leftover window: it gets what the bars do not use.
    void Layout() { m_dlg.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, IDC_TEST_VIEW); }
    CRect ChildRect(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        // Window rectangles come in screen coordinates, while the expected values are relative to
        // the dialog's client area.
        m_dlg.ScreenToClient(&rc);
        return rc;
    }
    CRect ChildRect(int nID) { return ChildRect(::GetDlgItem(m_dlg.m_hWnd, nID)); }
    std::vector<int> Parts()
    {
        // Room for 16 right edges, the same number that the message is given as its limit. The
        // control answers with its part count, and only that many are copied.
        int edges[16];
        const int n = static_cast<int>(m_dlg.m_status.SendMessage(SB_GETPARTS, 16, reinterpret_cast<LPARAM>(edges)));
        return std::vector<int>(edges, edges + (n > 0 ? n : 0));
    }
    // Moves the mouse onto pt (client coordinates of hWnd), as a user would,
    // until the dialog is asked for a tip.
    bool HoverUntilTip(HWND hWnd, POINT pt)
    {
        ::ClientToScreen(hWnd, &pt);
        // Above the windows of tests running beside this one, which would take the mouse.
        ::SetWindowPos(m_dlg.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Requests from an earlier hover do not count, only those that arrive from here on.
        const size_t nBefore = m_dlg.m_tips.size();
        int nMoves = 0;
        return PumpUntil([&] {
            // Small moves now and then keep the tip's hover timer going.
            if (nMoves++ % 20 == 0) {
                INPUT input{};
                input.type = INPUT_MOUSE;
                input.mi.dx = (pt.x + (nMoves & 1)) * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
                input.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
                input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
                ::SendInput(1, &input, sizeof(input));
            }
            return m_dlg.m_tips.size() > nBefore;
        }, 10000);
    }

    CBarsDlg m_dlg;
};

// The creation style of a bar mixes window styles with CBRS bits. The bar has to keep the CBRS
// bits to itself, because the same values mean something else to the common control underneath.
TEST_F(ControlBarTest, BarStylesStayInTheBarAndCreationStylesReachTheControls)
{
    EXPECT_EQ(m_dlg.m_status.GetBarStyle(), static_cast<DWORD>(CBRS_BOTTOM));
    EXPECT_EQ(m_dlg.m_toolbar.GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_TOOLTIPS));
    const DWORD dwStatus = m_dlg.m_status.GetStyle();
    EXPECT_EQ(dwStatus & (WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | SBT_TOOLTIPS),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | SBT_TOOLTIPS));
    EXPECT_EQ(dwStatus & CBRS_BOTTOM, 0u);
    const DWORD dwToolbar = m_dlg.m_toolbar.GetStyle();
    // TBSTYLE_TOOLTIPS is in neither of the numbers passed to CreateEx, so the toolbar must have
    // added it itself.
    EXPECT_EQ(dwToolbar & (TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS),
              static_cast<DWORD>(TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS));
    EXPECT_EQ(dwToolbar & (CBRS_ALIGN_TOP | CBRS_TOOLTIPS), 0u) << "0x2000 is TBSTYLE_CUSTOMERASE there";
    EXPECT_EQ(m_dlg.m_status.GetDlgCtrlID(), 0xE801);
    EXPECT_EQ(m_dlg.m_toolbar.GetDlgCtrlID(), 0xE800);
    // Compares addresses: repeated calls must give the same control object, so that callers may
    // keep the reference.
    EXPECT_EQ(&m_dlg.m_toolbar.GetToolBarCtrl(), &m_dlg.m_toolbar.GetToolBarCtrl());
    EXPECT_EQ(m_dlg.m_toolbar.GetToolBarCtrl().m_hWnd, m_dlg.m_toolbar.m_hWnd);
    EXPECT_EQ(m_dlg.m_status.GetStatusBarCtrl().m_hWnd, m_dlg.m_status.m_hWnd);
}

TEST_F(ControlBarTest, RepositionBarsStacksTheBarsAndGivesTheLeftoverTheRest)
{
    FillToolbar();
    // The height a status bar picks for itself, as the oracle.
    HWND hPlain = ::CreateWindowEx(0, STATUSCLASSNAME, NULL, WS_CHILD, 0, 0, 0, 0, m_dlg.m_hWnd, NULL, NULL, NULL);
    ASSERT_NE(hPlain, HWND(NULL));
    // A status bar created with no size picks its own height, which depends on the system font, so
    // the expected value is measured instead of written down.
    const int cyStatus = ChildRect(hPlain).Height();
    ::DestroyWindow(hPlain);
    // Guards the measurement: a height of nearly nothing would make the comparisons below
    // meaningless.
    ASSERT_GT(cyStatus, 10);
    const CRect rcNotABar = ChildRect(IDC_TEST_NOT_A_BAR);

    // The second size is smaller than the first, so the layout must also shrink bars that it has
    // already placed.
    for (const SIZE& size : {SIZE{500, 400}, SIZE{380, 300}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        m_dlg.SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        // The program's own change of the toolbar window's style does no harm.
        m_dlg.m_toolbar.ModifyStyle(0, 0x12);
        Layout();
        CRect rcClient;
        m_dlg.GetClientRect(&rcClient);
        EXPECT_EQ(ChildRect(m_dlg.m_toolbar.m_hWnd), CRect(0, 0, rcClient.right, 26));
        EXPECT_EQ(ChildRect(m_dlg.m_status.m_hWnd),
                  CRect(0, rcClient.bottom - cyStatus, rcClient.right, rcClient.bottom));
        // With a client area of 484 by 361 and a status bar 22 high, the view is (0,26)-(484,339).
        EXPECT_EQ(ChildRect(IDC_TEST_VIEW), CRect(0, 26, rcClient.right, rcClient.bottom - cyStatus));
        EXPECT_EQ(ChildRect(IDC_TEST_NOT_A_BAR), rcNotABar);
    }

    // A query moves nothing and answers the rest; extra borders shrink it.
    const CRect rcView = ChildRect(IDC_TEST_VIEW);
    ::MoveWindow(::GetDlgItem(m_dlg.m_hWnd, IDC_TEST_VIEW), 1, 2, 3, 4, FALSE);
    CRect rcQuery;
    m_dlg.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, IDC_TEST_VIEW, CWnd::reposQuery, &rcQuery);
    EXPECT_EQ(rcQuery, rcView);
    // The view was put at 1,2 with size 3 by 4, a place no layout would choose, so finding it
    // there shows that the query moved nothing.
    EXPECT_EQ(ChildRect(IDC_TEST_VIEW), CRect(1, 2, 4, 6));
    // Here the rectangle holds four insets and not a position: a view of (0,26)-(364,239) shrinks
    // to (5,32)-(357,231).
    CRect rcExtra(5, 6, 7, 8);
    m_dlg.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, IDC_TEST_VIEW, CWnd::reposExtra, &rcExtra);
    EXPECT_EQ(ChildRect(IDC_TEST_VIEW), CRect(rcView.left + 5, rcView.top + 6, rcView.right - 7, rcView.bottom - 8));

    // A hidden bar takes no room.
    m_dlg.m_toolbar.ShowWindow(SW_HIDE);
    Layout();
    // The view moves up from 26 to the top edge.
    EXPECT_EQ(ChildRect(IDC_TEST_VIEW).top, 0);
}

TEST_F(ControlBarTest, StatusBarPanesTextsAndParts)
{
    // An id of 0 makes a pane without text, so one call covers both kinds of pane.
    const UINT ids[] = {IDS_TEST_INDICATOR, 0, 0};
    ASSERT_TRUE(m_dlg.m_status.SetIndicators(ids, 3));
    EXPECT_EQ(m_dlg.m_status.GetPaneText(0), CString(TEXT("Indicator"))) << "the id's string is the text";
    EXPECT_EQ(m_dlg.m_status.GetPaneText(1), CString());
    EXPECT_EQ(Parts().size(), 3u);
    UINT nID = 0, nStyle = 0;
    int cx = 0;
    m_dlg.m_status.GetPaneInfo(0, nID, nStyle, cx);
    EXPECT_EQ(nID, static_cast<UINT>(IDS_TEST_INDICATOR));
    EXPECT_GT(cx, 0) << "as wide as its text";
    const UINT missing[] = {4242};
    EXPECT_FALSE(m_dlg.m_status.SetIndicators(missing, 1)) << "no such string";

    ASSERT_TRUE(m_dlg.m_status.SetIndicators(NULL, 2));
    EXPECT_EQ(m_dlg.m_status.GetCount(), 2);
    EXPECT_EQ(m_dlg.m_status.GetItemID(1), 0u);
    // The 50 given to the stretching pane does not show in its final width, while the other pane
    // keeps its 80.
    m_dlg.m_status.SetPaneInfo(0, 0, SBPS_STRETCH, 50);
    m_dlg.m_status.SetPaneInfo(1, 7, SBPS_NORMAL, 80);
    m_dlg.m_status.GetPaneInfo(1, nID, nStyle, cx);
    EXPECT_EQ(nID, 7u);
    EXPECT_EQ(nStyle, static_cast<UINT>(SBPS_NORMAL));
    EXPECT_EQ(cx, 80);
    EXPECT_EQ(m_dlg.m_status.CommandToIndex(7), 1);

    Layout();
    int nHorz = 0, nVert = 0, nSpacing = 0;
    // The gap between panes depends on the theme, so it is asked from the control and used in the
    // expected edges.
    ASSERT_TRUE(m_dlg.m_status.GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing));
    CRect rc;
    m_dlg.m_status.GetClientRect(&rc);
    // Parts are right edges and not widths: a bar 400 wide with a gap of 2 gives 318 and 400.
    EXPECT_EQ(Parts(), (std::vector<int>{rc.Width() - 80 - nSpacing, rc.Width()})) << "the stretching pane takes the rest";

    // The empty text stands between two others to show that it really replaces what was there.
    for (const TCHAR* text : {TEXT("Converting 1/3"), TEXT(""), TEXT("Done")}) {
        EXPECT_TRUE(m_dlg.m_status.SetPaneText(1, text));
        EXPECT_EQ(m_dlg.m_status.GetPaneText(1), CString(text));
    }
    // Index 2 is one past the last of the two panes.
    EXPECT_FALSE(m_dlg.m_status.SetPaneText(2, TEXT("no pane")));

    // Parts the program sets itself last until the bar is laid out again.
    int own[] = {rc.Width() / 4, rc.Width() / 2, -1};
    m_dlg.m_status.SendMessage(SB_SETPARTS, 3, reinterpret_cast<LPARAM>(own));
    // Setting a text and repainting are moments when the bar could put its own panes back; the
    // three foreign parts must outlast both.
    m_dlg.m_status.SetPaneText(0, TEXT("x"));
    m_dlg.UpdateWindow();
    EXPECT_EQ(Parts().size(), 3u);
    m_dlg.SetWindowPos(NULL, 0, 0, 450, 300, SWP_NOMOVE | SWP_NOZORDER);
    // The new layout brings back the two panes, stretched to the new width.
    Layout();
    m_dlg.m_status.GetClientRect(&rc);
    EXPECT_EQ(Parts(), (std::vector<int>{rc.Width() - 80 - nSpacing, rc.Width()}));
}

TEST_F(ControlBarTest, ToolbarButtonsFromBlankButtonsAndTheirInfo)
{
    FillToolbar();
    CToolBarCtrl& ctrl = m_dlg.m_toolbar.GetToolBarCtrl();
    ASSERT_EQ(ctrl.GetButtonCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Cleared for each button, so a field the control leaves unset cannot pass with the value
        // of the button before.
        TBBUTTON button{};
        ASSERT_TRUE(m_dlg.m_toolbar.SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, static_cast<int>(kFirstButtonId + i));
        EXPECT_EQ(button.iBitmap, i + 3);
        EXPECT_EQ(button.fsStyle, i == 1 ? TBSTYLE_GROUP : TBSTYLE_BUTTON);
        EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
        EXPECT_EQ(m_dlg.m_toolbar.GetItemID(i), kFirstButtonId + i);
    }
    CRect rcButton;
    m_dlg.m_toolbar.GetItemRect(2, &rcButton);
    EXPECT_EQ(rcButton.Size(), CSize(30, 26));
    m_dlg.m_toolbar.GetItemRect(9, &rcButton);
    // rcButton still held the rectangle of button 2, so an empty result shows that the bad index
    // was answered and not just ignored.
    EXPECT_TRUE(rcButton.IsRectEmpty());

    // State bits: 0 is enabled, TBBS_DISABLED clears the control's enabled bit.
    struct Case {
        // One framework number carries both halves that the control stores apart, its style and
        // its state.
        UINT nStyle;
        BYTE fsStyle;
        BYTE fsState;
    };
    // The cases all rewrite button 3, so each must replace the one before completely. The plain
    // button comes last to show that no separator, check or disabled bit is left behind.
    for (const Case& c : {Case{TBBS_DISABLED, TBSTYLE_BUTTON, 0},
                          Case{TBBS_CHECKBOX | TBBS_CHECKED, TBSTYLE_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED},
                          Case{TBBS_SEPARATOR, TBSTYLE_SEP, TBSTATE_ENABLED},
                          Case{TBBS_BUTTON, TBSTYLE_BUTTON, TBSTATE_ENABLED}}) {
        SCOPED_TRACE(c.nStyle);
        m_dlg.m_toolbar.SetButtonInfo(3, 0x8100, c.nStyle, 4);
        TBBUTTON button{};
        ASSERT_TRUE(m_dlg.m_toolbar.SendMessage(TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.fsStyle, c.fsStyle);
        EXPECT_EQ(button.fsState, c.fsState);
        EXPECT_EQ(button.idCommand, 0x8100);
        UINT nID = 0, nStyle = 0;
        int iImage = 0;
        m_dlg.m_toolbar.GetButtonInfo(3, nID, nStyle, iImage);
        EXPECT_EQ(nID, 0x8100u);
        // The style must come back as it was given, although the control keeps it in two fields
        // with the enabled bit reversed.
        EXPECT_EQ(nStyle, c.nStyle);
        EXPECT_EQ(iImage, 4);
        // Changing a button must leave the count at five, even if the control needs it taken out
        // and put in again.
        EXPECT_EQ(ctrl.GetButtonCount(), 5);
    }

    // Ids: 0 makes a separator, the other buttons take consecutive images.
    const UINT ids[] = {11, 0, 12};
    // Button 11 takes image 0, the separator takes none, and button 12 takes image 1.
    ASSERT_TRUE(m_dlg.m_toolbar.SetButtons(ids, 3));
    ASSERT_EQ(ctrl.GetButtonCount(), 3);
    TBBUTTON last{};
    ASSERT_TRUE(ctrl.GetButton(2, &last));
    EXPECT_EQ(last.idCommand, 12);
    EXPECT_EQ(last.iBitmap, 1);
    ASSERT_TRUE(ctrl.GetButton(1, &last));
    EXPECT_EQ(last.fsStyle, TBSTYLE_SEP);
}

TEST_F(ControlBarTest, ButtonsWithoutHandlersStayEnabledThroughDialogUpdates)
{
    FillToolbar();
    // With FALSE, UpdateDialogControls passes no wish to disable for any child, so neither the
    // toolbar window nor its buttons may turn grey.
    m_dlg.UpdateDialogControls(&m_dlg, FALSE);
    EXPECT_TRUE(m_dlg.m_toolbar.IsWindowEnabled());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_dlg.m_toolbar.GetToolBarCtrl().IsButtonEnabled(kFirstButtonId + i)) << i;
}

TEST_F(ControlBarTest, ToolbarTipsAskTheDialogWithTheButtonsCommandId)
{
    FillToolbar();
    Layout();
    HWND hWndTip = m_dlg.m_toolbar.GetToolBarCtrl().GetToolTips();
    ASSERT_NE(hWndTip, HWND(NULL));
    // This is why the dialog's map entries are written for id 0.
    EXPECT_EQ(::GetDlgCtrlID(hWndTip), 0);
    CRect rcButton;
    m_dlg.m_toolbar.GetItemRect(2, &rcButton);
    ASSERT_TRUE(HoverUntilTip(m_dlg.m_toolbar.m_hWnd, rcButton.CenterPoint()));
    // A reference is enough here, as no more messages are pumped that could add to the list and
    // move its elements.
    const TipRequest& tip = m_dlg.m_tips.back();
    EXPECT_EQ(tip.hwndFrom, hWndTip);
    // The third button has id 0x8012, while nEntryID stays 0: the handler has to read idFrom to
    // know the button.
    EXPECT_EQ(tip.idFrom, kFirstButtonId + 2);
    EXPECT_EQ(tip.nEntryID, 0u);
    EXPECT_EQ(tip.nCode, sizeof(TCHAR) == sizeof(WCHAR) ? TTN_NEEDTEXTW : TTN_NEEDTEXTA);
}

TEST_F(ControlBarTest, EnableToolTipsMakesTheWindowATipToolOfItsDialog)
{
    FillToolbar();
    Layout();
    CWnd view;
    // Subclassing the dialog's own control gives the view a CWnd of its own, as a program's view
    // would have.
    ASSERT_TRUE(view.SubclassDlgItem(IDC_TEST_VIEW, &m_dlg));
    CWnd* pView = &view;
    ASSERT_TRUE(pView->EnableToolTips(TRUE));
    CRect rcView;
    pView->GetClientRect(&rcView);
    ASSERT_TRUE(HoverUntilTip(pView->m_hWnd, rcView.CenterPoint()));
    // Copied, because the calls below may send messages that add requests to the list and would
    // leave a reference dangling.
    const TipRequest tip = m_dlg.m_tips.back();
    // The tool is a whole window and not a button, so its handle serves as the id, and
    // TTF_IDISHWND tells the handler so.
    EXPECT_EQ(tip.idFrom, reinterpret_cast<UINT_PTR>(pView->m_hWnd));
    EXPECT_TRUE(tip.uFlags & TTF_IDISHWND);
    EXPECT_EQ(tip.nEntryID, 0u);
    EXPECT_EQ(::GetDlgCtrlID(tip.hwndFrom), 0);
    // Owned by the dialog, the tip window stays above it. Its lifetime still follows the view, as
    // the end of the test shows.
    EXPECT_EQ(::GetWindow(tip.hwndFrom, GW_OWNER), m_dlg.m_hWnd);
    EXPECT_NE(tip.hwndFrom, m_dlg.m_toolbar.GetToolBarCtrl().GetToolTips());

    // Switched off and on it keeps its one tip window, which goes with the window.
    EXPECT_TRUE(pView->EnableToolTips(FALSE));
    EXPECT_TRUE(pView->EnableToolTips(TRUE));
    // A count of 1 means that switching on again did not register the view as a second tool.
    EXPECT_EQ(::SendMessage(tip.hwndFrom, TTM_GETTOOLCOUNT, 0, 0), 1);
    pView->DestroyWindow();
    EXPECT_FALSE(::IsWindow(tip.hwndFrom));
    // The toolbar's tip window is a separate one and must survive the end of the view.
    EXPECT_TRUE(::IsWindow(m_dlg.m_toolbar.GetToolBarCtrl().GetToolTips()));
}

}  // namespace
