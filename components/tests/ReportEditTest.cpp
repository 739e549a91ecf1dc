// In-place editing in the report list: the edit box, the keys that end or
// move an edit, exactly one notification per changed commit, what other code
// may do while the user edits, and the mouse and scroll handling.
#include <gtest/gtest.h>

#include <thread>

#include "ListHost.h"

namespace {

// Edits cells of three rows, two names with an extension and one without, and follows what happens
// to the text. An edit begins with BeginCellEdit or a click and ends in a commit or a cancel,
// brought about by a key, a click, a scroll, a sort or a deletion. A commit that changes the text
// writes the cell first and then notifies the dialog, which records each notification in m_edited.
// The tests therefore compare three things: the box, the cell and the number of notifications.
class ReportEdit : public ListHostTest {
protected:
    void SetUp() override
    {
        // The base class sets up the dialog and the list, so it has to run before rows are added.
        ListHostTest::SetUp();
        AddRow(L"Song.Title.wma");
        AddRow(L"Second.wma");
        AddRow(L"NoDot");
        m_list.SetItemText(0, 2, L"WMA");
        m_list.EnableCellEditing(TRUE);
    }
    HWND Edit() { return m_list.GetEditBox()->GetSafeHwnd(); }
    // The box's own visibility, whether or not the host is shown.
    bool BoxShown() { return (::GetWindowLongW(Edit(), GWL_STYLE) & WS_VISIBLE) != 0; }
    // Text beyond 255 characters would be cut off here, since the buffer also holds the
    // terminating null.
    CString EditText()
    {
        wchar_t buf[256] = L"";
        ::GetWindowTextW(Edit(), buf, 256);
        return buf;
    }
    // Replaces the whole text at once and sends no key presses, so the keys under test come from
    // Key alone.
    void Type(const wchar_t* text) { ::SetWindowTextW(Edit(), text); }
    BOOL Key(UINT vk) { return PressKey(Edit(), m_dlg.GetSafeHwnd(), vk); }
    std::pair<int, int> Selection()
    {
        // The positions are fetched through pointers because the message's return value packs them
        // into 16 bits each.
        DWORD a = 0, b = 0;
        ::SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {static_cast<int>(a), static_cast<int>(b)};
    }
    // A click as the mouse gives it, the release already queued so that the
    // list's own drag detection ends at once.
    void Click(UINT down, UINT up, int row, int col)
    {
        CRect rc;
        ListView_GetSubItemRect(m_list.GetSafeHwnd(), row, col, LVIR_LABEL, &rc);
        // Six pixels in from the label's left edge and halfway down the row, so the point lies
        // inside the cell.
        const LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
        ::PostMessageW(m_list.GetSafeHwnd(), up, 0, at);
        ::SendMessageW(m_list.GetSafeHwnd(), down, down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, at);
        // Handles what the click left in the queue before the test looks at the result.
        PumpWaiting();
    }
};

TEST_F(ReportEdit, TheNameIsSelectedWithoutItsExtension)
{
    // IsWindowVisible also asks whether the parents are visible, so the dialog has to be shown,
    // here without taking the activation.
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    EXPECT_TRUE(m_list.IsEditing());
    EXPECT_TRUE(::IsWindowVisible(Edit())) << "the box shows over the shown list";
    EXPECT_EQ(EditText(), L"Song.Title.wma");
    // The last dot ends the selection: "Song" is 4 characters, the first dot makes 5 and "Title"
    // 10, so the selection runs from 0 to 10 and leaves ".wma" out.
    EXPECT_EQ(Selection(), std::make_pair(0, 10));
    EXPECT_EQ(m_list.m_strEditOriginal, L"Song.Title.wma");
    EXPECT_EQ(m_list.GetItemStateFlags(0) & (ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED),
              DWORD(ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED));
    ASSERT_TRUE(m_list.BeginCellEdit(2, 0));
    // Without a dot the whole name is selected, here all 5 characters.
    EXPECT_EQ(Selection(), std::make_pair(0, 5));
    // Moving the edit to another row also moves the selection, so the row edited before is no
    // longer selected.
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 1);
    // Rows run from 0 to 2 and columns from 0 to 7, so both calls are one past the end.
    EXPECT_FALSE(m_list.BeginCellEdit(3, 0));
    EXPECT_FALSE(m_list.BeginCellEdit(0, 8));
}

