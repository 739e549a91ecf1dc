// The link control on a dialog built in the test: its target and text, its
// size fitted to the text, its cursor, its hover and opened states, its error
// messages and the bounded registry read of the ".htm" fallback.
#include <gtest/gtest.h>

#include "LinkCommand.h"
#include "LinkHost.h"

namespace {

class HyperLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The target is set before the window exists, so the control must keep it until data
        // exchange binds it to its window during Create.
        m_dlg.m_empty.SetLink(L"http://target.example/");
        ASSERT_TRUE(m_dlg.Create(IDD_LINK_HOST, NULL));
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp has failed, and then there may be no window
        // to destroy.
        if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
    }
    // Gives the control's rectangle in the dialog's client coordinates, the same ones
    // MapDialogRect yields for the template's numbers.
    CRect Rect(CWnd& w)
    {
        CRect rc;
        w.GetWindowRect(&rc);
        m_dlg.ScreenToClient(&rc);
        return rc;
    }
    CString TextOf(CWnd& w)
    {
        wchar_t buf[256] = L"";
        ::GetWindowTextW(w.GetSafeHwnd(), buf, 256);
        return buf;
    }
    // Measures a control's current text in the underlined font of m_left, whichever control is
    // passed, so the comparisons hold as long as the links share one font. The old font is
    // selected back before the DC is released.
    SIZE UnderlinedExtent(CWnd& w)
    {
        HDC dc = ::GetDC(w.GetSafeHwnd());
        HGDIOBJ old = ::SelectObject(dc, m_dlg.m_left.m_fontUnderlined.GetSafeHandle());
        const CString text = TextOf(w);
        SIZE s = {};
        ::GetTextExtentPoint32W(dc, text, text.GetLength(), &s);
        ::SelectObject(dc, old);
        ::ReleaseDC(w.GetSafeHwnd(), dc);
        return s;
    }
    CLinkHostDlg m_dlg;
};

TEST_F(HyperLink, TheTargetAndTheText)
{
    EXPECT_EQ(m_dlg.m_left.GetLink(), L"http://left.example/") << "the template text is the target";
    EXPECT_EQ(TextOf(m_dlg.m_empty), L"http://target.example/") << "an empty text shows the target";
    // Without SS_NOTIFY a static control sends its parent no STN_CLICKED, and clicks on the link
    // would go unnoticed.
    EXPECT_TRUE(m_dlg.m_left.GetStyle() & SS_NOTIFY);

    m_dlg.m_left.SetLink(L"http://elsewhere.example/");
    EXPECT_EQ(TextOf(m_dlg.m_left), L"http://left.example/") << "the text stays";
    // The tooltip finds a tool by its window and id together, so hwnd and uId must match what the
    // link registered. The text is copied into tip, whose 128 characters are passed as wParam.
    TOOLINFOW ti = {};
    wchar_t tip[128] = L"";
    ti.cbSize = sizeof ti;
    ti.hwnd = m_dlg.m_left.GetSafeHwnd();
    ti.uId = 1;
    ti.lpszText = tip;
    m_dlg.m_left.m_tip.SendMessage(TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(tip, L"http://elsewhere.example/");
}

TEST_F(HyperLink, ControlsFitTheirUnderlinedText)
{
    // The template gives all three the same left edge and width.
    CRect frame(10, 10, 210, 24);
    // Turns the template's dialog units into pixels, which depend on the dialog's font, so no
    // pixel positions are fixed here.
    m_dlg.MapDialogRect(&frame);
    const CRect left = Rect(m_dlg.m_left), right = Rect(m_dlg.m_right), centre = Rect(m_dlg.m_centre);
    // Shrinking to the text keeps the edge the text is aligned to: the left edge here, the right
    // edge for m_right and the middle for m_centre.
    EXPECT_EQ(left.left, frame.left);
    EXPECT_EQ(left.Width(), UnderlinedExtent(m_dlg.m_left).cx);
    EXPECT_EQ(left.Height(), UnderlinedExtent(m_dlg.m_left).cy);
    EXPECT_EQ(right.right, frame.right);
    EXPECT_EQ(right.Width(), UnderlinedExtent(m_dlg.m_right).cx);
    // Compares left + right, twice the centre, to avoid halving. An odd difference in width cannot
    // be split evenly: a frame of 0 to 200 and a text 101 wide give 49 to 150, so 199 against 200.
    EXPECT_LE(std::abs((centre.left + centre.right) - (frame.left + frame.right)), 1) << "the centre stays";
}

TEST_F(HyperLink, HoverUnderlinesAndClicksOpen)
{
    CTestHyperLink& link = m_dlg.m_left;
    EXPECT_EQ(link.GetTextColor(), RGB(0, 0, 238));
    ::SendMessageW(link.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(link.IsHover());
    // The hover underline is a change of font, so the control must report the underlined one while
    // the mouse is over it.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(link.SendMessage(WM_GETFONT)), link.m_fontUnderlined.GetSafeHandle());
    EXPECT_EQ(link.GetTextColor(), RGB(255, 0, 0));

    // Results above 32 mean success, as with ShellExecute. A value of 0 or more also makes the
    // test link answer by itself, so no browser is started.
    link.m_nOpenResult = 42;
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LINK_LEFT, STN_CLICKED),
                   reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    EXPECT_EQ(link.m_strOpened, L"http://left.example/");
    EXPECT_TRUE(link.IsOpened());
    // A successful click ends the hover state too; otherwise the hover colour would hide the
    // opened one checked next.
    EXPECT_FALSE(link.IsHover());
    EXPECT_EQ(link.GetTextColor(), RGB(85, 26, 139));
}

// The texts themselves are LinkCommandTest's; here a failed click shows one.
TEST_F(HyperLink, AFailedOpenIsExplained)
{
    std::vector<std::pair<std::wstring, UINT>> boxes;
    // The handler answers in place of a real message box, which would wait for a user and block
    // the test.
    AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const AfxMessageBoxRequest& r) {
        boxes.emplace_back(r.lpszText, r.nType);
        return IDOK;
    });
    CTestHyperLink& link = m_dlg.m_right;
    // 2 is not above 32, so the click counts as failed: the target was tried, but the link must
    // not turn into an opened one.
    link.m_nOpenResult = 2;
    ::SendMessageW(m_dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_LINK_RIGHT, STN_CLICKED),
                   reinterpret_cast<LPARAM>(link.GetSafeHwnd()));
    EXPECT_FALSE(link.IsOpened());
    EXPECT_EQ(link.m_strOpened, L"http://right.example/");
    // Restored before the ASSERT below, which may leave the test early; the handler refers to the
    // local boxes and must not outlive them.
    AfxSetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, LinkOpenErrorText(2));
    EXPECT_EQ(boxes[0].second & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
}

