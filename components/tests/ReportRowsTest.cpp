// The report list's rows, records, cell colours, item states and check boxes,
// driven by messages on a hidden dialog.
#include <gtest/gtest.h>

#include "CellText.h"
#include "ListHost.h"

namespace {

using ReportRows = ListHostTest;

// The control puts a pointer to its own record into the item's lParam and keeps the owner's value
// inside that record. GetItemData and SetItemData go through the record, so a raw LVIF_PARAM read
// gives something other than the value the owner passed in.
TEST_F(ReportRows, ItemDataIsTheOwnersAndTheListKeepsItsOwnRecord)
{
    int owner = 0;
    const LPARAM x = reinterpret_cast<LPARAM>(&owner);
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, L"a", 0, 0, 0, x);
    ASSERT_EQ(row, 0);
    EXPECT_EQ(m_list.GetItemData(0), static_cast<DWORD_PTR>(x));
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    ASSERT_TRUE(ListView_GetItem(m_list.GetSafeHwnd(), &item));
    EXPECT_NE(item.lParam, x) << "the list's own parameter is the control's record";
    EXPECT_EQ(m_list.RecordCount(), 1u);

    // A row that does not exist gives 0, the same answer as a row whose data is 0. SetItemData
    // does tell the two apart by returning FALSE.
    EXPECT_EQ(m_list.GetItemData(5), 0u);
    EXPECT_EQ(m_list.GetItemData(-1), 0u);
    EXPECT_FALSE(m_list.SetItemData(5, 7));
    EXPECT_TRUE(m_list.SetItemData(0, 7));
    EXPECT_EQ(m_list.GetItemData(0), 7u);
}

TEST_F(ReportRows, AParameterPutThereByOtherCodeIsNeverTakenForARecord)
{
    // A row inserted around the control, its parameter pointing at something else.
    struct Foreign {
        // A recognisable value at the very start of the object. Code that took the pointer for a
        // record would return or overwrite this memory.
        DWORD_PTR looksLikeData = 0x1234;
    } foreign;
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.pszText = const_cast<LPWSTR>(L"foreign");
    item.lParam = reinterpret_cast<LPARAM>(&foreign);
    // Inserted by a raw message, so the row has no record of the control's behind it.
    ASSERT_EQ(ListView_InsertItem(m_list.GetSafeHwnd(), &item), 0);
    AddRow(L"own.wma");

    EXPECT_EQ(m_list.GetItemData(0), 0u);
    EXPECT_FALSE(m_list.SetItemData(0, 99));
    // The refused write must not have gone through the pointer.
    EXPECT_EQ(foreign.looksLikeData, 0x1234u);
    m_list.SetCellBackColor(-1, -1, RGB(1, 2, 3), FALSE);  // skips the foreign row
    // A row without a record answers with the colour value -1, not with the system's window colour
    // that an uncoloured cell of an ordinary row gives.
    EXPECT_EQ(m_list.GetCellBackColor(0, 0), static_cast<COLORREF>(-1));
    EXPECT_EQ(m_list.GetCellBackColor(1, 0), RGB(1, 2, 3));
    m_list.RefreshRowColors(TRUE);
    ClickHeader(0);  // the sort reads the foreign row as a row without data
    // The sort may have changed which of the two rows is last. Deleting one here and the other
    // below covers both kinds in either order.
    EXPECT_TRUE(m_list.DeleteItem(m_list.GetItemCount() - 1, FALSE));
    EXPECT_EQ(m_list.DeleteItemsWithStates(ITEMSTATE_ANY), 1);
    // Only the ordinary row had a record, and it is gone whichever deletion took it.
    EXPECT_EQ(m_list.RecordCount(), 0u);
}

