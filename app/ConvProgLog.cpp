// The progress dialog's display: the percentages, times and speeds that the
// encoder's reports carry, and the numbered, coloured log.
#include "ConvProg.h"

#include "ListText.h"
#include "ProgressText.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr COLORREF kOddRowBack = RGB(243, 245, 252);
constexpr COLORREF kEvenRowBack = RGB(255, 255, 255);
constexpr COLORREF kInfoText = RGB(0, 0, 255);
constexpr COLORREF kErrorText = RGB(255, 0, 0);

// The times and speeds follow every tenth report, about once a second.
constexpr unsigned TIME_TEXT_CADENCE = 10;

// Log lines are added at most this often.
constexpr DWORD LOG_BURST_MS = 500;

}  // namespace

LRESULT CConvProg::OnConvertProgress(WPARAM, LPARAM)
{
    // Taken whatever the run does; a message whose report an earlier one took
    // shows nothing. A paused run's figures stand still from the pause on,
    // also for a report that the encoder made just before it saw the pause.
    float fReportCurrent = 0, fReportOverall = 0;
    if (!TakeProgress(fReportCurrent, fReportOverall) || !m_bRunning || m_bPaused) return 0;

    static unsigned s_nProgressCount = 0;  // reports handled while a run was on, process-wide
    ++s_nProgressCount;
    const float fCurrent = ClampPercent(fReportCurrent);
    const float fOverall = ClampPercent(fReportOverall);
    SetDlgItemText(IDC_CURRENT_DONE, FormatDonePercent(fCurrent));
    SetDlgItemText(IDC_OVERALL_DONE, FormatDonePercent(fOverall));
    m_progOverall.SetPos(int(fOverall));
    m_progCurrent.SetPos(int(fCurrent));
    if (s_nProgressCount % TIME_TEXT_CADENCE == 0) ShowTimesAndSpeeds(fCurrent, fOverall);
    return 0;
}

void CConvProg::ShowTimesAndSpeeds(float fCurrent, float fOverall)
{
    const DWORD dwNow = GetTickCount();
    const float fFileSeconds = SecondsBetween(m_dwFileStartTick, dwNow);
    const float fBatchSeconds = SecondsBetween(m_dwStartTick, dwNow);
    if (!(fFileSeconds > 0.1f)) return;

    m_stcCurrentElapsed.SetWindowText(FormatHmsOf(fFileSeconds));
    if (fCurrent > 0) m_stcCurrentEta.SetWindowText(FormatHms(RemainingSeconds(fCurrent, fFileSeconds)));
    m_stcOverallElapsed.SetWindowText(FormatHmsOf(fBatchSeconds));
    if (fOverall > 0) m_stcOverallEta.SetWindowText(FormatHms(RemainingSeconds(fOverall, fBatchSeconds)));
    SetDlgItemText(IDC_CURRENT_SPEED, FormatSpeed(m_fFileDoneSeconds, fFileSeconds));
    // The batch has run at least as long as its file, so its time is above 0.1 s too.
    SetDlgItemText(IDC_OVERALL_SPEED, FormatSpeed(m_fDoneSeconds, fBatchSeconds));
}

LRESULT CConvProg::OnConvertLog(WPARAM, LPARAM)
{
    // The lines wait while the last burst is recent: the list is scrolled and
    // drawn once per burst, whatever the number of lines in it. The engine
    // posts no further message until the lines are taken.
    const DWORD dwSince = GetTickCount() - m_dwLastLogBurst;
    if (dwSince < LOG_BURST_MS) {
        if (!m_bLogBurstTimer) m_bLogBurstTimer = SetTimer(TIMER_LOG_BURST, LOG_BURST_MS - dwSince, NULL) != 0;
        if (m_bLogBurstTimer) return 0;
    }
    AddLogBurst();
    return 0;
}

