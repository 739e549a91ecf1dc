// Multi-key sorting of the report list by header clicks: the key list, the
// order of the rows, what moves with them, the colours after a sort, and the
// refusals and clean-up that keep a sort from disturbing a load.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "ListHost.h"

namespace {

class ReportSort : public ListHostTest {
protected:
    void SetUp() override
    {
        ListHostTest::SetUp();
        m_list.SetSortKeys(nullptr, 0);  // as the main window starts without a stored entry
    }
    std::wstring Names()
    {
        std::wstring s;
        for (int r = 0; r < m_list.GetItemCount(); ++r) s += std::wstring(Text(r, 0)) + L" ";
        return s;
    }
    std::string Keys()
    {
        std::string s;
        for (INT_PTR i = 0; i < m_list.m_arrSortKeys.GetSize(); ++i)
            s += "{" + std::to_string(m_list.m_arrSortKeys[i].nColumn) + "," +
                 std::to_string(m_list.m_arrSortKeys[i].bAscending) + "}";
        return s;
    }
};

TEST_F(ReportSort, HeaderClicksSortByTypeThenName)
{
    AddRow(L"b.wma", L"WMA");
    AddRow(L"a.wma", L"MP3");
    AddRow(L"c.wma", L"WMA");
    AddRow(L"a2.wma", L"WMA");
    m_list.SetSortKeys(nullptr, 0);
    EXPECT_EQ(Keys(), "{0,1}");

    ClickHeader(2);
    EXPECT_EQ(Keys(), "{2,1}{0,1}");
    EXPECT_EQ(Names(), L"a.wma a2.wma b.wma c.wma ");
    ClickHeader(2);
    EXPECT_EQ(Keys(), "{2,0}{0,1}");
    EXPECT_EQ(Names(), L"c.wma b.wma a2.wma a.wma ") << "equal types by name, descending too";
    ClickHeader(0);
    EXPECT_EQ(Keys(), "{0,1}{2,0}");
    EXPECT_EQ(Names(), L"a.wma a2.wma b.wma c.wma ");

    PumpWaiting();
    ASSERT_EQ(m_dlg.m_sorted.size(), 3u);
    EXPECT_EQ(m_dlg.m_sorted[1], std::make_pair(WPARAM(2), LPARAM(0)));
    EXPECT_EQ(m_dlg.m_sorted[2], std::make_pair(WPARAM(0), LPARAM(1)));
}

TEST_F(ReportSort, NumbersSortByTheRecordAndTextsByBytes)
{
    AddRow(L"apple.wma", L"WMA", 10.5, 8000, 1);
    AddRow(L"Zebra.wma", L"WMA", 9.75, 44100, 2);
    AddRow(L"mid.wma", L"WMA", 100.0, 22050, 2);
    m_list.SortByKeys(0, 2, TRUE);
    EXPECT_EQ(Names(), L"Zebra.wma apple.wma mid.wma ") << "'Z' is below 'a' in bytes";
    ClickHeader(3);
    EXPECT_EQ(Names(), L"Zebra.wma apple.wma mid.wma ") << "9.75 MB before 10.5 MB before 100 MB";
    ClickHeader(6);
    EXPECT_EQ(Names(), L"apple.wma mid.wma Zebra.wma ") << "by frequency, not by the cell texts";
    ClickHeader(7);
    EXPECT_EQ(Names(), L"apple.wma mid.wma Zebra.wma ") << "one channel first, ties by frequency";
}

TEST_F(ReportSort, StatesDataImagesAndColoursMoveWithTheirRows)
{
    AddRow(L"c.wma");
    AddRow(L"a.wma", L"Unknown", 1.0, 0, 0, 1);
    AddRow(L"b.wma");
    const DWORD_PTR dataOfB = m_list.GetItemData(2);
    m_list.ApplyItemStateFlags(2, ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED);
    m_list.SetCellTextColor(1, 2, RGB(255, 0, 0), FALSE);
    m_list.SetItemImage(2, 0, 3);
    m_list.SetSortKeys(nullptr, 0);
    ClickHeader(0);  // the primary key again: descending
    ClickHeader(0);
    ASSERT_EQ(Names(), L"a.wma b.wma c.wma ");

    EXPECT_EQ(m_list.GetItemData(1), dataOfB);
    EXPECT_EQ(m_list.GetItemStateFlags(1) & (ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED),
              DWORD(ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED));
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_SELECTED), 1);
    EXPECT_EQ(m_list.GetItemImage(1, 0), 3);
    EXPECT_EQ(m_list.GetCellTextColor(0, 2), RGB(255, 0, 0)) << "the owner's colour moved and stayed";

    // Alternating shades, the primary column tinted, the unreadable row pink.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(m_list.GetCellBackColor(0, c), RGB(255, 225, 241));
    EXPECT_EQ(m_list.GetCellBackColor(1, 0), RGB(227, 230, 242));
    EXPECT_EQ(m_list.GetCellBackColor(1, 1), RGB(244, 245, 252));
    EXPECT_EQ(m_list.GetCellBackColor(2, 0), RGB(241, 242, 247));
    EXPECT_EQ(m_list.GetCellBackColor(2, 1), RGB(255, 255, 255));
    m_list.RefreshRowColors(FALSE);
    EXPECT_EQ(m_list.GetCellBackColor(2, 0), RGB(255, 255, 255));
}

