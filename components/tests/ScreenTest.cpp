// Shown windows under the virtual display, read back from the screen: the
// list's custom-draw colours, its empty-list hint, the size grip, the link's
// colours and hover, and a screenshot of a dialog using every component.
#include <gtest/gtest.h>

#include "DemoDialog.h"
#include "LinkHost.h"
#include "ListHost.h"
#include "ResizeDlg.h"
#include "TestSupport.h"

namespace {

// How long the display may take to show what was painted; the reads below
// wait for the colours themselves, so a slow machine only takes longer.
const DWORD kSettleMs = 10000;

// Shows a dialog at a fixed place on top of everything and paints it whole.
void ShowAt(CWnd& dlg, int x, int y, int w = 0, int h = 0)
{
    ::SetWindowPos(dlg.GetSafeHwnd(), HWND_TOP, x, y, w, h, (w ? 0 : SWP_NOSIZE) | SWP_SHOWWINDOW);
    dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpWaiting();
}

// Whether the screen comes to show `want` at (x, y).
::testing::AssertionResult ShowsColour(int x, int y, COLORREF want)
{
    COLORREF seen = CLR_INVALID;
    if (PumpUntil([&] { return (seen = ScreenPixel(x, y)) == want; }, kSettleMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "pixel (" << std::dec << x << "," << y << ") shows 0x"
                                         << std::hex << seen << ", not 0x" << want;
}

// Whether the number of pixels of a screen rectangle near a colour comes to satisfy ok.
::testing::AssertionResult PixelsCome(const RECT& rc, COLORREF color, int tolerance,
                                      const std::function<bool(int)>& ok)
{
    int n = -1;
    if (PumpUntil([&] { return ok(n = CountScreenPixels(rc, color, tolerance)); }, kSettleMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << n << " pixels near 0x" << std::hex << color;
}

bool AtLeast10(int n) { return n > 10; }
bool None(int n) { return n == 0; }

CRect CellOnScreen(CReportCtrl& list, int row, int col)
{
    CRect rc;
    ListView_GetSubItemRect(list.GetSafeHwnd(), row, col, LVIR_BOUNDS, &rc);
    list.ClientToScreen(&rc);
    return rc;
}

class ListOnScreen : public ListHostTest {
protected:
    void SetUp() override
    {
        ListHostTest::SetUp();
        ShowAt(m_dlg, 20, 20);
    }
};

TEST_F(ListOnScreen, CellColoursAreDrawn)
{
    for (int i = 0; i < 4; ++i) AddRow((L"row " + std::to_wstring(i)).c_str());
    m_list.SetCellBackColor(0, 4, RGB(200, 30, 30), FALSE);  // column 4 holds no text
    m_list.SetCellBackColor(2, -1, RGB(30, 160, 30), TRUE);
    // A cell's blank top-left corner (texts in columns 2 and 4 are right-aligned or none).
    auto cellShows = [&](int row, int col, COLORREF want) {
        const CRect cell = CellOnScreen(m_list, row, col);
        return ShowsColour(cell.left + 3, cell.top + 3, want);
    };
    EXPECT_TRUE(cellShows(0, 4, RGB(200, 30, 30)));
    EXPECT_TRUE(cellShows(2, 2, RGB(30, 160, 30)));
    EXPECT_TRUE(cellShows(1, 4, ::GetSysColor(COLOR_WINDOW)));

    // After a sort: alternating shades with the primary column tinted.
    m_list.SetSortKeys(nullptr, 0);
    ClickHeader(4);
    EXPECT_TRUE(cellShows(1, 4, RGB(227, 230, 242)));
    EXPECT_TRUE(cellShows(1, 2, RGB(244, 245, 252)));
    EXPECT_TRUE(cellShows(2, 4, RGB(241, 242, 247)));
}

TEST_F(ListOnScreen, TheHintShowsOnlyOverAnEmptyList)
{
    const COLORREF hint = RGB(106, 106, 255);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.ClientToScreen(&client);
    m_list.ShowEmptyHint(TRUE);
    m_list.Invalidate();
    m_list.UpdateWindow();
    EXPECT_TRUE(PixelsCome(client, hint, 8, [](int n) { return n > 30; }));
    CRect header;
    ::GetWindowRect(ListView_GetHeader(m_list.GetSafeHwnd()), &header);
    EXPECT_EQ(CountScreenPixels(header, hint, 8), 0) << "below the header";

    AddRow(L"one.wma");
    m_list.Invalidate();
    m_list.UpdateWindow();
    EXPECT_TRUE(PixelsCome(client, hint, 8, None));
}

class CGripHostDlg : public CResizeDlg {
public:
    CGripHostDlg() : CResizeDlg(IDD_RESIZE_HOST) {}
    using CResizeDlg::m_grip;
};

TEST(GripOnScreen, TheGripIsATriangleInTheCorner)
{
    CGripHostDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_RESIZE_HOST, NULL));
    ShowAt(dlg, 30, 30, 400, 300);
    CRect grip;
    dlg.m_grip.GetWindowRect(&grip);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (bool transparent : {false, true}) {
        dlg.m_grip.SetTransparent(transparent);
        dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(ShowsColour(grip.left + 1, grip.top + 1, face)) << "cut-away half, transparent " << transparent;
        CRect lower(grip.left + grip.Width() / 2, grip.top + grip.Height() / 2, grip.right, grip.bottom);
        const int all = lower.Width() * lower.Height();
        EXPECT_TRUE(PixelsCome(lower, face, 0, [all](int n) { return n < all; })) << "the grip's marks";
    }
    dlg.DestroyWindow();
}

TEST(GripOnScreen, TheCornerStaysWhenTheMetricsChange)
{
    CGripHostDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_RESIZE_HOST, NULL));
    ShowAt(dlg, 30, 30, 400, 300);
    NONCLIENTMETRICSW saved = {};
    saved.cbSize = sizeof saved;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof saved, &saved, 0));
    NONCLIENTMETRICSW bigger = saved;
    bigger.iScrollWidth += 9;
    bigger.iScrollHeight += 9;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof bigger, &bigger, 0));
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(cx, saved.iScrollWidth + 9);
    ::SendMessageW(dlg.m_grip.GetSafeHwnd(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof saved, &saved, 0);

    CRect grip, client;
    dlg.m_grip.GetWindowRect(&grip);
    dlg.ScreenToClient(&grip);
    dlg.GetClientRect(&client);
    EXPECT_EQ(grip, CRect(client.right - cx, client.bottom - cy, client.right, client.bottom));
    EXPECT_EQ(dlg.m_grip.GetGripSize(), CSize(cx, cy));
    dlg.DestroyWindow();
}

class LinkOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_LINK_HOST, NULL));
        ShowAt(m_dlg, 40, 40);
    }
    void TearDown() override { m_dlg.DestroyWindow(); }
    // Whether the control comes to show more than ten pixels near a colour.
    ::testing::AssertionResult Shows(CWnd& w, COLORREF c)
    {
        CRect rc;
        w.GetWindowRect(&rc);
        return PixelsCome(rc, c, 40, AtLeast10);
    }
    CLinkHostDlg m_dlg;
};

TEST_F(LinkOnScreen, LinkColoursAndHover)
{
    CTestHyperLink& link = m_dlg.m_left;
    EXPECT_TRUE(Shows(link, RGB(0, 0, 238)));
    CRect rc;
    link.GetWindowRect(&rc);
    auto hover = [&] {
        ::SetCursorPos(rc.left + 3, rc.top + 3);
        ::SendMessageW(link.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        link.UpdateWindow();
    };
    hover();
    EXPECT_TRUE(Shows(link, RGB(255, 0, 0)));

    // The cursor leaves without another mouse message: the timer notices.
    ::SetCursorPos(900, 900);
    const HGDIOBJ plain = link.m_fontPlain.GetSafeHandle();
    EXPECT_TRUE(PumpUntil([&] {
        return !link.IsHover() && reinterpret_cast<HGDIOBJ>(link.SendMessage(WM_GETFONT)) == plain;
    }, kSettleMs));
    EXPECT_TRUE(Shows(link, RGB(0, 0, 238)));

    hover();
    link.m_nOpenResult = 42;
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LINK_LEFT, STN_CLICKED),
                   reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    // The cursor still over the link would bring the hover back: it leaves,
    // and the opened link shows its visited colour.
    ::SetCursorPos(900, 900);
    EXPECT_TRUE(Shows(link, RGB(85, 26, 139))) << "opened: the visited colour";
}