void CConvProg::AddLogBurst()
{
    m_dwLastLogBurst = GetTickCount();
    const std::vector<PendingLogLine> lines = TakeLogLines();
    if (lines.empty()) return;
    // Added with the list's redraw held: drawn and scrolled once per burst.
    m_listLog.SetRedraw(FALSE);
    for (const PendingLogLine& line : lines) InsertLogRow(line.strText, line.nKind, line.tMade);
    m_listLog.SetRedraw(TRUE);
    m_listLog.EnsureVisible(m_listLog.GetItemCount() - 1, FALSE);
    m_listLog.Invalidate();
}

int CConvProg::WidestLogText(int nFirst, int nEnd)
{
    // One device context for all rows: the list's own measure takes one per text.
    const HWND hList = m_listLog.GetSafeHwnd();
    const HDC hDC = ::GetDC(hList);
    if (!hDC) return 0;
    const HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hList, WM_GETFONT, 0, 0));
    const HGDIOBJ hOldFont = hFont ? ::SelectObject(hDC, hFont) : NULL;
    int nWidest = 0;
    for (int i = nFirst; i < nEnd; ++i) {
        const CString strText = m_listLog.GetItemText(i, 3);
        SIZE size = {};
        if (::GetTextExtentPoint32W(hDC, strText, strText.GetLength(), &size)) nWidest = std::max(nWidest, int(size.cx));
    }
    if (hOldFont) ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hList, hDC);
    return nWidest;
}

void CConvProg::FitLogColumn()
{
    const int nRows = m_listLog.GetItemCount();
    if (nRows < m_nLogRowsFitted) m_nLogRowsFitted = 0;  // Clear emptied the list
    const int nWidest = std::max(m_nWidestLogText, WidestLogText(m_nLogRowsFitted, nRows));
    m_nLogRowsFitted = nRows;
    if (nWidest <= m_nWidestLogText) return;
    if (m_nWidestLogText == 0) {
        // The first fit is the list's own, over a few rows: it gives the
        // margin that the list adds to a text's width.
        m_listLog.SetColumnWidth(3, LVSCW_AUTOSIZE);
        m_nLogTextMargin = std::max(0, m_listLog.GetColumnWidth(3) - nWidest);
    } else {
        m_listLog.SetColumnWidth(3, nWidest + m_nLogTextMargin);
    }
    m_nWidestLogText = nWidest;
}

void CConvProg::AddLogLine(CString strText, short nKind)
{
    const int nRow = InsertLogRow(strText, nKind, std::time(nullptr));
    if (nRow >= 0) m_listLog.EnsureVisible(nRow, FALSE);
}

int CConvProg::InsertLogRow(const CString& strText, short nKind, std::time_t tMade)
{
    static int s_nLogLineNumber = 0;  // never reset: a new batch and Clear continue it
    ++s_nLogLineNumber;

    int nHour = -1, nMinute = -1, nSecond = -1;
    std::tm local = {};
    if (tMade != std::time_t(-1) && localtime_s(&local, &tMade) == 0) {
        nHour = local.tm_hour;
        nMinute = local.tm_min;
        nSecond = local.tm_sec;
    }

    // The kind goes in with the row: one call fewer per line.
    const int nRow = m_listLog.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, m_listLog.GetItemCount(), L"", 0, 0, 0,
                                          LPARAM(nKind));
    if (nRow < 0) return nRow;  // the list is out of memory: the line is lost, the batch goes on
    m_listLog.SetItemText(nRow, 1, FormatLogNumber(s_nLogLineNumber));
    m_listLog.SetItemText(nRow, 2, FormatLogTime(nHour, nMinute, nSecond));
    m_listLog.SetItemText(nRow, 3, strText);
    return nRow;
}

void CConvProg::OnCustomDrawLog(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        pDraw->clrTextBk = pDraw->nmcd.dwItemSpec % 2 ? kOddRowBack : kEvenRowBack;
        if (pDraw->nmcd.lItemlParam == LOG_INFO)
            pDraw->clrText = kInfoText;
        else if (pDraw->nmcd.lItemlParam == LOG_ERROR)
            pDraw->clrText = kErrorText;
        break;
    }
}

void CConvProg::OnClearLog()
{
    m_listLog.DeleteAllItems();
}
