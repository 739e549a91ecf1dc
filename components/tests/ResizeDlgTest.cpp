// The resizable dialog base and its size grip, on a dialog built in the test:
// anchored controls after size changes, the grip's place, z-order and answers,
// minimizing and maximizing, and the placement saved when it is destroyed.
#include <gtest/gtest.h>

#include <functional>

#include "ComponentsTestSupport.h"
#include "ResizeDlg.h"
#include "TestResource.h"

namespace {

// Lets a test register its anchors from inside dialog initialisation, and re-exports three base
// members as public so that the tests can check the layout table, the grip and the placement key
// directly.
class CResizeHostDlg : public CResizeDlg {
public:
    CResizeHostDlg() : CResizeDlg(IDD_RESIZE_HOST) {}
    std::function<void(CResizeHostDlg&)> m_anchor;
    using CResizeDlg::m_grip;
    using CResizeDlg::m_strPlacementKey;
    using CResizeDlg::m_vecLayout;

protected:
    BOOL OnInitDialog() override
    {
        CResizeDlg::OnInitDialog();
        // Runs after the base class has initialised. The check matters because Create(nullptr)
        // leaves the function empty, and calling an empty std::function throws.
        if (m_anchor) m_anchor(*this);
        return TRUE;
    }
};

class ResizeDlg : public ::testing::Test {
protected:
    void Create(std::function<void(CResizeHostDlg&)> anchor)
    {
        // Must be stored before the window is created, since OnInitDialog runs inside the Create
        // call below and reads it there.
        m_dlg.m_anchor = std::move(anchor);
        ASSERT_TRUE(m_dlg.Create(IDD_RESIZE_HOST, NULL));
    }
    void TearDown() override
    {
        // Some tests destroy the dialog themselves, so the handle decides whether anything is left
        // to do.
        if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    }
    CRect ControlRect(UINT id)
    {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(m_dlg.GetSafeHwnd(), id), &rc);
        // Client coordinates make rectangles comparable before and after a size change, wherever
        // the dialog stands on the screen.
        m_dlg.ScreenToClient(&rc);
        return rc;
    }
    CRect Client()
    {
        CRect rc;
        m_dlg.GetClientRect(&rc);
        return rc;
    }
    // Grows the window (and so its client area) by dx, dy.
    void Grow(int dx, int dy)
    {
        CRect rc;
        m_dlg.GetWindowRect(&rc);
        // The frame keeps its thickness, so a change of the outer size reaches the client area
        // unchanged; negative values shrink the window.
        m_dlg.SetWindowPos(NULL, 0, 0, rc.Width() + dx, rc.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND Grip() { return m_dlg.m_grip.GetSafeHwnd(); }
    CResizeHostDlg m_dlg;
};

TEST_F(ResizeDlg, AnchoredControlsFollowTheClientSize)
{
    Create([](CResizeHostDlg& d) {
        d.AddControl(IDC_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_STRETCH);
        // The first pair of anchors governs the horizontal edges and the second pair the vertical
        // ones: this control keeps its left edge and widens, but moves down as a whole.
        d.AddControl(IDC_MOVE, ANCHOR_STRETCH, ANCHOR_STRETCH, ANCHOR_MOVE, ANCHOR_MOVE);
        d.AddControl(IDC_CENTER, ANCHOR_CENTER, ANCHOR_CENTER, ANCHOR_KEEP, ANCHOR_KEEP);
        d.AddControl(IDC_SCALE, ANCHOR_SCALE, ANCHOR_SCALE, ANCHOR_KEEP, ANCHOR_KEEP);
    });
    const CRect client0 = Client();
    const CRect stretch0 = ControlRect(IDC_STRETCH), move0 = ControlRect(IDC_MOVE);
    const CRect centre0 = ControlRect(IDC_CENTER), scale0 = ControlRect(IDC_SCALE), keep0 = ControlRect(IDC_KEEP);

    Grow(120, 70);
    const CRect client1 = Client();
    // Expected positions use the measured client change rather than the requested one.
    const int dx = client1.Width() - client0.Width(), dy = client1.Height() - client0.Height();
    ASSERT_EQ(dx, 120);
    EXPECT_EQ(ControlRect(IDC_STRETCH), CRect(stretch0.left, stretch0.top, stretch0.right + dx, stretch0.bottom + dy));
    EXPECT_EQ(ControlRect(IDC_MOVE), CRect(move0.left, move0.top + dy, move0.right + dx, move0.bottom + dy));
    // The control's centre keeps its share of the client width while its own width stays. For
    // example, 30..70 in a client of 200 has its centre at 50, a ratio of 0.25; at 320 the centre
    // is 80 and the left edge 60.
    const double ratio = (centre0.left + centre0.right) * 0.5 / client0.Width();
    const int left = static_cast<int>(client1.Width() * ratio - centre0.Width() * 0.5);
    EXPECT_EQ(ControlRect(IDC_CENTER), CRect(left, centre0.top, left + centre0.Width(), centre0.bottom));
    EXPECT_EQ(ControlRect(IDC_SCALE).left, static_cast<int>(static_cast<double>(scale0.left) * client1.Width() / client0.Width()));
    EXPECT_EQ(ControlRect(IDC_KEEP), keep0) << "not anchored";

    // Going back must give the exact starting rectangles, so truncation may not build up. Scaling
    // the current position each time would fail: a left edge of 33 at width 200 becomes 52 at 320
    // (52.8 cut), and 52 scaled back gives 32.
    Grow(-120, -70);
    EXPECT_EQ(ControlRect(IDC_STRETCH), stretch0);
    EXPECT_EQ(ControlRect(IDC_SCALE), scale0);
}

TEST_F(ResizeDlg, AnchoringAnIdAgainReplacesItInPlace)
{
    Create([](CResizeHostDlg& d) {
        d.AddControl(IDC_STRETCH, 1, 1, 1, 1);
        d.AddControl(IDC_MOVE, 2, 2, 2, 2);
        // Overwrites the entry at index 0 instead of appending a third, so the flags and ratio
        // checked below come from this call and the table keeps its order.
        d.AddControl(IDC_STRETCH, 2, 2, 0, 0, LAYOUT_REPAINT, 0.5);
        d.AddControl(9999, 1, 1, 1, 1);  // no such control: nothing added
    });
    ASSERT_EQ(m_dlg.m_vecLayout.size(), 2u);
    EXPECT_EQ(m_dlg.m_vecLayout[0].nID, UINT(IDC_STRETCH));
    EXPECT_EQ(m_dlg.m_vecLayout[0].dwFlags, DWORD(0x20022));
    EXPECT_DOUBLE_EQ(m_dlg.m_vecLayout[0].dXRatio, 0.5);
}

TEST_F(ResizeDlg, TheGripSitsInTheCornerBelowEverySibling)
{
    Create(nullptr);
    ASSERT_NE(Grip(), nullptr);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
    auto gripRect = [&] {
        CRect rc;
        ::GetWindowRect(Grip(), &rc);
        m_dlg.ScreenToClient(&rc);
        return rc;
    };
    const CRect client = Client();
    EXPECT_EQ(gripRect(), CRect(client.right - cx, client.bottom - cy, client.right, client.bottom));
    EXPECT_EQ(::GetWindow(Grip(), GW_HWNDNEXT), nullptr) << "last in the z-order";
    // The style bit shows the grip's own state; IsWindowVisible would also depend on the parent
    // being visible.
    EXPECT_TRUE(::GetWindowLongW(Grip(), GWL_STYLE) & WS_VISIBLE);

    Grow(50, 30);  // follows the corner even without anchored controls
    const CRect grown = Client();
    EXPECT_EQ(gripRect(), CRect(grown.right - cx, grown.bottom - cy, grown.right, grown.bottom));

    // GetWindowRgn copies into a region that must already exist, and the copy stays the caller's
    // to delete. Its coordinates count from the grip's own top-left corner.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(Grip(), region), ERROR);
    EXPECT_FALSE(::PtInRegion(region, 1, 1)) << "the top-left half is cut away";
    EXPECT_TRUE(::PtInRegion(region, cx - 2, cy - 2));
    ::DeleteObject(region);
    // The point lies far outside the grip, which shows that the answer does not depend on the
    // cursor position.
    EXPECT_EQ(::SendMessageW(Grip(), WM_NCHITTEST, 0, MAKELPARAM(-3000, -3000)), HTBOTTOMRIGHT);
    EXPECT_EQ(::SendMessageW(Grip(), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    ::SetWindowLongW(Grip(), GWL_EXSTYLE, ::GetWindowLongW(Grip(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    // In a mirrored layout the sizing corner is on the left, so the hit code has to follow the
    // extended style as it is when the message arrives.
    EXPECT_EQ(::SendMessageW(Grip(), WM_NCHITTEST, 0, 0), HTBOTTOMLEFT);

}

TEST_F(ResizeDlg, ShowingAndHidingTheGrip)
{
    Create(nullptr);
    auto shown = [&] { return (::GetWindowLongW(Grip(), GWL_STYLE) & WS_VISIBLE) != 0; };
    m_dlg.m_grip.SetVisible(FALSE);
    EXPECT_TRUE(shown()) << "only the next position update hides it";
    // SetVisible only records the wish; this call applies it to the window.
    m_dlg.m_grip.UpdatePosition(&m_dlg);
    EXPECT_FALSE(shown());
    m_dlg.m_grip.SetVisible(TRUE);
    m_dlg.HideSizeGrip();
    EXPECT_FALSE(shown());
    Grow(10, 10);
    EXPECT_TRUE(shown()) << "the next size change shows it again";
}

TEST_F(ResizeDlg, MaximizingHidesTheGripAndMinimizingChangesNothing)
{
    Create([](CResizeHostDlg& d) { d.AddControl(IDC_STRETCH, 1, 1, 1, 1); });
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    const CRect normal = ControlRect(IDC_STRETCH);
    const CRect client0 = Client();
    auto shown = [&] { return (::GetWindowLongW(Grip(), GWL_STYLE) & WS_VISIBLE) != 0; };

    m_dlg.ShowWindow(SW_MAXIMIZE);
    // Waits for both conditions, as the window state and the grip's visibility need not change at
    // the same moment.
    EXPECT_TRUE(PumpUntil([&] { return m_dlg.IsZoomed() && !shown(); }));
    const CRect maxClient = Client();
    EXPECT_EQ(ControlRect(IDC_STRETCH).right, normal.right + maxClient.Width() - client0.Width());
    m_dlg.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg.IsZoomed() && shown(); }));
    EXPECT_EQ(ControlRect(IDC_STRETCH), normal);

    // A minimized window has no client area worth laying out. If its zero width became the new
    // reference, restoring to a width of 200 would push the stretched right edge out by 200.
    m_dlg.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg.IsIconic() != FALSE; }));
    m_dlg.ShowWindow(SW_RESTORE);
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg.IsIconic(); }));
    PumpWaiting();
    EXPECT_EQ(ControlRect(IDC_STRETCH), normal) << "measured against the size before minimizing";
}

