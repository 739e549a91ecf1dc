// The progress dialog's display: the percentages, times and speeds that the
// encoder's reports carry, and the numbered, coloured log.
#include "ConvProg.h"

#include "ListText.h"
#include "ProgressText.h"

#include <ctime>
#include <vector>

namespace {

constexpr COLORREF kOddRowBack = RGB(243, 245, 252);
constexpr COLORREF kEvenRowBack = RGB(255, 255, 255);
constexpr COLORREF kInfoText = RGB(0, 0, 255);
constexpr COLORREF kErrorText = RGB(255, 0, 0);

// The times and speeds follow every tenth report, about once a second.
constexpr unsigned TIME_TEXT_CADENCE = 10;

}  // namespace

LRESULT CConvProg::OnConvertProgress(WPARAM, LPARAM)
{
    // Taken whatever the run does; a message whose report an earlier one took shows nothing.
    float fReportCurrent = 0, fReportOverall = 0;
    if (!TakeProgress(fReportCurrent, fReportOverall) || !m_bRunning) return 0;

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
    // Every line made since the last message, added with the list's redraw
    // held: the list is drawn and scrolled once per burst, not once per line.
    const std::vector<PendingLogLine> lines = TakeLogLines();
    if (lines.empty()) return 0;
    m_listLog.SetRedraw(FALSE);
    for (const PendingLogLine& line : lines) InsertLogRow(line.strText, line.nKind, line.tMade);
    m_listLog.SetRedraw(TRUE);
    m_listLog.EnsureVisible(m_listLog.GetItemCount() - 1, FALSE);
    m_listLog.Invalidate();
    return 0;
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

    const int nRow = m_listLog.InsertItem(LVIF_TEXT | LVIF_STATE, m_listLog.GetItemCount(), L"", 0, 0, 0, 0);
    if (nRow < 0) return nRow;  // the list is out of memory: the line is lost, the batch goes on
    m_listLog.SetItemData(nRow, DWORD_PTR(nKind));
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