TEST(DemoOnScreen, EveryComponentTogether)
{
    // A folder the browser's tree shows (the temporary folder is hidden).
    wchar_t name[64];
    wsprintfW(name, L"C:\\Quillary Output %lu", ::GetCurrentProcessId());
    const std::wstring folder = name;
    ::CreateDirectoryW(folder.c_str(), NULL);
    struct Remove {
        const std::wstring& path;
        ~Remove() { ::RemoveDirectoryW(path.c_str()); }
    } remove{folder};
    ScopedProfile profile(L"Demo");
    CDemoDlg dlg;
    dlg.m_strFolder = folder.c_str();
    ASSERT_TRUE(dlg.Create(IDD_DEMO, NULL));
    EXPECT_FALSE(dlg.RestorePlacement()) << "nothing stored yet";
    ShowAt(dlg, 10, 10);

    // Two pictures for a person to look at, each checked at a few places
    // (screen coordinates: the pictures are of the whole screen).
    const COLORREF hint = RGB(106, 106, 255), linkBlue = RGB(0, 0, 238), sortTint = RGB(241, 242, 247);
    auto shoot = [](const wchar_t* name) {
        const std::wstring path = testing_support::ProgramDir() + name;
        const auto r = testing_support::Screenshot(path);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return testing_support::ReadPicture(path);
    };
    auto count = [](const testing_support::Picture& p, const CRect& rc, COLORREF c, int tolerance) {
        return p.Count(rc.left, rc.top, rc.right, rc.bottom, c, tolerance);
    };
    CRect listRect, linkRect;
    dlg.m_list.GetWindowRect(&listRect);
    ::GetWindowRect(dlg.GetDlgItem(IDC_DEMO_LINK)->GetSafeHwnd(), &linkRect);

    // The empty list with its hint first.
    ASSERT_TRUE(PixelsCome(listRect, hint, 8, [](int n) { return n > 30; }));
    const testing_support::Picture hintShot = shoot(L"components-hint.png");
    ASSERT_GT(hintShot.width, 0) << "the picture reads back";
    EXPECT_GT(count(hintShot, listRect, hint, 8), 30) << "the hint in the picture";
    EXPECT_GT(count(hintShot, linkRect, linkBlue, 40), 10) << "the link in the picture";

    dlg.AddSampleRows();
    dlg.SetWindowPos(NULL, 0, 0, 900, 460, SWP_NOMOVE | SWP_NOZORDER);  // the anchors follow
    dlg.ClickHeader(3);
    dlg.ClickHeader(3);  // Size(MB) descending
    ::SendMessageW(dlg.GetDlgItem(IDC_DEMO_BROWSE)->GetSafeHwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(dlg.m_strFolder, folder.c_str());
    wchar_t shown[MAX_PATH] = L"";
    dlg.GetDlgItemText(IDC_DEMO_FOLDER, shown, MAX_PATH);
    EXPECT_STREQ(shown, folder.c_str());
    dlg.m_list.ApplyItemStateFlags(1, ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED);
    ASSERT_TRUE(dlg.m_list.BeginCellEdit(3, 0));
    dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The tinted sort column of an unselected row, at its blank left (sizes are right-aligned).
    CRect tinted;
    ListView_GetSubItemRect(dlg.m_list.GetSafeHwnd(), 2, 3, LVIR_BOUNDS, &tinted);
    dlg.m_list.ClientToScreen(&tinted);
    const CPoint tintAt(tinted.left + 3, tinted.top + 3);
    EXPECT_TRUE(ShowsColour(tintAt.x, tintAt.y, sortTint));

    // The list grew with the dialog; the browse button moved with its corner.
    CRect list, client, browse;
    dlg.m_list.GetWindowRect(&list);
    dlg.ScreenToClient(&list);
    dlg.GetClientRect(&client);
    ::GetWindowRect(dlg.GetDlgItem(IDC_DEMO_BROWSE)->GetSafeHwnd(), &browse);
    dlg.ScreenToClient(&browse);
    EXPECT_GT(list.Width(), client.Width() - 20);
    EXPECT_GT(browse.right, client.right - 20);
    EXPECT_EQ(dlg.m_list.GetItemText(0, 0), L"apple.wma") << "10.5 MB first";

    dlg.m_list.GetWindowRect(&listRect);
    ::GetWindowRect(dlg.GetDlgItem(IDC_DEMO_LINK)->GetSafeHwnd(), &linkRect);
    const testing_support::Picture demoShot = shoot(L"components-demo.png");
    ASSERT_GT(demoShot.width, 0) << "the picture reads back";
    EXPECT_EQ(count(demoShot, CRect(tintAt, CSize(1, 1)), sortTint, 0), 1) << "the sort column's tint";
    EXPECT_EQ(count(demoShot, listRect, hint, 8), 0) << "no hint over the rows";
    EXPECT_GT(count(demoShot, linkRect, linkBlue, 40), 10) << "the link in the picture";
    dlg.m_list.EndCellEdit(FALSE);
    dlg.DestroyWindow();
    LPBYTE data = nullptr;
    UINT size = 0;
    EXPECT_TRUE(TestApp().GetProfileBinary(L"Position", CDemoDlg::kPlacementKey, &data, &size));
    delete[] data;
    EXPECT_EQ(size, 44u) << "the placement was saved with the dialog";
}

}  // namespace