TEST_F(ResizeDlg, TheDialogShrinksToItsFrame)
{
    Create(nullptr);
    EXPECT_STREQ(m_dlg.GetRuntimeClass()->m_lpszClassName, "CResizeDlg");
    EXPECT_EQ(RUNTIME_CLASS(CResizeDlg)->m_pBaseClass, RUNTIME_CLASS(CDialog));
    MINMAXINFO mmi = {};
    // Distinct non-zero values make it visible which fields the handler writes, as it edits the
    // caller's structure in place.
    mmi.ptMinTrackSize = {123, 456};
    mmi.ptMaxTrackSize = {7, 8};
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, 0);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 0);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 7) << "nothing else changes";
}

TEST_F(ResizeDlg, FlaggedControlsAreLeftOutOfTheBackgroundErase)
{
    // The two controls differ only in the flag, so a difference in the erased pixels comes from
    // it.
    Create([](CResizeHostDlg& d) {
        d.AddControl(IDC_STRETCH, 0, 0, 0, 0, LAYOUT_CLIP_ERASE);
        d.AddControl(IDC_KEEP, 0, 0, 0, 0, 0);
    });
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    const CRect client = Client();
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the marker colour.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    // Fills the bitmap before the erase: where this colour survives, the background was not
    // painted. The bitmap has the client's size, so client coordinates address its pixels
    // directly.
    const COLORREF marker = RGB(255, 0, 255);
    HBRUSH brush = ::CreateSolidBrush(marker);
    ::FillRect(dc, &client, brush);
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const CRect clipped = ControlRect(IDC_STRETCH), erased = ControlRect(IDC_KEEP);
    EXPECT_EQ(::GetPixel(dc, clipped.left + 2, clipped.top + 2), marker);
    EXPECT_NE(::GetPixel(dc, erased.left + 2, erased.top + 2), marker);
    ::SelectObject(dc, old);
    ::DeleteObject(brush);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
}