TEST_F(ReportEdit, TheBoxTakesTheColumnsAlignmentAndStepsPastAnImage)
{
    ASSERT_TRUE(m_list.BeginCellEdit(0, 2));  // Type: right-aligned
    EXPECT_EQ(::GetWindowLongW(Edit(), GWL_STYLE) & (ES_RIGHT | ES_CENTER), ES_RIGHT);
    ASSERT_TRUE(m_list.BeginCellEdit(0, 1));
    // ES_LEFT is 0, so left alignment shows only as the absence of the other two bits. The same
    // box has to drop ES_RIGHT from the edit before.
    EXPECT_EQ(::GetWindowLongW(Edit(), GWL_STYLE) & (ES_RIGHT | ES_CENTER), ES_LEFT);

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    m_list.SetImageList(&images);
    m_list.SetItemImage(1, 1, 0);
    m_list.SetItemImage(1, 4, -1);
    CRect label;
    ListView_GetSubItemRect(m_list.GetSafeHwnd(), 1, 1, LVIR_LABEL, &label);
    ASSERT_TRUE(m_list.BeginCellEdit(1, 1));
    CRect box;
    ::GetWindowRect(Edit(), &box);
    m_list.ScreenToClient(&box);
    // The image is 16 pixels wide, and the box starts that far right of the label so that it does
    // not cover the image.
    EXPECT_EQ(box.left, label.left + 16);
    m_list.EndCellEdit(FALSE);
    // Detached while the local image list still exists.
    m_list.SetImageList(nullptr);
}

// Three edits of the same cell: Esc drops the typed text, Enter on an untouched text ends the edit
// without a notification, and Enter on a changed text writes the cell and notifies once.
TEST_F(ReportEdit, EscCancelsAndEnterCommitsOnlyAChange)
{
    ASSERT_TRUE(m_list.BeginCellEdit(1, 0));
    EXPECT_TRUE(BoxShown());
    Type(L"Changed.wma");
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_FALSE(m_list.IsEditing());
    // The dialog is hidden in this test, so the box's own style bit is read and not
    // IsWindowVisible.
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(Text(1, 0), L"Second.wma");

    ASSERT_TRUE(m_list.BeginCellEdit(1, 0));
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_TRUE(m_dlg.m_edited.empty()) << "an unchanged text sends nothing";

    ASSERT_TRUE(m_list.BeginCellEdit(1, 0));
    Type(L"Renamed.wma");
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(Text(1, 0), L"Renamed.wma");
    ASSERT_EQ(m_dlg.m_edited.size(), 1u);
    EXPECT_EQ(m_dlg.m_edited[0].cell.nRow, 1);
    EXPECT_EQ(m_dlg.m_edited[0].cell.nColumn, 0);
    EXPECT_EQ(m_dlg.m_edited[0].text, L"Renamed.wma");
    // The notification is sent while the edit still counts as running, so the receiver can ask the
    // list about it.
    EXPECT_TRUE(m_dlg.m_edited[0].editingDuringCall);
    EXPECT_EQ(m_dlg.m_edited[0].list, reinterpret_cast<LPARAM>(m_list.GetSafeHwnd()));
    // The old text outlives the edit, and an owner can still use it after the commit.
    EXPECT_EQ(m_list.m_strEditOriginal, L"Second.wma");
    EXPECT_FALSE(BoxShown());
}

TEST_F(ReportEdit, TheOwnerMayPutTheOldTextBackDuringTheNotification)
{
    m_dlg.m_onEdited = [&](const ReportCell& cell) {
        // The new text is already in the cell when the notification arrives, so the owner's text
        // replaces it and stays. Writing the cell from inside the notification must not lead to a
        // second one.
        m_list.SetItemText(cell.nRow, cell.nColumn, m_list.m_strEditOriginal);  // the rename failed
    };
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    Type(L"Taken.wma");
    EXPECT_TRUE(m_list.EndCellEdit(TRUE));
    EXPECT_EQ(m_dlg.m_edited.size(), 1u);
    EXPECT_EQ(Text(0, 0), L"Song.Title.wma");
    EXPECT_FALSE(m_list.IsEditing());
}