// A row read in one go gives what the separate getters give: the first two
// texts (also past the first read's buffer), the owner's data and the
// selection; a row without a record gives no data, a missing row nothing.
TEST_F(ReportRows, ARowSummaryMatchesItsCellsDataAndSelection)
{
    // Long enough to need a second, larger read, so both texts of row 1 test the growing of the
    // buffer.
    const CString strLong(L'n', 700);
    AddRow(L"a.wma");
    AddRow(strLong + L".wma");
    ASSERT_TRUE(m_list.SetItemText(1, 1, strLong + L"\\"));
    LVITEMW foreign = {};
    foreign.mask = LVIF_TEXT | LVIF_PARAM;
    foreign.iItem = 2;
    foreign.pszText = const_cast<LPWSTR>(L"foreign");
    // The item's own address is a valid pointer that is not a record, a harder case than a null
    // parameter.
    foreign.lParam = reinterpret_cast<LPARAM>(&foreign);
    ASSERT_EQ(ListView_InsertItem(m_list.GetSafeHwnd(), &foreign), 2);
    ASSERT_TRUE(m_list.SetItemStateFlags(1, ITEMSTATE_SELECTED));

    // Row 0 is short and unselected, row 1 long and selected, and row 2 has no record. The summary
    // must agree with the separate getters for all three.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        CReportCtrl::RowSummary summary;
        ASSERT_TRUE(m_list.ReadRowSummary(row, summary));
        EXPECT_EQ(summary.strText0, Text(row, 0));
        EXPECT_EQ(summary.strText1, Text(row, 1));
        EXPECT_EQ(summary.dwData, m_list.GetItemData(row));
        EXPECT_EQ(summary.bSelected, row == 1);
    }
    CReportCtrl::RowSummary summary;
    ASSERT_TRUE(m_list.ReadRowSummary(1, summary));
    EXPECT_EQ(summary.strText0, strLong + L".wma");
    // Ties the value to the object that was stored for the row, so the getter and the summary
    // cannot both be wrong in the same way.
    EXPECT_EQ(summary.dwData, reinterpret_cast<DWORD_PTR>(m_infos[1].get()));
    ASSERT_TRUE(m_list.ReadRowSummary(2, summary));
    EXPECT_EQ(summary.dwData, 0u) << "a foreign parameter is no record";
    // Three rows exist, so 3 is the first index past the end.
    EXPECT_FALSE(m_list.ReadRowSummary(3, summary));
    EXPECT_FALSE(m_list.ReadRowSummary(-1, summary));
}

TEST_F(ReportRows, RecordsAreFreedWithTheirRowsAndAtDestruction)
{
    for (int i = 0; i < 7; ++i) AddRow(L"x.wma");
    EXPECT_EQ(m_list.RecordCount(), 7u);
    EXPECT_TRUE(m_list.DeleteItem(3, FALSE));
    EXPECT_EQ(m_list.RecordCount(), 6u);
    EXPECT_FALSE(m_list.DeleteItem(40, FALSE));
    // Rows deleted around the control keep their records until the control goes.
    ListView_DeleteItem(m_list.GetSafeHwnd(), 0);
    EXPECT_EQ(m_list.RecordCount(), 6u);
    m_dlg.DestroyWindow();
    // Seven records less the one freed by DeleteItem leave 6, but the raw deletion leaves just 5
    // rows in the list. Destroying the window frees those 5 and leaves the record whose row had
    // already gone.
    EXPECT_EQ(m_list.RecordCount(), 1u) << "destroying freed every listed row's record";
}

TEST_F(ReportRows, TheStyleIsForcedToAReport)
{
    EXPECT_EQ(m_list.GetStyle() & LVS_TYPEMASK, DWORD(LVS_REPORT));
    EXPECT_EQ(m_list.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES));
    m_list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_INFOTIP);
    // The caller's styles are added to the two the control insists on, although the call did not
    // name those.
    EXPECT_EQ(m_list.GetExtendedStyle(),
              DWORD(LVS_EX_HEADERDRAGDROP | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES));

    CReportCtrl created;
    // Asks for an icon list with label editing and no scrolling. The control replaces the view
    // type and drops the other two styles.
    ASSERT_TRUE(created.Create(&m_dlg, 2000, NULL, LVS_ICON | LVS_EDITLABELS | LVS_NOSCROLL));
    const DWORD style = created.GetStyle();
    EXPECT_EQ(style & LVS_TYPEMASK, DWORD(LVS_REPORT));
    EXPECT_FALSE(style & (LVS_EDITLABELS | LVS_NOSCROLL));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE));  // the list manages its scroll bars
    EXPECT_TRUE(created.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    CRect rc, client;
    created.GetWindowRect(&rc);
    m_dlg.GetClientRect(&client);
    EXPECT_EQ(rc.Width(), client.Width()) << "the parent's whole client area";
    // Destroyed while both the parent dialog and the local object still exist.
    created.DestroyWindow();
}