TEST_F(ReportSort, RowsMoveWholeWhateverTheirCellsShare)
{
    // Few distinct values, so that many cells and images agree between rows.
    struct Row {
        std::vector<CString> texts;
        std::vector<int> images;
        bool selected;
    };
    std::map<DWORD_PTR, Row> original;
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int r = 0; r < 60; ++r) {
        const int row = AddRow(L"x");
        Row content;
        for (int c = 0; c < 8; ++c) {
            content.texts.push_back(CString(std::to_wstring(next() % 3).c_str()));
            content.images.push_back(static_cast<int>(next() % 3) - 1);
            m_list.SetItemText(row, c, content.texts.back());
            m_list.SetItemImage(row, c, content.images.back());
        }
        content.selected = next() % 4 == 0;
        if (content.selected) m_list.ApplyItemStateFlags(row, ITEMSTATE_SELECTED);
        original[m_list.GetItemData(row)] = content;
    }
    ClickHeader(5);
    for (int r = 0; r < 60; ++r) {
        const Row& want = original.at(m_list.GetItemData(r));
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(Text(r, c), want.texts[c]) << r << "," << c;
            EXPECT_EQ(m_list.GetItemImage(r, c), want.images[c]) << r << "," << c;
        }
        EXPECT_EQ((m_list.GetItemStateFlags(r) & ITEMSTATE_SELECTED) != 0, want.selected) << r;
        if (r > 0) {
            EXPECT_LE(Text(r - 1, 5).Compare(Text(r, 5)), 0);
        }
    }
}

TEST_F(ReportSort, OneRowIsNotReorderedButStillReportedAndColoured)
{
    AddRow(L"only.wma");
    ClickHeader(4);
    PumpWaiting();
    ASSERT_EQ(m_dlg.m_sorted.size(), 1u);
    EXPECT_EQ(m_dlg.m_sorted[0], std::make_pair(WPARAM(4), LPARAM(1)));
    EXPECT_EQ(m_list.GetCellBackColor(0, 4), RGB(241, 242, 247));
    EXPECT_FALSE(m_list.SortRows(0, 0, 0, TRUE));
    EXPECT_FALSE(m_list.SortRows(0, 5, 0, TRUE));
}

TEST_F(ReportSort, WithoutHeaderButtonsClicksOnlyChangeTheKeys)
{
    AddRow(L"b.wma");
    AddRow(L"a.wma");
    m_list.EnableHeaderSort(FALSE);
    ClickHeader(2);
    EXPECT_EQ(Names(), L"b.wma a.wma ");
    EXPECT_EQ(Keys(), "{2,1}{0,1}");
}

TEST_F(ReportSort, NoKeysNoSortButTheListIsFreedAndRedrawn)
{
    AddRow(L"b.wma");
    AddRow(L"a.wma");
    m_list.m_arrSortKeys.RemoveAll();
    // As a file load leaves the list before its closing sort (a Cancel of the busy box sets the flag).
    m_list.SetRedraw(FALSE);
    g_bListBusy = true;
    m_list.SortByKeys(0, 1, TRUE);
    PumpWaiting();
    EXPECT_EQ(Names(), L"b.wma a.wma ");
    EXPECT_TRUE(m_dlg.m_sorted.empty());
    EXPECT_FALSE(g_bListBusy);
    EXPECT_EQ(m_list.m_nLastRedraw, 1);
}

