// CReportCtrl: the report-view list on which Quillary's file list is built.
// Beside the list control it keeps a record of its own per row (the owner's
// item data and a text and background colour per cell), hides and shows
// columns, sorts by up to six header-click keys, edits cells in place, reads
// and sets row states through the ITEMSTATE_* flags and draws a hint over an
// empty list. Its members are defined by concern: ReportCtrl.cpp (creation,
// drawing), ReportRows.cpp (rows, records, colours), ReportColumns.cpp,
// ReportSort.cpp, ReportEdit.cpp and ReportStates.cpp.
#pragma once

#include "Framework.h"

#include <atomic>
#include <string>
#include <vector>

#include "ReportRecords.h"
#include "ReportTypes.h"

class CReportCtrl : public CListCtrl {
public:
    CReportCtrl();
    ~CReportCtrl() override;

    CWnd* m_pNotifyWnd = NULL;  // receives WM_REPORT_SORTED and WM_REPORT_CELL_EDITED
    CArray<ColumnSortInfo, ColumnSortInfo&> m_arrSortKeys;  // primary first, at most 6
    CString m_strEditOriginal;  // column 0's text when an edit of column 0 began

    // --- Creation and style (ReportCtrl.cpp) ---
    using CListCtrl::Create;
    virtual BOOL Create(CWnd* pParent, UINT nID, LPCRECT pRect, DWORD dwStyle);
    DWORD SetExtendedStyle(DWORD dwExStyle);
    int SetExplorerTheme();