// The formatting itself is CellTextTest's; here the number reaches its cell.
TEST_F(ReportRows, ANumberIsWrittenFormattedIntoItsCell)
{
    AddRow(L"n.wma");
    AddRow(L"m.wma");
    EXPECT_TRUE(m_list.SetItemDouble(1, 5, 1.23456, 2));
    // The expected text comes from the same formatter, so the test depends on which cell is
    // written and not on how the number looks.
    EXPECT_EQ(Text(1, 5), FormatCellDouble(1.23456, 2).c_str());
    EXPECT_EQ(Text(0, 5), L"") << "only the cell named";
    EXPECT_EQ(Text(1, 4), L"");
    EXPECT_FALSE(m_list.SetItemDouble(2, 5, 1.0, -1)) << "no such row";
}

// In the setters -1 stands for all rows or all columns, and a later call wins over an earlier one
// where they overlap. Cell (5, 2) is first coloured with its column and then again with its row,
// so it ends as RGB(20, 0, 0).
TEST_F(ReportRows, CellColoursByRowColumnOrAll)
{
    for (int i = 0; i < 6; ++i) AddRow(L"c.wma");
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), text = ::GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(m_list.GetCellBackColor(0, 0), window);
    EXPECT_EQ(m_list.GetCellTextColor(0, 7), text);

    m_list.SetCellBackColor(-1, 2, RGB(10, 0, 0), FALSE);
    m_list.SetCellBackColor(5, -1, RGB(20, 0, 0), FALSE);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(m_list.GetCellBackColor(r, 2), RGB(10, 0, 0));
        EXPECT_EQ(m_list.GetCellBackColor(r, 3), window);
    }
    for (int c = 0; c < 8; ++c) EXPECT_EQ(m_list.GetCellBackColor(5, c), RGB(20, 0, 0));

    m_list.SetCellTextColor(1, 4, RGB(255, 0, 0), TRUE);
    EXPECT_EQ(m_list.GetCellTextColor(1, 4), RGB(255, 0, 0));
    // The neighbouring cell keeps the default, so naming both a row and a column reaches one cell.
    EXPECT_EQ(m_list.GetCellTextColor(1, 3), text);

    m_list.SetCellBackColor(-1, -1, RGB(30, 0, 0), FALSE);
    // Setting the colour -1 clears the cell's own colour, and it goes back to the system's window
    // colour, not to the one just given to all cells.
    m_list.SetCellBackColor(2, 2, static_cast<COLORREF>(-1), FALSE);
    EXPECT_EQ(m_list.GetCellBackColor(0, 0), RGB(30, 0, 0));
    EXPECT_EQ(m_list.GetCellBackColor(2, 2), window);
}

TEST_F(ReportRows, DeletingRowsByState)
{
    for (int i = 0; i < 7; ++i) AddRow(std::to_wstring(i).c_str());
    // Empty flags match no row, so a mask left at 0 by mistake cannot empty the list.
    EXPECT_EQ(m_list.DeleteItemsWithStates(0), 0);
    EXPECT_EQ(m_list.GetItemCount(), 7);
    for (int r : {1, 2, 5}) m_list.ApplyItemStateFlags(r, ITEMSTATE_SELECTED);
    // Rows 1 and 2 are neighbours on purpose. After row 1 goes, the old row 2 sits at index 1, and
    // a forward loop that simply stepped on would miss it. What remains is 0, 3, 4 and 6.
    EXPECT_EQ(m_list.DeleteItemsWithStates(ITEMSTATE_SELECTED), 3);
    ASSERT_EQ(m_list.GetItemCount(), 4);
    EXPECT_EQ(Text(0, 0) + Text(1, 0) + Text(2, 0) + Text(3, 0), L"0346");
    EXPECT_EQ(m_list.RecordCount(), 4u);
    EXPECT_EQ(m_list.DeleteItemsWithStates(ITEMSTATE_ANY), 4);
    EXPECT_EQ(m_list.RecordCount(), 0u);
}

