// The first stage of a conversion, on the batch worker's thread: checks the
// source, starts the SoX thread and decodes the file into the decode ring.
#include "ConversionTask.h"

#include "BatchRunState.h"
#include "StageLogAndThreads.h"
#include "WmaControl.h"

#include <vector>

namespace {

// Access to the samples of one array from the control; destroys it at the end.
class CSampleBlock {
public:
    explicit CSampleBlock(SAFEARRAY* pArray) : m_pArray(pArray) {}
    ~CSampleBlock()
    {
        if (m_pData) SafeArrayUnaccessData(m_pArray);
        if (m_pArray) SafeArrayDestroy(m_pArray);
    }
    CSampleBlock(const CSampleBlock&) = delete;
    CSampleBlock& operator=(const CSampleBlock&) = delete;

    // The number of samples, at most nMax, and access to them. Anything but a
    // one-dimensional array of 16-bit elements is refused.
    long Open(long nMax)
    {
        if (!m_pArray) return 0;
        if (SafeArrayGetDim(m_pArray) != 1 || SafeArrayGetElemsize(m_pArray) != sizeof(short))
            AfxThrowInvalidArgException();
        LONG lo = 0, hi = -1;
        if (FAILED(SafeArrayGetLBound(m_pArray, 1, &lo)) || FAILED(SafeArrayGetUBound(m_pArray, 1, &hi)))
            AfxThrowInvalidArgException();
        long n = hi >= lo ? hi - lo + 1 : 0;
        if (n > nMax) n = nMax;
        if (n > 0 && FAILED(SafeArrayAccessData(m_pArray, reinterpret_cast<void**>(&m_pData))))
            AfxThrowInvalidArgException();
        return n;
    }
    const short* Data() const { return m_pData; }

private:
    SAFEARRAY* m_pArray;
    short* m_pData = nullptr;
};

}  // namespace

BOOL CConversionTask::TestSourceFile(const CString& strPath, UINT nOpenFlags)
{
    CFile file;
    CFileException ex;
    if (!file.Open(strPath, nOpenFlags, &ex)) {
        WCHAR szError[1024] = L"";
        ex.GetErrorMessage(szError, 1024);
        PostConvertLogF(LOG_ERROR, L"File Error: %s", szError);
        return FALSE;
    }
    file.Close();
    return TRUE;
}

BOOL CConversionTask::Convert()
{
    CBatchRunState* pDlg = g_pConvProg;
    g_pCurTask = this;
    m_bDecoding = TRUE;
    pDlg->RetireStageThreads();

    if (!TestSourceFile(m_strSrcPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        m_bFailed = TRUE;
        pDlg->m_bRunning = FALSE;
        return FALSE;
    }

    HRESULT hrCom = E_FAIL;
    if (m_nInFormat == AUDIO_FORMAT_WMA) hrCom = CoInitializeEx(NULL, COINIT_MULTITHREADED);

    BOOL bResult = FALSE;
    HRESULT hrControl = S_OK;  // of a failing control call
    BOOL bNoException = RunCatchingAll([&] {
        BOOL bStarted;
        if (m_bUseSox) {
            m_pEncodeSource = g_pEncodeRing;
            bStarted = StartStageThread(SoxThreadProc, this, pDlg->m_pSoxThread);
        } else {
            m_pEncodeSource = g_pDecodeRing;
            bStarted = StartStageThread(EncoderThreadProc, this, pDlg->m_pEncodeThread);
        }
        if (!bStarted) AfxThrowMemoryException();
        try {
            bResult = m_nInFormat == AUDIO_FORMAT_WMA ? DecodeWma() : FALSE;
        } catch (const _com_error& e) {
            hrControl = e.Error();
            throw;
        }
    });
    if (!bNoException) {
        // Damaged audio gets a line of its own after the one every decoding failure gets.
        if (hrControl == WMAFILE_E_DAMAGED) {
            PostConvertLogF(LOG_ERROR, L"An error occurred while decoding %s", (LPCWSTR)m_strSrcPath);
            FailFileF(L"The audio of %s is damaged.", (LPCWSTR)m_strSrcPath);
        } else {
            FailFileF(L"An error occurred while decoding %s", (LPCWSTR)m_strSrcPath);
        }
        bResult = FALSE;
    }

    m_bDecoding = FALSE;
    if (SUCCEEDED(hrCom)) CoUninitialize();
    return bResult;
}

BOOL CConversionTask::DecodeWma()
{
    WmaSetOutputFormat(m_nInRate, m_nInChannels);
    WmaOpen(m_strSrcPath);

    const long nBlock = 128 * long(m_nInChannels);
    std::vector<int> samples(nBlock > 0 ? nBlock : 0);
    while (g_pConvProg->m_bRunning) {
        // Only a block that the ring can take whole is read.
        if (g_pDecodeRing->GetFree() < uint32_t(nBlock)) {
            Sleep(1);
            continue;
        }
        CSampleBlock block(WmaReadSamples(128));
        const long n = block.Open(nBlock);
        const short* pSrc = block.Data();
        for (long i = 0; i < n; ++i) samples[i] = (int(pSrc[i]) * 65536) & g_nSampleMask;
        g_pDecodeRing->Write(samples.data(), uint32_t(n));
        Sleep(0);
        if (n == 0) break;
    }

    WmaClose();
    return TRUE;
}
