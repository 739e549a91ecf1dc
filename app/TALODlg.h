// CTALODlg: Quillary's main window, a resizable dialog whose one control is
// the file list, with a toolbar in a rebar and a three-pane status bar. Its
// members are defined by concern: TALODlg.cpp (set-up, message map),
// MainFrame.cpp (control bars, layout, keys, tips), MainClose.cpp (shut-down
// and the saved list state), MainSettings.cpp ("Config.ini", encoder text),
// FileLoader.cpp and FileProperties.cpp (adding files), ListCommands.cpp (the
// list's commands), Option.cpp (the options) and BatchBuilding.cpp (conversion).
#pragma once

#include "Framework.h"

#include <atomic>

#include "FileItemInfo.h"
#include "PlacementKeys.h"
#include "ReportCtrl.h"
#include "ResizeDlg.h"
#include "resource.h"

class CConvProg;

// Main window timers (one-shot).
constexpr UINT_PTR TIMER_LAYOUT = 1;
constexpr UINT_PTR TIMER_STATUS = 2;

// Sent by the file loader: appends one row (lParam: its FileRow).
#define WM_APPEND_FILE_ROW (WM_USER + 101)
// Sent by the file loader at the end of a load: status texts, sort, arrows.
#define WM_FILE_LOAD_ENDED (WM_USER + 110)

// One file as the loader found it, handed to the main window's thread.
struct FileRow {
    CString strName, strPath, strFolder, strType, strModified;
    int nIcon = 0;
    FileItemInfo info;
};

class CTALODlg : public CResizeDlg {
public:
    explicit CTALODlg(CWnd* pParent = NULL);
    ~CTALODlg() override;

    static BOOL LoadSettings();
    static BOOL SaveSettings();
    void UpdateEncoderStatus();
    void RecalcLayout();
    void LayOutStatusBar();
    // The file loader's body, on its own thread.
    void LoadFiles();
    // Converts every eligible row (bSelectedOnly: the selected ones) in display
    // order under a modal progress dialog; returns when it has closed, or at
    // once while the list is busy or no row is eligible. Whether the dialog ran.
    BOOL Convert(BOOL bSelectedOnly);

    // Set once by the close: nothing starts any more, and a running load
    // stops. Read by the file loader too (sequentially consistent).
    std::atomic<bool> m_bClosing{false};
    // The progress dialog whose batch runs, NULL between batches.
    CConvProg* m_pBatch = NULL;
    CImageList m_ilHeader;
    CImageList m_ilSystem;  // the system's small icons: never destroyed here
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CReBarCtrl m_wndReBar;
    // The file loader's keep-going flag: set by the Add command before its
    // loader starts, cleared when the load ends or its dialog is cancelled,
    // and to stop it after the file it is adding (by the busy box, a new Add
    // and the close). Shared with the loader thread (sequentially consistent).
    std::atomic<bool> m_bLoading{false};
    // Set on the UI thread while rows are removed or all selected, so that
    // the list's per-row notifications do not each rebuild the selection text.
    bool m_bIgnoreListEvents = false;
    CWinThread* m_pLoadThread = NULL;
    int m_nFileCount = 0;
    double m_dTotalMB = 0.0;
    double m_dTotalSeconds = 0.0;
    HACCEL m_hAccel = NULL;
    int m_nCurRow = -1;
    HICON m_hIcon = NULL;
    CReportCtrl m_wndList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

private:
    void CreateOrLoadSettingsFile();
    BOOL CreateDecoderControl();
    BOOL CreateFrame();
    void SetUpList();
    void RestoreColumns(int* pnRead);
    void SaveListState();
    // Stops a running file load and waits until its thread has ended.
    void StopLoader();

    // File loader and file properties (FileLoader.cpp, FileProperties.cpp).
    void BeginLoading();
    void EndLoading();
    void AddFile(CFileFind& finder, int& nIcon);
    void ReportLoadFailure();
    void FillFileProperties(CString strPath, FileItemInfo& info);
    void ReadFileProperties(CString strPath, FileItemInfo& info);
    void ShowFileProperties(int nRow, const FileItemInfo& info);
    // A loader thread runs: no row may be removed or reordered meanwhile.
    BOOL IsLoaderRunning() const;

    // List commands and status texts (ListCommands.cpp).
    CString RowPath(int nRow) const;
    int FirstSelectedRow() const;
    void SetStatusPane(int nPane, LPCWSTR pszText, LPCWSTR pszTip);
    void RemoveRow(int nRow);
    void RemoveRowsWithStates(DWORD dwStates);
    void ShowSortArrows();
    void SetSortArrows(int nColumn, bool bAscending);
    void UpdateSelectionStatus();
    // Pane 0 and its tip: the list's totals.
    void ShowListTotals();
    void UpdateListStatus();

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg LRESULT OnListSorted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAppendFileRow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFileLoadEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFileOpen();
    afx_msg void OnRemoveSelected();
    afx_msg void OnRemoveAll();
    afx_msg void OnRClickFileList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkFileList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKickIdle();
    afx_msg void OnClose();
    afx_msg void OnSelectAll();
    afx_msg LRESULT OnListLabelEdited(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFileRename();
    afx_msg void OnItemChangedFileList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFileProperties();
    afx_msg void OnAddFiles();
    afx_msg void OnConvertAll();
    afx_msg void OnExit();
    afx_msg void OnConvertSelected();
    afx_msg void OnOptions();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnDownloadOstrawind();
    afx_msg void OnAbout();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()
};

extern CTALODlg* g_pMainDlg;
// The file extensions (upper case, without the dot) that Quillary reads,
// mapped to their input-format ids.
extern CMap<CString, LPCTSTR, int, int&> g_mapFormatByExtension;
