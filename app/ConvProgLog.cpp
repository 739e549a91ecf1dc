// The progress dialog's display: the percentages, times and speeds that the
// encoder's reports carry, and the numbered, coloured log.
#include "ConvProg.h"

#include "ListText.h"
#include "ProgressText.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <utility>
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
    if (!DisplayLater()) ShowProgressReport();
    return 0;
}

void CConvProg::ShowProgressReport()
{
    // Taken whatever the run does; a message whose report an earlier one took
    // shows nothing. A paused run's figures stand still from the pause on,
    // also for a report that the encoder made just before it saw the pause.
    float fReportCurrent = 0, fReportOverall = 0;
    if (!TakeProgress(fReportCurrent, fReportOverall) || !m_bRunning || m_bPaused) return;

    static unsigned s_nProgressCount = 0;  // reports handled while a run was on, process-wide
    ++s_nProgressCount;
    const float fCurrent = ClampPercent(fReportCurrent);
    const float fOverall = ClampPercent(fReportOverall);
    ShowDone(fCurrent, fOverall);
    if (s_nProgressCount % TIME_TEXT_CADENCE == 0) ShowTimesAndSpeeds(fCurrent, fOverall);
}

void CConvProg::ShowDone(float fCurrent, float fOverall)
{
    SetDlgItemText(IDC_CURRENT_DONE, FormatDonePercent(fCurrent));
    SetDlgItemText(IDC_OVERALL_DONE, FormatDonePercent(fOverall));
    m_progOverall.SetPos(int(fOverall));
    m_progCurrent.SetPos(int(fCurrent));
}

void CConvProg::ShowTimesAndSpeeds(float fCurrent, float fOverall)
{
    const DWORD dwNow = GetTickCount();
    const float fFileSeconds = SecondsBetween(m_dwFileStartTick, dwNow);
    const float fBatchSeconds = SecondsBetween(m_dwStartTick, dwNow);
    if (!(fFileSeconds > 0.1f)) return;

    ShowElapsedAndSpeeds(fFileSeconds, fBatchSeconds, m_fFileDoneSeconds, m_fDoneSeconds);
    if (fCurrent > 0) m_stcCurrentEta.SetWindowText(FormatHms(RemainingSeconds(fCurrent, fFileSeconds)));
    if (fOverall > 0) m_stcOverallEta.SetWindowText(FormatHms(RemainingSeconds(fOverall, fBatchSeconds)));
}

void CConvProg::ShowElapsedAndSpeeds(float fFileSeconds, float fBatchSeconds, float fFileAudioSeconds,
                                     float fBatchAudioSeconds)
{
    m_stcCurrentElapsed.SetWindowText(FormatHmsOf(fFileSeconds));
    m_stcOverallElapsed.SetWindowText(FormatHmsOf(fBatchSeconds));
    SetDlgItemText(IDC_CURRENT_SPEED, FormatSpeed(fFileAudioSeconds, fFileSeconds));
    SetDlgItemText(IDC_OVERALL_SPEED, FormatSpeed(fBatchAudioSeconds, fBatchSeconds));
}

void CConvProg::ShowRunEnd(bool bFinished)
{
    RunEndFigures end;
    if (!GetRunEnd(end)) return;
    if (bFinished) end.fFilePercent = end.fOverallPercent = 100.0f;
    ShowDone(ClampPercent(end.fFilePercent), ClampPercent(end.fOverallPercent));
    // The same seconds and audio as the worker's "Time elapsed" and "Total
    // time elapsed" lines, so that the speeds read as the log's do.
    ShowElapsedAndSpeeds(end.fFileSeconds, end.fBatchSeconds, end.fFileAudioSeconds, end.fBatchAudioSeconds);
    m_stcCurrentEta.SetWindowText(L"00:00:00");
    m_stcOverallEta.SetWindowText(L"00:00:00");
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
    for (const PendingLogLine& line : lines) AppendLogRow(line.strText, line.nKind, line.tMade);
    ShowLogRows();
}

