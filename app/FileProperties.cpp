// The audio properties of each added file, read through the decoder control
// on the loader thread; unreadable files are marked.
#include "TALODlg.h"

#include "ConversionTask.h"
#include "ListText.h"
#include "WmaControl.h"

BOOL TestFileOpen(const CString& strPath, UINT nOpenFlags)
{
    CFile file;
    CFileException error;
    if (!file.Open(strPath, nOpenFlags, &error)) return TRUE;
    file.Close();
    return FALSE;
}

void CTALODlg::FillFileProperties(CString strPath)
{
    for (int nColumn = 5; nColumn <= 7; ++nColumn) m_wndList.SetItemText(m_nCurRow, nColumn, L"");
    FileItemInfo* pInfo = reinterpret_cast<FileItemInfo*>(m_wndList.GetItemData(m_nCurRow));
    if (!pInfo) AfxThrowMemoryException();

    if (TestFileOpen(strPath, CFile::modeRead | CFile::shareDenyWrite)) {
        pInfo->error = 1;
    } else {
        if (pInfo->format == AUDIO_FORMAT_WMA) ReadFileProperties(strPath);
        if (pInfo->channels == 0 || pInfo->sampleRate == 0 || pInfo->totalSamples == 0) pInfo->error = 1;
    }
    if (pInfo->error) {
        m_wndList.SetItemText(m_nCurRow, 2, L"Unknown");
        m_wndList.SetCellTextColor(m_nCurRow, 2, RGB(255, 0, 0), TRUE);
        return;
    }
    m_wndList.SetItemText(m_nCurRow, 5, FormatDurationCell(pInfo->duration));
    m_wndList.SetItemText(m_nCurRow, 7, FormatChannelCell(pInfo->channels));
    m_wndList.SetItemText(m_nCurRow, 6, FormatFrequencyCell(pInfo->sampleRate));
}

void CTALODlg::ReadFileProperties(CString strPath)
{
    try {
        WmaOpen(strPath);
        FileItemInfo* pInfo = reinterpret_cast<FileItemInfo*>(m_wndList.GetItemData(m_nCurRow));
        if (!pInfo) AfxThrowMemoryException();
        pInfo->channels = WmaGetChannels();
        pInfo->sampleRate = WmaGetSampleRate();
        pInfo->totalSamples = static_cast<int64_t>(pInfo->channels) * WmaGetFrameCount();
        pInfo->duration = WmaGetDurationMs() / 1000.0;
        m_dTotalSeconds += pInfo->duration;
        m_wndList.SetItemData(m_nCurRow, reinterpret_cast<DWORD_PTR>(pInfo));
        WmaClose();
    } catch (CException* e) {
        e->Delete();
        if (WmaGetIsOpen()) WmaClose();
    } catch (const _com_error&) {
        if (WmaGetIsOpen()) WmaClose();
    }
}