TEST_F(ReportRows, DeletingARowCanSelectTheNext)
{
    for (int i = 0; i < 4; ++i) AddRow(std::to_wstring(i).c_str());
    EXPECT_TRUE(m_list.DeleteItem(1, TRUE));
    // The row after the deleted one moves up into index 1, so the selected row has the old index
    // but the text "2".
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED, -1), 1);
    EXPECT_EQ(Text(1, 0), L"2");
    // Clears the selection left by the first deletion, which would otherwise be counted below.
    m_list.ApplyStatesToItems(ITEMSTATE_ANY, ITEMSTATE_UNSELECTED);
    // Three rows are left, so index 2 is the last and there is no next row to select.
    EXPECT_TRUE(m_list.DeleteItem(2, TRUE));  // the last row
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 0);
}

// Each state has a flag for set and a flag for not set, and a row matches when it has all the
// flags asked for. A new row therefore reports the three negative flags, and a query with no flags
// matches nothing.
TEST_F(ReportRows, StateFlagsSelectAndMatchRows)
{
    for (int i = 0; i < 5; ++i) AddRow(L"s.wma");
    EXPECT_EQ(m_list.GetItemStateFlags(0), DWORD(ITEMSTATE_UNSELECTED | ITEMSTATE_UNCHECKED | ITEMSTATE_UNFOCUSED));
    m_list.ApplyItemStateFlags(1, ITEMSTATE_SELECTED);
    m_list.ApplyItemStateFlags(3, ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED);
    // Rows 1 and 3 are selected but only row 3 is focused as well, so the combined query finds
    // one.
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED), 1);
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 2);
    EXPECT_EQ(m_list.CountItemsWithStates(0), 0);
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_ANY), 5);
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED, -1), 1);
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED, -5), 1);
    // The search starts after the given index, so passing the last hit finds the next one.
    // Starting values below -1 act like -1.
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED, 1), 3);
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED, 3), -1);

    // When both flags of a pair are given, the negative one wins, and the row ends up unselected.
    EXPECT_TRUE(m_list.ApplyItemStateFlags(1, ITEMSTATE_SELECTED | ITEMSTATE_UNSELECTED));
    EXPECT_EQ(m_list.GetItemStateFlags(1) & ITEMSTATE_UNSELECTED, DWORD(ITEMSTATE_UNSELECTED));
    EXPECT_FALSE(m_list.ApplyItemStateFlags(1, 0));
    EXPECT_FALSE(m_list.ApplyItemStateFlags(-1, ITEMSTATE_SELECTED)) << "row -1 is no row, not every row";
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 1);
    // The first argument chooses the rows, the second is what they get, and the result is the
    // number of rows matched. The row already selected is counted too.
    EXPECT_EQ(m_list.ApplyStatesToItems(ITEMSTATE_ANY, ITEMSTATE_SELECTED), 5);
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 5);
    EXPECT_EQ(m_list.ApplyStatesToItems(0, ITEMSTATE_SELECTED), 0);
}