int CConvProg::WidestLogText(size_t nFirst, size_t nEnd)
{
    // One device context for all rows: the list's own measure takes one per text.
    const HWND hList = m_listLog.GetSafeHwnd();
    const HDC hDC = ::GetDC(hList);
    if (!hDC) return 0;
    const HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hList, WM_GETFONT, 0, 0));
    const HGDIOBJ hOldFont = hFont ? ::SelectObject(hDC, hFont) : NULL;
    int nWidest = 0;
    for (size_t i = nFirst; i < nEnd; ++i) {
        const CString& strText = m_logRows[i].strText;
        SIZE size = {};
        if (::GetTextExtentPoint32W(hDC, strText, strText.GetLength(), &size)) nWidest = std::max(nWidest, int(size.cx));
    }
    if (hOldFont) ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hList, hDC);
    return nWidest;
}

void CConvProg::FitLogColumn()
{
    // Rows are only appended, or all cleared: the widest text of the rows
    // present is the widest measured since Clear.
    if (m_nLogRowsFitted >= m_logRows.size()) return;
    const int nWidest = std::max(m_nWidestLogText, WidestLogText(m_nLogRowsFitted, m_logRows.size()));
    m_nLogRowsFitted = m_logRows.size();
    if (nWidest == m_nWidestLogText) return;
    m_nWidestLogText = nWidest;
    if (m_nLogTextMargin < 0) {
        // The first fit is the list's own, over a few rows: it gives the
        // margin that the list adds to a text's width.
        m_listLog.SetColumnWidth(3, LVSCW_AUTOSIZE);
        m_nLogTextMargin = std::max(0, m_listLog.GetColumnWidth(3) - nWidest);
    } else {
        m_listLog.SetColumnWidth(3, nWidest + m_nLogTextMargin);
    }
}

void CConvProg::AddLogLine(CString strText, short nKind)
{
    AppendLogRow(strText, nKind, std::time(nullptr));
    ShowLogRows();
}

void CConvProg::AppendLogRow(const CString& strText, short nKind, std::time_t tMade)
{
    static int s_nLogLineNumber = 0;  // never reset: a new batch and Clear continue it
    ++s_nLogLineNumber;

    LogRow row = {strText, s_nLogLineNumber, nKind, -1, -1, -1};
    std::tm local = {};
    if (tMade != std::time_t(-1) && localtime_s(&local, &tMade) == 0) {
        row.nHour = short(local.tm_hour);
        row.nMinute = short(local.tm_min);
        row.nSecond = short(local.tm_sec);
    }
    try {
        m_logRows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        // Out of memory: the line is lost, the batch goes on.
    }
}

void CConvProg::ShowLogRows()
{
    const int nRows = int(m_logRows.size());
    // The count alone leaves the scroll position; the newest row is then
    // brought into view, whatever the number of rows added.
    m_listLog.SetItemCountEx(nRows, LVSICF_NOSCROLL);
    if (nRows > 0) m_listLog.EnsureVisible(nRows - 1, FALSE);
}

void CConvProg::OnGetLogDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    if (item.iItem < 0 || size_t(item.iItem) >= m_logRows.size()) return;
    const LogRow& row = m_logRows[size_t(item.iItem)];
    if (item.mask & LVIF_PARAM) item.lParam = row.nKind;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    CString strCell;
    switch (item.iSubItem) {
    case 1:
        strCell = FormatLogNumber(row.nNumber);
        break;
    case 2:
        strCell = FormatLogTime(row.nHour, row.nMinute, row.nSecond);
        break;
    case 3:
        strCell = row.strText;
        break;
    }
    ::lstrcpynW(item.pszText, strCell, item.cchTextMax);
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
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const size_t nRow = pDraw->nmcd.dwItemSpec;
        pDraw->clrTextBk = nRow % 2 ? kOddRowBack : kEvenRowBack;
        if (nRow >= m_logRows.size()) break;
        if (m_logRows[nRow].nKind == LOG_INFO)
            pDraw->clrText = kInfoText;
        else if (m_logRows[nRow].nKind == LOG_ERROR)
            pDraw->clrText = kErrorText;
        break;
    }
    }
}

void CConvProg::OnClearLog()
{
    m_listLog.DeleteAllItems();
    std::vector<LogRow>().swap(m_logRows);
    // The rows after Clear are measured from the first, and may fit a
    // narrower column.
    m_nLogRowsFitted = 0;
    m_nWidestLogText = 0;
}
