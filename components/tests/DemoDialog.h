// A small dialog that uses every component together: resizable with its grip,
// a report list with sorting, a hidden column, editing, colours and the hint,
// a link and a folder button. The screen tests show it and take a screenshot.
#pragma once

#include <memory>
#include <vector>

#include "FileItemInfo.h"
#include "FolderDialog.h"
#include "HyperLink.h"
#include "ReportCtrl.h"
#include "ResizeDlg.h"
#include "TestResource.h"

class CDemoDlg : public CResizeDlg {
public:
    CDemoDlg() : CResizeDlg(IDD_DEMO) {}

    CReportCtrl m_list;
    CHyperLink m_link;
    CString m_strFolder;
    bool m_bAnswerFolderDialog = true;  // the folder dialog answers OK by itself
    // Sends a header click as the list sends it to its parent.
    void ClickHeader(int column);
    void AddSampleRows();
    // Restores the dialog's placement under its key; FALSE when none is stored.
    BOOL RestorePlacement();
    static constexpr const wchar_t* kPlacementKey = L"{5E0C7B1A-3D2F-4C8E-9A61-0B7D2E4F1C33}";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg LRESULT OnListSorted(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CImageList m_headerImages;
    std::vector<std::unique_ptr<FileItemInfo>> m_infos;
};
