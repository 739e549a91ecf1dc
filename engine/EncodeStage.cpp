// The last stage of a conversion, on the encoder thread: reads the encode
// ring, encodes with "lame_enc.dll" into the MP3 file, counts the encoded
// samples in the progress dialog's run state and reports the progress.
#include "ConversionTask.h"

#include "ConvProg.h"
#include "EngineHelpers.h"
#include "EngineSupport.h"
#include "InfoTag.h"
#include "LameEnc.h"
#include "Settings.h"

#include <cstdio>
#include <vector>

namespace {

constexpr float SAMPLE_SCALE = 1.0f / 65536;  // 32-bit samples to the 16-bit scale
constexpr DWORD PROGRESS_PERIOD_MS = 100;

double Percent(uint64_t nDone, uint64_t nTotal)
{
    return nTotal == 0 ? 0.0 : double(nDone) * 100 / double(nTotal);
}

void ReportProgress(const CConversionTask& task, BOOL bSend)
{
    CConvProg* pDlg = g_pConvProg;
    pDlg->PostProgress(float(Percent(pDlg->m_nFileDoneSamples, task.m_nOutSamples)),
                       float(Percent(pDlg->m_nDoneSamples, pDlg->m_nTotalSamples)), bSend);
}

void StopWithError(LPCWSTR pszLine)
{
    PostConvertLog(LOG_ERROR, pszLine);
    g_pConvProg->m_bRunning = FALSE;
}

// Reports the first failed write of a file only.
class CWriteFailure {
public:
    void Report()
    {
        if (!m_bReported) StopWithError(L"Output file write error");
        m_bReported = true;
    }
    bool Reported() const { return m_bReported; }

private:
    bool m_bReported = false;
};

BOOL WriteBlock(FILE* pFile, const BYTE* pData, DWORD nBytes)
{
    return nBytes == 0 || std::fwrite(pData, 1, nBytes, pFile) == nBytes;
}

template <typename T>
void Add(std::atomic<T>& counter, T value)  // single writer: no read-modify-write needed
{
    counter.store(counter.load() + value);
}

}  // namespace

UINT EncoderThreadProc(LPVOID pParam)
{
    static_cast<CConversionTask*>(pParam)->RunEncoder();
    return 0;
}

BOOL CConversionTask::RunEncoder()
{
    if (m_nOutFormat != AUDIO_FORMAT_MP3) return FALSE;
    BOOL bResult = FALSE;
    if (!RunCatchingAll([&] { bResult = EncodeMp3(); })) {
        g_pConvProg->m_bRunning = FALSE;
        PostConvertLogF(LOG_ERROR, L"An error occurred while encoding %s", (LPCWSTR)m_strDstPath);
        return FALSE;
    }
    return bResult;
}

