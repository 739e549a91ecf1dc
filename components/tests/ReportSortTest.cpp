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

// Thousands of rows with many equal keys: each click orders them by its keys,
// and every row arrives whole: texts, item data, cell colours, selection and
// the one focused row.
TEST_F(ReportSort, ManyRowsWithEqualKeysMoveWholeOnEachClick)
{
    struct Row {
        CString name, type, date;
        double size;
        bool selected;
    };
    std::map<DWORD_PTR, Row> original;
    unsigned seed = 777;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    const int kRows = 2000;
    for (int r = 0; r < kRows; ++r) {
        const bool unknown = next() % 10 == 0;
        Row content;
        content.name.Format(L"%05u-%d.wma", next() % 100000, r);
        content.type = unknown ? L"Unknown" : L"WMA";
        content.date.Format(L"2024/%02u/01 10:00:00", next() % 12 + 1);  // many equal dates
        content.size = unknown ? 0.0 : double(next() % 5);               // many equal sizes
        content.selected = next() % 5 == 0;
        const int row = AddRow(content.name, content.type, content.size, 44100, 2, unknown ? 1 : 0);
        m_list.SetItemText(row, 4, content.date);
        if (unknown) m_list.SetCellTextColor(row, 2, RGB(255, 0, 0), FALSE);
        if (content.selected) m_list.ApplyItemStateFlags(row, ITEMSTATE_SELECTED);
        original[m_list.GetItemData(row)] = content;
    }
    m_list.ApplyItemStateFlags(kRows / 2, ITEMSTATE_FOCUSED);
    const DWORD_PTR focused = m_list.GetItemData(kRows / 2);

    // Each click with the key list it gives: {column, ascending} primary first.
    struct Click {
        int column;
        std::vector<std::pair<int, bool>> keys;
    };
    const Click clicks[] = {
        {3, {{3, true}, {0, true}}},
        {4, {{4, true}, {3, true}, {0, true}}},
        {2, {{2, true}, {4, true}, {3, true}, {0, true}}},
        {2, {{2, false}, {4, true}, {3, true}, {0, true}}},
    };
    auto compare = [](const Row& a, const Row& b, int column) {
        if (column == 3) return a.size < b.size ? -1 : (b.size < a.size ? 1 : 0);
        const CString& x = column == 0 ? a.name : (column == 2 ? a.type : a.date);
        const CString& y = column == 0 ? b.name : (column == 2 ? b.type : b.date);
        return x.Compare(y) < 0 ? -1 : (x.Compare(y) > 0 ? 1 : 0);  // ASCII texts: bytes and characters agree
    };
    for (const Click& click : clicks) {
        ClickHeader(click.column);
        ASSERT_EQ(m_list.GetItemCount(), kRows);
        int unknownRuns = 0;
        for (int r = 0; r < kRows; ++r) {
            const Row& want = original.at(m_list.GetItemData(r));
            ASSERT_EQ(Text(r, 0), want.name) << click.column << " row " << r;
            ASSERT_EQ(Text(r, 2), want.type) << r;
            ASSERT_EQ(Text(r, 4), want.date) << r;
            ASSERT_EQ((m_list.GetItemStateFlags(r) & ITEMSTATE_SELECTED) != 0, want.selected) << r;
            ASSERT_EQ((m_list.GetItemStateFlags(r) & ITEMSTATE_FOCUSED) != 0, m_list.GetItemData(r) == focused) << r;
            const bool unknown = want.type == L"Unknown";
            ASSERT_EQ(m_list.GetCellTextColor(r, 2), unknown ? RGB(255, 0, 0) : ::GetSysColor(COLOR_WINDOWTEXT)) << r;
            ASSERT_EQ(m_list.GetCellBackColor(r, 1), SortedRowBackColor(r, unknown, false)) << r;
            if (unknown && (r == 0 || Text(r - 1, 2) != L"Unknown")) ++unknownRuns;
            if (r == 0) continue;
            // Ordered by the first key that differs, all in the primary key's direction.
            const Row& prev = original.at(m_list.GetItemData(r - 1));
            int order = 0;
            for (const auto& key : click.keys)
                if ((order = compare(prev, want, key.first)) != 0) break;
            ASSERT_LE(click.keys[0].second ? order : -order, 0) << click.column << " rows " << r - 1 << "," << r;
        }
        if (click.column == 2) {
            EXPECT_EQ(unknownRuns, 1) << "the Unknown rows stand together";
        }
    }
    EXPECT_EQ(m_list.CountItemsWithStates(ITEMSTATE_FOCUSED), 1);
}

// Rows that other code inserted straight into the list have no record of
// their own, so the list cannot tell them apart by their parameters: they
// are still ordered and moved whole.
TEST_F(ReportSort, RowsWithoutRecordsOfTheirOwnAreSortedToo)
{
    for (const wchar_t* n : {L"d", L"b", L"e"}) AddRow(n, L"WMA");
    for (const wchar_t* n : {L"c", L"a"}) {
        const int row = m_list.CListCtrl::InsertItem(LVIF_TEXT, m_list.GetItemCount(), n, 0, 0, 0, 0);
        m_list.CListCtrl::SetItemText(row, 2, (CString(n) + L"-type").GetString());
    }
    ClickHeader(0);  // the primary key again: descending
    ClickHeader(0);
    EXPECT_EQ(Names(), L"a b c d e ");
    EXPECT_EQ(Text(0, 2), L"a-type");
    EXPECT_EQ(Text(2, 2), L"c-type");
    EXPECT_EQ(Text(3, 2), L"WMA");
    EXPECT_EQ(m_list.GetItemData(0), DWORD_PTR(0));
    EXPECT_NE(m_list.GetItemData(3), DWORD_PTR(0));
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