// TearDown destroys a dialog that is still open before the fixture's members go, so a save made at
// that point still finds the profile in place.
class ResizeDlgPlacement : public ResizeDlg {
protected:
    ScopedProfile m_profile{L"ResizeDlg"};
    bool ValueExists(const wchar_t* name)
    {
        HKEY key;
        // A non-zero result means the key could not be opened, which counts as the value being
        // absent.
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, m_profile.SectionPath(L"Position").c_str(), 0, KEY_READ, &key))
            return false;
        const bool exists = ::RegQueryValueExW(key, name, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
        ::RegCloseKey(key);
        return exists;
    }
};

TEST_F(ResizeDlgPlacement, DestroyingSavesThePlacementOnlyUnderAKey)
{
    Create(nullptr);
    m_dlg.DestroyWindow();
    EXPECT_FALSE(ValueExists(L"{TEST-KEY}"));

    Create(nullptr);
    // Set only after creation, which is enough because the key is read when the window is
    // destroyed.
    m_dlg.m_strPlacementKey = L"{TEST-KEY}";
    m_dlg.DestroyWindow();
    LPBYTE data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(TestApp().GetProfileBinary(L"Position", L"{TEST-KEY}", &data, &size));
    // GetProfileBinary allocates the buffer with new[] and leaves it to the caller.
    delete[] data;
    EXPECT_EQ(size, 44u);
    EXPECT_TRUE(ValueExists(L""));
}

TEST_F(ResizeDlgPlacement, AFailedSaveIsReported)
{
    std::vector<std::wstring> boxes;
    // Collects the message text and answers OK at once, so no modal box stops the test run.
    AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const AfxMessageBoxRequest& r) {
        boxes.push_back(r.lpszText);
        return IDOK;
    });
    Create(nullptr);
    // The registry limits value names to 16,383 characters, so writing under a name of 20,000
    // fails.
    m_dlg.m_strPlacementKey = CString(std::wstring(20000, L'k').c_str());  // longer than a value name may be
    m_dlg.DestroyWindow();
    // Restored before the assertions, because a failed ASSERT returns at once and would leave a
    // handler that refers to the local vector.
    AfxSetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Fail to Save!");
}

}  // namespace