// The rules of a stored key list are SortKeysTest's; here the list checks
// against the columns it has now and replaces its keys either way.
TEST_F(ReportSort, StoredKeysAreCheckedAgainstTheListsColumns)
{
    const ColumnSortInfo good[] = {{3, 0}, {0, 1}};
    m_list.SetSortKeys(good, 2);
    EXPECT_EQ(Keys(), "{3,0}{0,1}");
    const ColumnSortInfo ninth[] = {{8, 1}};
    m_list.SetSortKeys(ninth, 1);
    EXPECT_EQ(Keys(), "{0,1}") << "eight columns: the stored list gives way to the default";
    ASSERT_EQ(m_list.InsertColumn(8, L"Ninth", LVCFMT_LEFT, 50, -1), 8);
    m_list.SetSortKeys(ninth, 1);
    EXPECT_EQ(Keys(), "{8,1}");
}

TEST_F(ReportSort, ClicksAreRefusedWhileRowsAreFilledOrTheListIsBusy)
{
    AddRow(L"b.wma");
    AddRow(L"a.wma");
    m_list.LockHeaderSort(TRUE);
    // A refused click still commits a running edit, as every header click does.
    m_list.EnableCellEditing(TRUE);
    m_list.AddEditableColumn(0);
    ASSERT_TRUE(m_list.BeginCellEdit(0, 0));
    m_list.GetEditBox()->SetWindowText(L"c.wma");
    ClickHeader(2);
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_EQ(Names(), L"c.wma a.wma ");
    EXPECT_EQ(Keys(), "{0,1}") << "the key list is untouched as well";
    m_list.LockHeaderSort(FALSE);

    g_bListBusy = true;
    ClickHeader(2);
    EXPECT_EQ(Names(), L"c.wma a.wma ");
    EXPECT_EQ(Keys(), "{0,1}");
    g_bListBusy = false;
    ClickHeader(2);
    EXPECT_EQ(Names(), L"a.wma c.wma ");
}

TEST_F(ReportSort, AFailedSortRestoresRedrawingAndTheBusyFlag)
{
    for (const wchar_t* n : {L"d", L"b", L"c", L"a"}) AddRow(n);
    m_list.m_nThrowAfterCompares = 2;
    EXPECT_THROW(m_list.SortByKeys(0, 3, TRUE), std::runtime_error);
    EXPECT_FALSE(g_bListBusy);
    EXPECT_EQ(m_list.m_nLastRedraw, 1);
    m_list.m_nThrowAfterCompares = -1;
    m_list.SortByKeys(0, 3, TRUE);  // a later sort runs
    EXPECT_EQ(Names(), L"a b c d ");
}

TEST_F(ReportSort, TheFileLoadersSortFromItsOwnThread)
{
    for (int i = 40; i > 0; --i) AddRow((std::to_wstring(i % 7) + L"-" + std::to_wstring(100 + i)).c_str());
    std::atomic<bool> done{false};
    m_list.m_nRedrawOffs = m_list.m_nRedrawOffsIdle = 0;
    std::thread loader([&] {
        m_list.SortByKeys(0, m_list.GetItemCount() - 1, TRUE);
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }, 20000));
    loader.join();
    // Redrawing went off for the loader's sort only while the list was
    // marked busy, so that header clicks meanwhile are refused.
    EXPECT_GT(m_list.m_nRedrawOffs, 0);
    EXPECT_EQ(m_list.m_nRedrawOffsIdle, 0);
    EXPECT_EQ(m_list.m_nLastRedraw, 1);
    EXPECT_FALSE(g_bListBusy);
    for (int r = 1; r < m_list.GetItemCount(); ++r) EXPECT_LE(Text(r - 1, 0).Compare(Text(r, 0)), 0);
    PumpWaiting();
    EXPECT_EQ(m_dlg.m_sorted.size(), 1u);
}

}  // namespace
