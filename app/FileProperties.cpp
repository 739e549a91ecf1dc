// The audio properties of each added file, read through the decoder control
// on the loader thread; unreadable files are marked.
#include "TALODlg.h"

#include "ConversionTask.h"
#include "ListText.h"
#include "WmaControl.h"

// TRUE when the file opens with these flags; it is closed again at once.
BOOL TestFileOpen(const CString& strPath, UINT nOpenFlags)
{
    CFile file;
    CFileException error;
    if (!file.Open(strPath, nOpenFlags, &error)) return FALSE;
    file.Close();
    return TRUE;
}

void CTALODlg::FillFileProperties(CString strPath, FileItemInfo& info)
{
    if (!TestFileOpen(strPath, CFile::modeRead | CFile::shareDenyWrite)) {
        info.error = 1;
        return;
    }
    if (info.format == AUDIO_FORMAT_WMA) ReadFileProperties(strPath, info);
    if (info.channels == 0 || info.sampleRate == 0 || info.totalSamples == 0) info.error = 1;
}

void CTALODlg::ReadFileProperties(CString strPath, FileItemInfo& info)
{
    try {
        WmaOpen(strPath);
        info.channels = WmaGetChannels();
        info.sampleRate = WmaGetSampleRate();
        info.totalSamples = static_cast<int64_t>(info.channels) * WmaGetFrameCount();
        info.duration = WmaGetDurationMs() / 1000.0;
        WmaClose();
    } catch (CException* e) {
        e->Delete();
        if (WmaGetIsOpen()) WmaClose();
    } catch (const _com_error&) {
        if (WmaGetIsOpen()) WmaClose();
    }
}

void CTALODlg::ShowFileProperties(int nRow, const FileItemInfo& info)
{
    if (info.error) {
        m_wndList.SetItemText(nRow, 2, L"Unknown");
        m_wndList.SetCellTextColor(nRow, 2, RGB(255, 0, 0), TRUE);
        return;
    }
    m_wndList.SetItemText(nRow, 5, FormatDurationCell(info.duration));
    m_wndList.SetItemText(nRow, 7, FormatChannelCell(info.channels));
    m_wndList.SetItemText(nRow, 6, FormatFrequencyCell(info.sampleRate));
}