// With three rows, Down from row 2 goes to row 0 and Up from row 0 goes back to row 2.
TEST_F(ReportEdit, UpAndDownWrapAroundTheRows)
{
    ASSERT_TRUE(m_list.BeginCellEdit(2, 0));
    EXPECT_TRUE(Key(VK_DOWN));
    EXPECT_EQ(m_list.GetEditCell().nRow, 0);
    EXPECT_EQ(m_list.GetEditCell().nColumn, 0);
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_EQ(m_list.GetEditCell().nRow, 2);
    Type(L"Moved");
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_EQ(Text(2, 0), L"Moved") << "moving commits";
    EXPECT_EQ(m_list.GetEditCell().nRow, 1);
}

TEST_F(ReportEdit, TabWalksTheEditableColumnsInTheOrderAdded)
{
    EXPECT_TRUE(m_list.AddEditableColumn(0));
    EXPECT_TRUE(m_list.AddEditableColumn(2));
    // A column that is already listed and a column past the last one are both refused.
    EXPECT_FALSE(m_list.AddEditableColumn(2));
    EXPECT_FALSE(m_list.AddEditableColumn(8));
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(m_list.GetEditCell().nColumn, 2);
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(m_list.GetEditCell().nColumn, 0);
    {
        ScopedKeys shift({VK_SHIFT});
        EXPECT_TRUE(Key(VK_TAB));
        // Backwards from the first listed column the walk wraps to the last listed one, column 2.
        EXPECT_EQ(m_list.GetEditCell().nColumn, 2);
        EXPECT_TRUE(Key(VK_TAB));
        EXPECT_EQ(m_list.GetEditCell().nColumn, 0);
    }
    EXPECT_EQ(m_list.GetEditCell().nRow, 0);
}

TEST_F(ReportEdit, TabWithoutEditableColumnsOnlyCommits)
{
    // No column was added as editable, yet the direct call starts an edit. The list of editable
    // columns steers Tab and mouse clicks, not BeginCellEdit.
    ASSERT_TRUE(m_list.BeginCellEdit(1, 1));
    Type(L"D:\\Other\\");
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(Text(1, 1), L"D:\\Other\\");
}

TEST_F(ReportEdit, SpaceIsSwallowedOnlyWithoutAnEdit)
{
    EXPECT_TRUE(PressKey(m_list.GetSafeHwnd(), m_dlg.GetSafeHwnd(), VK_SPACE));
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    EXPECT_FALSE(PressKey(Edit(), m_list.GetSafeHwnd(), VK_SPACE)) << "the edit box gets it";
}

TEST_F(ReportEdit, OtherCodeSettingTextsLeavesTheEditRunning)
{
    ASSERT_TRUE(m_list.BeginCellEdit(1, 0));
    Type(L"Half typ");
    m_list.SetItemText(0, 3, L"1.00");
    m_list.SetItemDouble(2, 5, 61.5, -1);
    // A text set from another thread is sent as a message to the thread that owns the window. This
    // thread must pump messages until the write arrives, because joining first would leave both
    // waiting for each other.
    std::thread loader([&] { m_list.SetItemText(0, 4, L"2026-12-17"); });
    EXPECT_TRUE(PumpUntil([&] { return Text(0, 4) == L"2026-12-17"; }, 20000)) << "the loader's write";
    loader.join();
    EXPECT_EQ(Text(0, 3), L"1.00");
    EXPECT_EQ(Text(2, 5), L"61.5");
    EXPECT_TRUE(m_list.IsEditing());
    EXPECT_TRUE(m_dlg.m_edited.empty());
    // The half-typed text stays in the box and does not reach the cell before a commit.
    EXPECT_EQ(Text(1, 0), L"Second.wma");

    // A row appended below keeps the edit; one inserted above moves it along.
    AddRow(L"Appended.wma");
    EXPECT_EQ(m_list.GetEditCell().nRow, 1);
    m_list.InsertItem(LVIF_TEXT, 0, L"Inserted.wma", 0, 0, 0, 0);
    EXPECT_TRUE(m_list.IsEditing());
    // The insertion at index 0 pushes the edited row from 1 to 2. The edit must follow it, or
    // Enter would write the text into the wrong row.
    EXPECT_EQ(m_list.GetEditCell().nRow, 2);
    Type(L"Half typed.wma");
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(Text(2, 0), L"Half typed.wma");
    // One notification in all, so neither the other writes nor the two new rows committed the edit
    // on the way.
    EXPECT_EQ(m_dlg.m_edited.size(), 1u);
}

