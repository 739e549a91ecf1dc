/*
 * Builds the list that the report list tests work on and fills it with rows. SetUp creates the
 * host dialog, whose data exchange binds the list, and then adds the columns and turns on header
 * sorting; AddRow relies on that column order. The list holds plain pointers to records owned by
 * the fixture, and its messages reach the dialog's handlers through the map below.
 */
#include <gtest/gtest.h>

#include "ListHost.h"

BEGIN_MESSAGE_MAP(CListHostDlg, CDialog)
    ON_MESSAGE(WM_REPORT_SORTED, &CListHostDlg::OnSorted)
    ON_MESSAGE(WM_REPORT_CELL_EDITED, &CListHostDlg::OnEdited)
    ON_MESSAGE(WM_REPORT_CHECK_CHANGED, &CListHostDlg::OnCheck)
END_MESSAGE_MAP()

void AddFileListColumns(CReportCtrl& list)
{
    struct Column {
        const wchar_t* caption;
        int format;
        int width;
    } columns[] = {
        {L"Name", LVCFMT_LEFT, 150},      {L"Path", LVCFMT_LEFT, 150},   {L"Type", LVCFMT_RIGHT, 65},
        {L"Size(MB)", LVCFMT_RIGHT, 85},  {L"Last Modified", LVCFMT_RIGHT, 120},
        {L"Duration", LVCFMT_RIGHT, 88},  {L"Frequency", LVCFMT_RIGHT, 96},
        {L"Channel", LVCFMT_RIGHT, 88},
    };
    for (int i = 0; i < 8; ++i) list.InsertColumn(i, columns[i].caption, columns[i].format, columns[i].width, -1);
}

void ListHostTest::SetUp()
{
    ASSERT_TRUE(m_dlg.Create(IDD_LIST_HOST, NULL));
    // Sends the list's own messages to the dialog, which records them for the tests.
    m_list.m_pNotifyWnd = &m_dlg;
    AddFileListColumns(m_list);
    m_list.EnableHeaderSort(TRUE);
}

void ListHostTest::TearDown()
{
    // The window goes first: m_infos is declared after m_dlg and so destroyed before it, while the
    // rows still point at its records.
    if (m_dlg.GetSafeHwnd()) m_dlg.DestroyWindow();
}

int ListHostTest::AddRow(const wchar_t* name, const wchar_t* type, double sizeMB, int rate, int channels,
                         int error)
{
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_STATE, m_list.GetItemCount(), L"", 0, 0, 0, 0);
    // Each record has its own allocation, so the pointer stored in the row stays valid when the
    // vector grows.
    m_infos.push_back(std::make_unique<FileItemInfo>());
    FileItemInfo* info = m_infos.back().get();
    info->sizeMB = sizeMB;
    info->sampleRate = rate;
    info->channels = channels;
    info->error = error;
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(info));
    m_list.SetItemText(row, 0, name);
    m_list.SetItemText(row, 1, L"C:\\Music\\");
    m_list.SetItemText(row, 2, type);
    m_list.SetItemDouble(row, 3, sizeMB, 2);
    // Misleading texts: the sort must read the numbers of the record.
    m_list.SetItemText(row, 6, rate >= 20000 ? L"a" : L"z");
    // By text, two channels ("Mono?") would come before one ("Stereo?"), the reverse of the
    // numeric order.
    m_list.SetItemText(row, 7, channels == 2 ? L"Mono?" : L"Stereo?");
    return row;
}

void ListHostTest::ClickHeader(int column)
{
    SendHeaderClick(m_dlg.GetSafeHwnd(), m_list.GetSafeHwnd(), IDC_REPORT, column);
}