TEST_F(HyperLink, TheCursorIsLoadedWithoutRunningCode)
{
    EXPECT_NE(m_dlg.m_left.GetLinkCursor(), nullptr) << "the help program's, else the system's hand";
    // A true result says that the control has set the cursor itself and that default handling
    // should stop.
    EXPECT_TRUE(::SendMessageW(m_dlg.m_left.GetSafeHwnd(), WM_SETCURSOR,
                               reinterpret_cast<WPARAM>(m_dlg.m_left.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));

    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(NULL, self, MAX_PATH);
    HCURSOR own = LoadCursorFromModuleData(self, IDC_TEST_CURSOR);
    ASSERT_NE(own, nullptr) << "the test program's own cursor resource, read as data";
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(own, &info));
    EXPECT_FALSE(info.fIcon);
    // GetIconInfo creates copies of the bitmaps, which the caller has to delete; a monochrome
    // cursor has no colour bitmap.
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DestroyCursor(own);
    // An id the module does not hold and a file that does not exist both give null rather than
    // some default cursor.
    EXPECT_EQ(LoadCursorFromModuleData(self, 999), nullptr);
    EXPECT_EQ(LoadCursorFromModuleData(L"C:\\no such folder\\winhlp32.exe", 106), nullptr);
}

TEST(HyperLinkRegistry, DefaultValuesAreReadWholeAndBounded)
{
    wchar_t key[96];
    wsprintfW(key, L"Software\\Quillary Tests\\RegDefault %lu-%lu", ::GetCurrentProcessId(), ::GetTickCount());
    HKEY h;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h, NULL), ERROR_SUCCESS);
    // 2028 characters, far more than MAX_PATH, so a read into a path-sized buffer would cut the
    // value or fail.
    const std::wstring longValue = L"\"C:\\Program Files\\" + std::wstring(2000, L'b') + L".exe\" \"%1\"";
    ::RegSetValueExW(h, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(longValue.c_str()),
                     static_cast<DWORD>((longValue.size() + 1) * sizeof(wchar_t)));
    CString out;
    EXPECT_EQ(GetRegKeyDefault(HKEY_CURRENT_USER, key, out), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(out), longValue);

    // A value stored without its terminator still comes back terminated.
    const wchar_t raw[] = {L'a', L'b', L'c'};
    ::RegSetValueExW(h, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw);
    EXPECT_EQ(GetRegKeyDefault(HKEY_CURRENT_USER, key, out), ERROR_SUCCESS);
    EXPECT_EQ(out, L"abc");

    // With its terminator this takes 80002 bytes, beyond the reader's bound. It must be refused as
    // a whole: an error comes back and the output string keeps its old content.
    const std::wstring huge(40000, L'h');
    ::RegSetValueExW(h, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(huge.c_str()),
                     static_cast<DWORD>((huge.size() + 1) * sizeof(wchar_t)));
    out = L"unchanged";
    EXPECT_NE(GetRegKeyDefault(HKEY_CURRENT_USER, key, out), ERROR_SUCCESS);
    EXPECT_EQ(out, L"unchanged");
    ::RegCloseKey(h);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, key);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, key);
    // With the key gone, the read reports an error as well.
    EXPECT_NE(GetRegKeyDefault(HKEY_CURRENT_USER, key, out), ERROR_SUCCESS);
}

}  // namespace