BOOL CConversionTask::EncodeMp3()
{
    CConvProg* pDlg = g_pConvProg;
    HMODULE hLame = LoadLameEncLibrary();
    if (!hLame) {
        StopWithError(L"Error loading lame_enc.dll");
        AfxMessageBox(L"Error Loading Lame_enc.dll", MB_ICONERROR);
        return FALSE;
    }
    LameEntryPoints lame;
    if (!lame.Resolve(hLame)) {
        StopWithError(L"Unable to get LAME interfaces");
        AfxMessageBox(L"Unable to Get LAME Interfaces", MB_ICONERROR);
        return FALSE;
    }

    BE_CONFIG cfg;
    FillLameConfig(cfg, m_nOutRate, m_nOutChannels, g_nBitrates[g_nLameBits], g_nLameQuality);

    FILE* pFile = _wfopen(m_strDstPath, L"w+b");
    if (!pFile) {
        PostConvertLogF(LOG_ERROR, L"Error creating file %s", (LPCWSTR)m_strDstPath);
        pDlg->m_bRunning = FALSE;
        return FALSE;
    }

    DWORD nChunk = 0, nBufferSize = 0;
    HBE_STREAM hStream = NULL;
    static const wchar_t kEmpty[] = L"";
    BE_ERR err = lame.beInitStream(&cfg, &nChunk, &nBufferSize, &hStream, 0, 0, kEmpty, kEmpty, kEmpty, kEmpty,
                                   kEmpty, kEmpty, kEmpty, 0, 0, 30, 5, 16000, 2400);
    if (err == 0 && (nChunk == 0 || nBufferSize == 0)) err = DWORD(-1);  // a stream that cannot take samples
    if (err != 0) {
        PostConvertLogF(LOG_ERROR, L"Error opening encoding stream (%lu)", (unsigned long)err);
        pDlg->m_bRunning = FALSE;
        if (hStream) lame.beCloseStream(hStream);
        std::fclose(pFile);
        return FALSE;
    }

    const bool bMono = m_nOutChannels == 1;
    std::vector<BYTE> output(nBufferSize);
    std::vector<int> samples(nChunk);
    std::vector<float> left(bMono ? nChunk : nChunk / 2), right(bMono ? 0 : nChunk / 2);
    RingBuffer<int, 1>* pSource = m_pEncodeSource;
    CWriteFailure writeFailure;
    DWORD dwLast = GetTickCount();

    while (pDlg->m_bRunning) {
        if (pDlg->m_bPaused) {  // the loop's own test ends the wait when the run stops
            Sleep(100);
            continue;
        }
        if (GetTickCount() - PROGRESS_PERIOD_MS > dwLast) {
            dwLast = GetTickCount();
            ReportProgress(*this, FALSE);
        }

        uint32_t n = pSource->GetReadable(0);
        bool bLastChunk = false;
        if (n >= nChunk) {
            n = nChunk;
        } else if (m_bDecoding || m_bProcessing) {
            Sleep(1);
            continue;
        } else {
            // No producer is left: what is readable now is all there will be.
            n = pSource->GetReadable(0);
            if (n >= nChunk) n = nChunk;
            else bLastChunk = true;
        }
        pSource->Read(samples.data(), n, 0);

        DWORD nFrames, nBytes = 0;
        if (bMono) {
            for (uint32_t i = 0; i < n; ++i) left[i] = samples[i] * SAMPLE_SCALE;
            nFrames = n;
        } else {
            nFrames = n / 2;
            for (DWORD i = 0; i < nFrames; ++i) {
                left[i] = samples[2 * i] * SAMPLE_SCALE;
                right[i] = samples[2 * i + 1] * SAMPLE_SCALE;
            }
        }
        err = lame.beEncodeChunkFloatS16NI(hStream, nFrames, left.data(), bMono ? NULL : right.data(), output.data(),
                                           &nBytes);
        if (err != 0) {
            lame.beCloseStream(hStream);
            PostConvertLogF(LOG_ERROR, L"beEncodeChunk() failed (%lu)", (unsigned long)err);
            pDlg->m_bRunning = FALSE;
            std::fclose(pFile);  // without flush, second close, tag or final report
            return TRUE;
        }
        if (!WriteBlock(pFile, output.data(), nBytes)) writeFailure.Report();

        Add(pDlg->m_nFileDoneSamples, uint64_t(n));
        Add(pDlg->m_nDoneSamples, uint64_t(n));
        const float fSeconds = SamplesToSeconds(n);
        Add(pDlg->m_fDoneSeconds, fSeconds);
        Add(pDlg->m_fFileDoneSeconds, fSeconds);
        if (bLastChunk) break;
    }

    // Closing sequence: flush, close the stream and the file, tag, last report.
    DWORD nFlushed = 0;
    err = lame.beDeinitStream(hStream, output.data(), &nFlushed);
    const bool bFlushed = err == 0;
    if (!bFlushed) {
        lame.beCloseStream(hStream);
        PostConvertLogF(LOG_ERROR, L"beExitStream failed (%lu)", (unsigned long)err);
        pDlg->m_bRunning = FALSE;
    }
    if (nFlushed > 0 && !WriteBlock(pFile, output.data(), nFlushed)) writeFailure.Report();
    if (bFlushed) lame.beCloseStream(hStream);
    // Buffered data reaches the disk here; a failure is a failed write. The
    // explicit flush reports it also where fclose would not.
    const bool bFlushedToDisk = std::fflush(pFile) == 0;
    if (std::fclose(pFile) != 0 || !bFlushedToDisk) writeFailure.Report();
    // A file whose writing failed is not tagged: the library would find no
    // frame to update and show a message box of its own.
    if (bFlushed && !writeFailure.Reported() && !WriteInfoTag(lame, hStream, m_strDstPath)) writeFailure.Report();
    ReportProgress(*this, TRUE);
    return TRUE;
}
