// Hiding and showing the report list's columns, the header menu, the width
// and drag refusals for hidden columns, and column insertion with rows.
#include <gtest/gtest.h>

#include "ListHost.h"

namespace {

// Drives the list's columns through its own methods and through the messages that a header, a menu
// or the keyboard would send. The helpers read the result back from the control itself: the
// left-to-right order, the width of a column and the header window. Hiding a column sets its width
// to 0 and moves it to the far left, while a per-column state keeps the old width for showing it
// again. The refusal and drag tests build on that arrangement, since hidden columns must stay at
// width 0 and left of the visible ones.
class ReportColumns : public ListHostTest {
protected:
    std::vector<int> Order()
    {
        // Sized to the column count first, because the message fills a buffer that the caller
        // provides. The entry at position p is the index of the column shown there.
        std::vector<int> order(m_list.GetColumnCount());
        ListView_GetColumnOrderArray(m_list.GetSafeHwnd(), static_cast<int>(order.size()), order.data());
        return order;
    }
    int Width(int c) { return ListView_GetColumnWidth(m_list.GetSafeHwnd(), c); }
    HWND Header() { return ListView_GetHeader(m_list.GetSafeHwnd()); }
    // A header notification as the header sends it to the list.
    LRESULT SendHeaderNotify(UINT code, int item, HDITEMW* pitem = nullptr)
    {
        // The list is the header's parent, so WM_NOTIFY goes to the list. The result matters for
        // the tracking codes, where 1 stops the drag. The handler can also write through pitem,
        // which the drop test reads afterwards.
        NMHEADERW nm = {};
        nm.hdr.hwndFrom = Header();
        nm.hdr.idFrom = 0;
        nm.hdr.code = code;
        nm.iItem = item;
        nm.pitem = pitem;
        return ::SendMessageW(m_list.GetSafeHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    }
};

// Hiding moves column 4 from its place to the front, and showing puts it at the right end, not
// back between 3 and 5.
TEST_F(ReportColumns, HidingAndShowingKeepsTheWidth)
{
    ASSERT_EQ(m_list.m_arrColumnStates.GetSize(), 8);
    EXPECT_EQ(m_list.GetColumnState(4)->nSavedWidth, 120);
    EXPECT_EQ(m_list.GetColumnState(4)->nSavedPosition, -1);

    m_list.ShowColumn(4, FALSE);
    EXPECT_EQ(Order(), (std::vector<int>{4, 0, 1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(Width(4), 0);
    EXPECT_FALSE(m_list.IsColumnVisible(4));
    EXPECT_EQ(m_list.GetColumnState(4)->nSavedWidth, 120);
    EXPECT_EQ(m_list.GetColumnState(4)->nSavedPosition, 8);

    m_list.ShowColumn(4, FALSE);  // hiding twice keeps the width
    // By now the column's real width is 0. Saving it again on the second hide would lose the 120,
    // and the column would come back with no width.
    EXPECT_EQ(m_list.GetColumnState(4)->nSavedWidth, 120);

    m_list.ShowColumn(4, TRUE);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 4}));
    EXPECT_EQ(Width(4), 120);
    EXPECT_TRUE(m_list.IsColumnVisible(4));
}

TEST_F(ReportColumns, TwoHiddenColumns)
{
    m_list.ShowColumn(4, FALSE);
    m_list.ShowColumn(6, FALSE);
    // The column hidden last goes in front of those hidden earlier. Showing 4 then takes it out
    // from behind 6, which stays at the front.
    EXPECT_EQ(Order(), (std::vector<int>{6, 4, 0, 1, 2, 3, 5, 7}));
    m_list.ShowColumn(4, TRUE);
    EXPECT_EQ(Order(), (std::vector<int>{6, 0, 1, 2, 3, 5, 7, 4}));
}

TEST_F(ReportColumns, HiddenColumnsRefuseWidthChanges)
{
    AddRow(L"a rather long file name that needs room.wma");
    m_list.ShowColumn(1, FALSE);
    // The raw message is used here, so the refusal must sit in the list's message handling and not
    // just in its own sizing methods. 0 is the message's answer for failure.
    EXPECT_EQ(::SendMessageW(m_list.GetSafeHwnd(), LVM_SETCOLUMNWIDTH, 1, 200), 0);
    EXPECT_EQ(Width(1), 0);
    EXPECT_EQ(m_list.AutoSizeColumn(1, TRUE), FALSE);
    EXPECT_EQ(Width(1), 0);

    {
        // Ctrl with the number pad's plus key is the list view's built-in shortcut for fitting all
        // columns to their contents. It would widen a hidden column too if the list let it.
        ScopedKeys ctrl({VK_CONTROL});
        ::SendMessageW(m_list.GetSafeHwnd(), WM_KEYDOWN, VK_ADD, 1);
    }
    EXPECT_EQ(Width(1), 0);
    EXPECT_NE(Width(0), 150) << "visible columns sized to their contents";

    // The divider of a hidden column neither drags nor sizes itself.
    EXPECT_EQ(SendHeaderNotify(HDN_BEGINTRACKW, 1), 1);
    // Column 2 is visible, so 0 lets the header begin the drag.
    EXPECT_EQ(SendHeaderNotify(HDN_BEGINTRACKW, 2), 0);
    SendHeaderNotify(HDN_DIVIDERDBLCLICKW, 1);
    EXPECT_EQ(Width(1), 0);
}

// Two hidden columns take positions 0 and 1, so the leftmost place for a visible column is 2. A
// drop at 0 is raised to 2, and a drop at 5 is left as it is.
TEST_F(ReportColumns, ADroppedHeaderStaysRightOfTheHiddenColumns)
{
    m_list.ShowColumn(5, FALSE);
    m_list.ShowColumn(6, FALSE);
    HDITEMW item = {};
    item.mask = HDI_ORDER;
    item.iOrder = 0;
    // The list corrects the drop by changing iOrder in the item passed with the notification.
    SendHeaderNotify(HDN_ENDDRAG, 3, &item);
    EXPECT_EQ(item.iOrder, 2);
    item.iOrder = 5;
    SendHeaderNotify(HDN_ENDDRAG, 3, &item);
    EXPECT_EQ(item.iOrder, 5);
}

TEST_F(ReportColumns, TheHeaderMenuListsColumnsInIndexOrder)
{
    m_list.ShowColumn(5, FALSE);
    // The caller owns the menu and destroys it at the end.
    HMENU menu = m_list.BuildHeaderMenu();
    ASSERT_NE(menu, nullptr);
    // Eight columns and one separator.
    ASSERT_EQ(::GetMenuItemCount(menu), 9);
    const wchar_t* captions[] = {L"Name", L"Path", L"Type", nullptr, L"Size(MB)", L"Last Modified",
                                 L"Duration", L"Frequency", L"Channel"};
    for (int pos = 0; pos < 9; ++pos) {
        MENUITEMINFOW mi = {};
        wchar_t text[64] = L"";
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        mi.dwTypeData = text;
        mi.cch = 64;
        ASSERT_TRUE(::GetMenuItemInfoW(menu, pos, TRUE, &mi));
        if (!captions[pos]) {
            EXPECT_TRUE(mi.fType & MFT_SEPARATOR) << "between the items of columns 2 and 3";
            continue;
        }
        // The separator at position 3 shifts the later items by one: position 4 is column 3,
        // position 8 is column 7.
        const int column = pos < 3 ? pos : pos - 1;
        EXPECT_STREQ(text, captions[pos]);
        // The command id is the column index itself, so the WM_COMMAND handler can toggle the
        // column without a lookup.
        EXPECT_EQ(mi.wID, UINT(column));
        EXPECT_EQ((mi.fState & MFS_CHECKED) != 0, column != 5) << column;
        // The first two columns are listed but cannot be chosen.
        EXPECT_EQ((mi.fState & MFS_DISABLED) != 0, column < 2) << column;
    }
    ::DestroyMenu(menu);
}

// A menu command carries the id in the low word and 0 in the high word. An edit control's
// notification with the same id 3 differs in the high word, so the handler has to look at both.
TEST_F(ReportColumns, ChoosingAMenuItemTogglesTheColumn)
{
    ::SendMessageW(m_list.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(3, 0), 0);
    EXPECT_FALSE(m_list.IsColumnVisible(3));
    ::SendMessageW(m_list.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(3, 0), 0);
    EXPECT_TRUE(m_list.IsColumnVisible(3));
    EXPECT_EQ(Order().back(), 3) << "shown again at the right end";
    ::SendMessageW(m_list.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(3, EN_KILLFOCUS), 0);
    EXPECT_TRUE(m_list.IsColumnVisible(3)) << "the edit box's notifications change nothing";
}

TEST_F(ReportColumns, TheMenuComesOnlyFromTheHeader)
{
    AddRow(L"row.wma");
    RECT header;
    ::GetWindowRect(Header(), &header);
    // WM_CONTEXTMENU carries screen coordinates, which is why the header's window rectangle can be
    // used without converting it.
    auto contextMenu = [&](int x, int y) {
        ::SendMessageW(m_list.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_list.GetSafeHwnd()),
                       MAKELPARAM(x, y));
    };
    contextMenu(header.left + 5, (header.top + header.bottom) / 2);
    ASSERT_EQ(m_list.m_menuPoints.size(), 1u);
    EXPECT_EQ(m_list.m_menuPoints[0], CPoint(header.left + 5, (header.top + header.bottom) / 2));
    contextMenu(header.left + 5, header.bottom + 20);  // over the rows
    // A position of -1, -1 is how Windows marks a menu asked for by the keyboard.
    contextMenu(-1, -1);                               // from the keyboard
    EXPECT_EQ(m_list.m_menuPoints.size(), 1u);
}

TEST_F(ReportColumns, InsertingAColumnGivesEveryRecordItsColours)
{
    AddRow(L"a.wma");
    AddRow(L"b.wma");
    // Row -1 stands for all rows.
    m_list.SetCellBackColor(-1, 3, RGB(9, 9, 9), FALSE);
    // The insertion moves the old column 3 to index 4 and the old last column to 8. The colours
    // kept for each row have to move with them, or they would show in the wrong column.
    ASSERT_EQ(m_list.InsertColumn(2, L"New", LVCFMT_LEFT, 50, -1), 2);
    EXPECT_EQ(m_list.GetColumnCount(), 9);
    EXPECT_EQ(m_list.m_arrColumnStates.GetSize(), 9);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(m_list.GetCellBackColor(r, 2), ::GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(m_list.GetCellBackColor(r, 4), RGB(9, 9, 9)) << "the later entries moved up";
        EXPECT_EQ(m_list.GetCellTextColor(r, 8), ::GetSysColor(COLOR_WINDOWTEXT));
    }
    // The deletion goes to the window as a message and not through a method of the list, yet the
    // column states and the cell colours must follow it: 9 states become 8 and the colour returns
    // to column 3.
    EXPECT_TRUE(ListView_DeleteColumn(m_list.GetSafeHwnd(), 2));
    EXPECT_EQ(m_list.m_arrColumnStates.GetSize(), 8);
    EXPECT_EQ(m_list.GetCellBackColor(0, 3), RGB(9, 9, 9));
}

TEST_F(ReportColumns, HeaderImagesAndButtons)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 2));
    EXPECT_EQ(m_list.SetHeaderImageList(&images), nullptr);
    // FALSE puts the image to the right of the text, as the format check below shows.
    m_list.SetColumnHeaderImage(3, 2, FALSE);
    HDITEMW hd = {};
    hd.mask = HDI_FORMAT | HDI_IMAGE;
    ASSERT_TRUE(Header_GetItem(Header(), 3, &hd));
    EXPECT_EQ(hd.iImage, 2);
    EXPECT_TRUE(hd.fmt & HDF_IMAGE);
    EXPECT_TRUE(hd.fmt & HDF_BITMAP_ON_RIGHT);
    // The image flags share one format field with the alignment, so setting them must keep the
    // bits already there.
    EXPECT_TRUE(hd.fmt & HDF_RIGHT) << "the alignment stays";
    EXPECT_TRUE(::GetWindowLongPtrW(Header(), GWL_STYLE) & HDS_BUTTONS);
    // Turning sorting off also takes away the button look, since the header no longer answers
    // clicks.
    EXPECT_TRUE(m_list.EnableHeaderSort(FALSE));
    EXPECT_FALSE(::GetWindowLongPtrW(Header(), GWL_STYLE) & HDS_BUTTONS);
    // The image list is a local object, so the header has to let go of it before the test ends.
    m_list.SetHeaderImageList(nullptr);
}

}  // namespace