TEST_F(ReportRows, CheckClicksByMode)
{
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    for (int i = 0; i < 4; ++i) AddRow(L"k.wma");
    for (int r = 0; r < 4; ++r) m_list.ApplyItemStateFlags(r, ITEMSTATE_UNCHECKED);
    // The checked row 0 and the selected row 2 are there to be disturbed: the later steps check
    // whether a click on another row leaves them alone or changes them.
    m_list.ApplyItemStateFlags(0, ITEMSTATE_CHECKED);
    m_list.ApplyItemStateFlags(2, ITEMSTATE_SELECTED);

    // No toggle, or mode none: nothing.
    EXPECT_FALSE(m_list.ProcessCheckClick(1, FALSE, FALSE, WM_LBUTTONDOWN));
    m_list.SetCheckMode(CHECKMODE_NONE);
    EXPECT_FALSE(m_list.ProcessCheckClick(1, FALSE, TRUE, WM_LBUTTONDOWN));

    // Read-only: the box goes back, nothing else.
    m_list.SetCheckMode(CHECKMODE_READONLY);
    m_list.ApplyItemStateFlags(1, ITEMSTATE_CHECKED);  // as the click left it
    // Read-only mode still reports the click as handled, since it had to put the box back.
    EXPECT_TRUE(m_list.ProcessCheckClick(1, FALSE, TRUE, WM_LBUTTONDOWN));
    EXPECT_TRUE(m_list.GetItemStateFlags(1) & ITEMSTATE_UNCHECKED);
    EXPECT_TRUE(m_dlg.m_checks.empty());
    // The selection stays on row 2 and the parent hears nothing.
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED, -1), 2);

    // Multiple: the row alone selected and focused, and the parent told.
    m_list.SetCheckMode(CHECKMODE_MULTIPLE);
    m_list.ApplyItemStateFlags(3, ITEMSTATE_CHECKED);
    EXPECT_TRUE(m_list.ProcessCheckClick(3, FALSE, TRUE, WM_RBUTTONDOWN));
    // Row 0 from the start and row 3 from this click, so multiple mode leaves other check marks
    // alone. The selection, in contrast, moves from row 2 to row 3.
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_CHECKED), 2);
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 1);
    EXPECT_TRUE(m_list.GetItemStateFlags(3) & ITEMSTATE_FOCUSED);
    ASSERT_EQ(m_dlg.m_checks.size(), 1u);
    // The parent gets the row and the mouse message that caused the toggle, so it can tell a right
    // click from a left one.
    EXPECT_EQ(m_dlg.m_checks[0], std::make_pair(WPARAM(3), LPARAM(WM_RBUTTONDOWN)));

    // Single: checking one row unchecks the others.
    m_list.SetCheckMode(CHECKMODE_SINGLE);
    m_list.ApplyItemStateFlags(1, ITEMSTATE_CHECKED);
    EXPECT_TRUE(m_list.ProcessCheckClick(1, FALSE, TRUE, WM_LBUTTONDOWN));
    // Rows 0 and 3 were still checked from before, and both lose their mark to row 1.
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_CHECKED), 1);
    EXPECT_TRUE(m_list.GetItemStateFlags(1) & ITEMSTATE_CHECKED);
    // One notification each from the multiple and the single mode.
    EXPECT_EQ(m_dlg.m_checks.size(), 2u);
}

// Sends a real click to the window, where the test above calls ProcessCheckClick directly. It
// covers the steps in between: finding the row under the mouse, noticing that the box changed and
// passing both on.
TEST_F(ReportRows, AClickOnACheckBoxTogglesItAndTellsTheParent)
{
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    AddRow(L"first.wma");
    AddRow(L"second.wma");
    m_list.ApplyStatesToItems(ITEMSTATE_ANY, ITEMSTATE_UNCHECKED);
    RECT row;
    ASSERT_TRUE(ListView_GetItemRect(m_list.GetSafeHwnd(), 1, &row, LVIR_BOUNDS));
    // The state image sits at the very left of the row: the list itself must
    // place the point on row 1's check box.
    LVHITTESTINFO hit = {};
    hit.pt = {row.left + 8, (row.top + row.bottom) / 2};
    // The list's own hit test confirms the point first, so a different layout fails here with its
    // flags and not later as a missing toggle.
    ASSERT_EQ(ListView_HitTest(m_list.GetSafeHwnd(), &hit), 1);
    ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON) << "hit flags " << hit.flags;
    const LPARAM at = MAKELPARAM(hit.pt.x, hit.pt.y);
    ::PostMessageW(m_list.GetSafeHwnd(), WM_LBUTTONUP, 0, at);
    ::SendMessageW(m_list.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpWaiting();
    EXPECT_TRUE(m_list.GetItemStateFlags(1) & ITEMSTATE_CHECKED);
    // Exactly one notification, so neither the queued button release nor the list's own toggle
    // leads to a second.
    ASSERT_EQ(m_dlg.m_checks.size(), 1u);
    EXPECT_EQ(m_dlg.m_checks[0].first, WPARAM(1));
    EXPECT_EQ(m_dlg.m_checks[0].second, LPARAM(WM_LBUTTONDOWN));
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED, -1), 1);
}

}  // namespace
