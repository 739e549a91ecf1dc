// A dialog built in the test that holds a report list bound by data exchange,
// as the main window holds its file list, and records the list's notifications.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ComponentsTestSupport.h"
#include "FileItemInfo.h"
#include "ReportCtrl.h"
#include "TestResource.h"

// The list with its protected parts opened for the tests.
class CTestReportCtrl : public CReportCtrl {
public:
    using CReportCtrl::m_arrColumnStates;
    std::vector<CPoint> m_menuPoints;  // where the header menu was shown
    int m_nThrowAfterCompares = -1;     // a key read that throws, for the sort's clean-up
    int m_nCompares = 0;
    int m_nLastRedraw = -1;             // the last WM_SETREDRAW's wParam
    int m_nRedrawOffs = 0;              // WM_SETREDRAW(FALSE) messages
    int m_nRedrawOffsIdle = 0;          // those of them that came while g_bListBusy was clear

    size_t RecordCount() const { return m_records.Count(); }

protected:
    void TrackHeaderMenu(HMENU, CPoint point) override { m_menuPoints.push_back(point); }
    void ReadCellKey(int row, int col, CellKey& key) const override
    {
        auto self = const_cast<CTestReportCtrl*>(this);
        if (m_nThrowAfterCompares >= 0 && self->m_nCompares++ >= m_nThrowAfterCompares)
            throw std::runtime_error("reading a sort key failed");
        CReportCtrl::ReadCellKey(row, col, key);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETREDRAW) {
            m_nLastRedraw = static_cast<int>(wParam);
            if (!wParam) {
                ++m_nRedrawOffs;
                if (!g_bListBusy) ++m_nRedrawOffsIdle;
            }
        }
        return CReportCtrl::WindowProc(message, wParam, lParam);
    }
};

class CListHostDlg : public CDialog {
public:
    CListHostDlg() : CDialog(IDD_LIST_HOST) {}

    CTestReportCtrl m_list;
    std::vector<std::pair<WPARAM, LPARAM>> m_sorted;
    struct Edit {
        ReportCell cell;
        CString text;
        BOOL editingDuringCall;
        LPARAM list;
    };
    std::vector<Edit> m_edited;
    std::function<void(const ReportCell&)> m_onEdited;
    std::vector<std::pair<WPARAM, LPARAM>> m_checks;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_REPORT, m_list); }
    afx_msg LRESULT OnSorted(WPARAM wParam, LPARAM lParam)
    {
        m_sorted.emplace_back(wParam, lParam);
        return 0;
    }
    afx_msg LRESULT OnEdited(WPARAM wParam, LPARAM lParam)
    {
        const ReportCell cell = *reinterpret_cast<const ReportCell*>(wParam);
        m_edited.push_back({cell, m_list.GetItemText(cell.nRow, cell.nColumn), m_list.IsEditing(), lParam});
        if (m_onEdited) m_onEdited(cell);
        return 0;
    }
    afx_msg LRESULT OnCheck(WPARAM wParam, LPARAM lParam)
    {
        m_checks.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The eight columns of Quillary's file list.
void AddFileListColumns(CReportCtrl& list);

// A test fixture with a hidden host dialog and its list with the file-list columns.
class ListHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a row as the file loader does: an empty row, then its record and cells.
    int AddRow(const wchar_t* name, const wchar_t* type = L"WMA", double sizeMB = 1.0, int rate = 44100,
               int channels = 2, int error = 0);
    CString Text(int row, int col) { return m_dlg.m_list.GetItemText(row, col); }
    // Sends a header click as the list sends it to its parent.
    void ClickHeader(int column);

    CListHostDlg m_dlg;
    CTestReportCtrl& m_list = m_dlg.m_list;
    std::vector<std::unique_ptr<FileItemInfo>> m_infos;
};