    // --- Rows and cell colours (ReportCtrl.cpp) ---
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                   int nImage, LPARAM lParam);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    BOOL SetItemDouble(int nItem, int nSubItem, double value, int nPrecision);
    BOOL SetItemImage(int nItem, int nSubItem, int nImage);
    int GetItemImage(int nItem, int nSubItem) const;
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    BOOL DeleteItem(int nItem, BOOL bSelectNext);
    int DeleteItemsWithStates(DWORD dwStates);
    void ShowEmptyHint(BOOL bShow);
    void SetCellTextColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw);
    void SetCellBackColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw);
    void UpdateItemColumns(int nColumn, BOOL bInsert);
    // A cell's colours as custom draw uses them; -1 for a row without a record.
    COLORREF GetCellTextColor(int nItem, int nSubItem) const;
    COLORREF GetCellBackColor(int nItem, int nSubItem) const;
    // One row for a reader of many rows: the texts of columns 0 and 1, the
    // owner's item data and whether it is selected. FALSE for no such row.
    struct RowSummary {
        CString strText0, strText1;
        DWORD_PTR dwData = 0;
        BOOL bSelected = FALSE;
    };
    BOOL ReadRowSummary(int nItem, RowSummary& row) const;

    // --- Columns (ReportColumns.cpp) ---
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem);
    void InsertColumnState(int nIndex, BOOL bVisible, int nWidth);
    ColumnState* GetColumnState(int nColumn);
    BOOL IsColumnVisible(int nColumn);
    int GetColumnCount() const;
    BOOL ShowColumn(int nColumn, BOOL bShow);
    BOOL AutoSizeColumn(int nColumn, BOOL bUseHeader);
    BOOL EnableHeaderSort(BOOL bEnable);
    CImageList* SetHeaderImageList(CImageList* pImageList);
    void SetColumnHeaderImage(int nColumn, int nImage, BOOL bLeftSide);
    // The header menu as a right-click on the header shows it: one item per
    // column in index order, checked when visible; the caller destroys it.
    HMENU BuildHeaderMenu();

    // --- Sorting (ReportSort.cpp) ---
    // Sorts the rows nFirst..nLast by the keys. However it ends (no keys, no
    // rows), redrawing is on and g_bListBusy clear afterwards; does nothing
    // while another sort of this list runs.
    void SortByKeys(int nFirst, int nLast, BOOL bTintSortColumn);
    BOOL SortRows(int nFirst, int nLast, int nColumn, BOOL bAscending);
    int CompareRows(int nRow1, int nRow2, int nColumn, int nKeyIndex) const;
    void RefreshRowColors(BOOL bTintSortColumn);
    // Replaces the keys with stored ones after checking them against the
    // columns; an empty or damaged list becomes {column 0, ascending}.
    void SetSortKeys(const ColumnSortInfo* pKeys, int nCount);
    // While locked (a file load fills rows by index), header clicks neither
    // change the keys nor sort.
    void LockHeaderSort(BOOL bLock) { m_bHeaderSortLocked = bLock != FALSE; }

    // --- In-place editing (ReportEdit.cpp) ---
    void EnableCellEditing(BOOL bEnable);
    BOOL AddEditableColumn(int nColumn);
    BOOL IsEditableColumn(int nColumn) const;
    BOOL IsEditing() const;
    int GetEditAlignment(int nColumn);
    BOOL BeginCellEdit(int nItem, int nSubItem);
    BOOL EndCellEdit(BOOL bCommit);
    BOOL EnsureColumnVisible(int nColumn, BOOL bPartialOK);
    CEdit* GetEditBox() const { return m_pEdit; }
    // Called by the owner while it handles a click's notification (NM_DBLCLK,
    // NM_CLICK) that it acted upon: that click begins no edit.
    void CancelClickEdit() { m_bClickEditCancelled = true; }
    ReportCell GetEditCell() const { return m_editCell; }

    // --- Item states and check boxes (ReportStates.cpp) ---
    DWORD GetItemStateFlags(int nItem) const;
    BOOL ApplyItemStateFlags(int nItem, DWORD dwFlags);
    BOOL SetItemStateFlags(int nItem, DWORD dwFlags);
    int ApplyStatesToItems(DWORD dwMatch, DWORD dwFlags);
    int CountItemsWithStates(DWORD dwStates) const;
    int FindNextItemWithStates(DWORD dwStates, int nAfter) const;
    void EnforceSingleCheck(int nItem);
    BOOL ProcessCheckClick(int nItem, BOOL bWasChecked, BOOL bIsChecked, UINT nMouseMsg);
    void SetCheckMode(int nMode) { m_nCheckMode = nMode; }
    int GetCheckMode() const { return m_nCheckMode; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Message handlers that a derived class may replace.
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual LRESULT OnDeleteColumn(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnInsertColumn(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetColumnWidth(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnBeginTrack(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    virtual BOOL OnEndDrag(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    virtual BOOL OnTrack(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    virtual BOOL OnDividerDblClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    // Shows the header menu at a screen point; its choice comes back as WM_COMMAND.
    virtual void TrackHeaderMenu(HMENU hMenu, CPoint point);

    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    // The row's own record, or NULL when its item parameter is not one.
    ReportItemData* GetRecord(int nItem) const;
    // Sets one colour list entry (text or background) of a cell, a row, a column or all.
    void SetCellColor(int nItem, int nSubItem, COLORREF color, BOOL bRedraw,
                      CArray<COLORREF, COLORREF> ReportItemData::*list, int nSysColor);
    void AttachItemData(int nItem);
    void ProcessMouseButton(UINT nMsg, UINT nFlags, int x, int y, BOOL bAllowEdit);
    BOOL IsRowChecked(int nItem) const;
    int GetRowCount() const;
    // The edit box rectangle over a cell (label rectangle, right of a cell image).
    CRect GetEditRect(int nItem, int nSubItem) const;
    void RepaintIfEmptyBeforeVista();
    SortKeyList GetSortKeyList() const;
    void SetSortKeyList(const SortKeyList& keys);
    BOOL SortRowsByKeys(int nFirst, int nLast, const SortKeyList& keys);
    static int CALLBACK CompareByRank(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    void RewriteRows(int nFirst, const std::vector<int>& order);
    // Every row's item parameter, in row order.
    std::vector<LPARAM> ReadRowParams() const;
    // A cell's value as the sort compares it: columns 3, 6 and 7 by the row's
    // FileItemInfo numbers, every other column by its text in ANSI bytes.
    struct CellKey {
        bool isNumber = false;
        double number = 0.0;
        std::string text;
    };
    // Reads a cell's sort value; a derived list may compare its own columns.
    virtual void ReadCellKey(int nRow, int nColumn, CellKey& key) const;
    static int CompareCellKeys(const CellKey& a, const CellKey& b);
    int CompareCells(int nRow1, int nRow2, int nColumn) const;
    void DrawEmptyHint();

    ReportRecordSet m_records;  // every record this list created and has not freed
    BOOL m_bShowHint = FALSE;
    CSimpleArray<ColumnState> m_arrColumnStates;
    CUIntArray m_arrEditableColumns;  // in the order added: the Tab order
    CEdit* m_pEdit;
    BOOL m_bEditingEnabled = FALSE;
    ReportCell m_editCell = {-1, -1};  // the cell being edited, WM_REPORT_CELL_EDITED's pair
    int m_nCheckMode = CHECKMODE_MULTIPLE;
    int m_nEditAlign = ES_LEFT;
    bool m_bClickEditCancelled = false;  // set by CancelClickEdit during a click's default processing
    std::atomic<bool> m_bSortRunning{false};
    std::atomic<bool> m_bHeaderSortLocked{false};
};
