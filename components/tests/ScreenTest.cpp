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

// Shows a dialog at a fixed place on top of everything and lets it paint.
void ShowAt(CWnd& dlg, int x, int y, int w = 0, int h = 0)
{
    ::SetWindowPos(dlg.GetSafeHwnd(), HWND_TOP, x, y, w, h, (w ? 0 : SWP_NOSIZE) | SWP_SHOWWINDOW);
    dlg.UpdateWindow();
    PumpFor(300);
}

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
    PumpFor(200);
    CRect cell = CellOnScreen(m_list, 0, 4);
    EXPECT_EQ(ScreenPixel(cell.left + 3, cell.top + 3), RGB(200, 30, 30));
    cell = CellOnScreen(m_list, 2, 2);  // right-aligned text: blank at the left
    EXPECT_EQ(ScreenPixel(cell.left + 3, cell.top + 3), RGB(30, 160, 30));
    cell = CellOnScreen(m_list, 1, 4);
    EXPECT_EQ(ScreenPixel(cell.left + 3, cell.top + 3), ::GetSysColor(COLOR_WINDOW));

    // After a sort: alternating shades with the primary column tinted.
    m_list.SetSortKeys(nullptr, 0);
    ClickHeader(4);
    PumpFor(200);
    EXPECT_EQ(ScreenPixel(CellOnScreen(m_list, 1, 4).left + 3, CellOnScreen(m_list, 1, 4).top + 3), RGB(227, 230, 242));
    EXPECT_EQ(ScreenPixel(CellOnScreen(m_list, 1, 2).left + 3, CellOnScreen(m_list, 1, 2).top + 3), RGB(244, 245, 252));
    EXPECT_EQ(ScreenPixel(CellOnScreen(m_list, 2, 4).left + 3, CellOnScreen(m_list, 2, 4).top + 3), RGB(241, 242, 247));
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
    PumpFor(200);
    EXPECT_GT(CountScreenPixels(client, hint, 8), 30);
    CRect header;
    ::GetWindowRect(ListView_GetHeader(m_list.GetSafeHwnd()), &header);
    EXPECT_EQ(CountScreenPixels(header, hint, 8), 0) << "below the header";

    AddRow(L"one.wma");
    m_list.Invalidate();
    m_list.UpdateWindow();
    PumpFor(200);
    EXPECT_EQ(CountScreenPixels(client, hint, 8), 0);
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
        PumpFor(200);
        EXPECT_EQ(ScreenPixel(grip.left + 1, grip.top + 1), face) << "cut-away half, transparent " << transparent;
        CRect lower(grip.left + grip.Width() / 2, grip.top + grip.Height() / 2, grip.right, grip.bottom);
        EXPECT_LT(CountScreenPixels(lower, face), lower.Width() * lower.Height()) << "the grip's marks";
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
    int Pixels(CWnd& w, COLORREF c)
    {
        CRect rc;
        w.GetWindowRect(&rc);
        return CountScreenPixels(rc, c, 40);
    }
    CLinkHostDlg m_dlg;
};

TEST_F(LinkOnScreen, LinkColoursAndHover)
{
    CTestHyperLink& link = m_dlg.m_left;
    EXPECT_GT(Pixels(link, RGB(0, 0, 238)), 10);
    CRect rc;
    link.GetWindowRect(&rc);
    auto hover = [&] {
        ::SetCursorPos(rc.left + 3, rc.top + 3);
        ::SendMessageW(link.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        link.UpdateWindow();
        PumpFor(50);
    };
    hover();
    EXPECT_GT(Pixels(link, RGB(255, 0, 0)), 10);

    // The cursor leaves without another mouse message: the timer notices.
    ::SetCursorPos(900, 900);
    const HGDIOBJ plain = link.m_fontPlain.GetSafeHandle();
    EXPECT_TRUE(PumpUntil([&] {
        return !link.IsHover() && reinterpret_cast<HGDIOBJ>(link.SendMessage(WM_GETFONT)) == plain;
    }, 1000));
    PumpFor(50);
    EXPECT_GT(Pixels(link, RGB(0, 0, 238)), 10);

    hover();
    link.m_nOpenResult = 42;
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LINK_LEFT, STN_CLICKED),
                   reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    link.UpdateWindow();
    PumpFor(50);
    EXPECT_GT(Pixels(link, RGB(85, 26, 139)), 10) << "opened: the visited colour at once";
    ::SetCursorPos(900, 900);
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

    // The empty list with its hint first.
    const std::wstring hintShot = testing_support::ProgramDir() + L"components-hint.png";
    auto shoot = [](const std::wstring& path) {
        return testing_support::RunHost("import -window root " +
                                        testing_support::ShellQuote(testing_support::UnixPath(path)));
    };
    EXPECT_EQ(shoot(hintShot).exitCode, 0);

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
    dlg.m_list.BeginCellEdit(3, 0);
    dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(400);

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

    const std::wstring shot = testing_support::ProgramDir() + L"components-demo.png";
    const auto r = shoot(shot);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(::GetFileAttributesW(shot.c_str()), INVALID_FILE_ATTRIBUTES);
    dlg.m_list.EndCellEdit(FALSE);
    dlg.DestroyWindow();
    LPBYTE data = nullptr;
    UINT size = 0;
    EXPECT_TRUE(TestApp().GetProfileBinary(L"Position", CDemoDlg::kPlacementKey, &data, &size));
    delete[] data;
    EXPECT_EQ(size, 44u) << "the placement was saved with the dialog";
}

}  // namespace