TEST_F(ReportEdit, ASortCommitsTheEditToItsOwnRowFirst)
{
    m_list.SetSortKeys(nullptr, 0);
    ASSERT_TRUE(m_list.BeginCellEdit(2, 0));  // NoDot
    Type(L"AAA.wma");
    // The edit is tied to a row index, and sorting changes which row has that index. Committing
    // first puts the text into the row the user was editing and lets the sort use the new name.
    m_list.SortByKeys(0, m_list.GetItemCount() - 1, TRUE);
    EXPECT_FALSE(m_list.IsEditing());
    ASSERT_EQ(m_dlg.m_edited.size(), 1u);
    // The notification gives the row's place before the sort, row 2.
    EXPECT_EQ(m_dlg.m_edited[0].cell.nRow, 2);
    EXPECT_EQ(Text(0, 0), L"AAA.wma") << "the new name sorted into place";
}

TEST_F(ReportEdit, ClicksSelectFirstAndEditSecond)
{
    m_list.AddEditableColumn(0);
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 0);
    EXPECT_FALSE(m_list.IsEditing()) << "the first click only selects";
    EXPECT_EQ(m_list.FindNextItemWithStates(ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED, -1), 1);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 0);
    ASSERT_TRUE(m_list.IsEditing()) << "a click on the selected, focused row's name edits it";
    Type(L"Clicked.wma");
    // The row is still selected and focused, so this click would start an edit if none were
    // running. It must end the current one without opening the next.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 0);
    EXPECT_FALSE(m_list.IsEditing()) << "a click while editing only commits";
    EXPECT_EQ(Text(1, 0), L"Clicked.wma");
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 2);
    EXPECT_FALSE(m_list.IsEditing()) << "column 2 is not editable";
    m_list.EnableCellEditing(FALSE);
    // The same click that started an edit above does nothing once editing is switched off.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 1, 0);
    EXPECT_FALSE(m_list.IsEditing());
}

TEST_F(ReportEdit, ARightClickCommitsAndScrollingCancels)
{
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    Type(L"Right.wma");
    // The click lands on another row, and the text is still written to row 0, where the edit
    // began.
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, 2, 1);
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(Text(0, 0), L"Right.wma");
    EXPECT_EQ(m_dlg.m_edited.size(), 1u);

    ASSERT_TRUE(m_list.BeginCellEdit(1, 0));
    Type(L"Scrolled.wma");
    ::SendMessageW(m_list.GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    // Scrolling would move the cell away from under the box, so the edit ends and the typed text
    // is dropped.
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(Text(1, 0), L"Second.wma");
    ASSERT_TRUE(m_list.BeginCellEdit(1, 0));
    ::SendMessageW(m_list.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_FALSE(m_list.IsEditing());
    // The count is still 1 from the right click, so neither cancelled edit sent a notification.
    EXPECT_EQ(m_dlg.m_edited.size(), 1u);
}

TEST_F(ReportEdit, DeletingRowsEndsTheEdit)
{
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    Type(L"Kept.wma");
    // Deleting a different row keeps the typed text. Deleting the edited row leaves no cell to
    // write to, so that edit is dropped without a notification.
    m_list.DeleteItem(2, FALSE);  // another row: commit
    EXPECT_EQ(Text(0, 0), L"Kept.wma");
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    Type(L"Lost.wma");
    m_list.DeleteItem(0, FALSE);  // the edited row: cancel
    EXPECT_EQ(m_dlg.m_edited.size(), 1u);
    EXPECT_FALSE(m_list.IsEditing());
}

TEST_F(ReportEdit, ColumnsScrollIntoView)
{
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // Eight columns of 200 make 1600 pixels, meant to be wider than the view so that there is
    // something to scroll.
    for (int c = 0; c < 8; ++c) ListView_SetColumnWidth(m_list.GetSafeHwnd(), c, 200);
    EXPECT_TRUE(m_list.EnsureColumnVisible(7, FALSE));
    RECT item, client;
    Header_GetItemRect(ListView_GetHeader(m_list.GetSafeHwnd()), 7, &item);
    m_list.GetClientRect(&client);
    const int s = m_list.GetScrollPos(SB_HORZ);
    // The header gives the column's rectangle without the scroll offset, so the offset is taken
    // off. With a view 600 wide, a right edge at 1600 needs a scroll position of 1000.
    EXPECT_EQ(item.right - s, client.right) << "the column's right edge at the view's";
    EXPECT_TRUE(m_list.EnsureColumnVisible(0, FALSE));
    EXPECT_EQ(m_list.GetScrollPos(SB_HORZ), 0);
}

}  // namespace
