// The last stage of a conversion, on the encoder thread: reads the encode
// ring, encodes with "lame_enc.dll" into the MP3 file, counts the encoded
// samples in the batch run state and reports the progress.
#include "ConversionTask.h"

#include "BatchRunState.h"
#include "InfoTag.h"
#include "LameEnc.h"
#include "OutputFile.h"
#include "PathsAndChoices.h"
#include "ProgressTimer.h"
#include "Settings.h"
#include "StageLogAndThreads.h"

#include <vector>

namespace {

constexpr float SAMPLE_SCALE = 1.0f / 65536;  // 32-bit samples to the 16-bit scale
constexpr DWORD PROGRESS_PERIOD_MS = 100;

void ReportProgress(const CConversionTask& task)
{
    CBatchRunState* pDlg = g_pConvProg;
    pDlg->PostProgress(float(DonePercent(pDlg->m_nFileDoneSamples, task.m_nOutSamples)),
                       float(DonePercent(pDlg->m_nDoneSamples, pDlg->m_nTotalSamples)));
}

// The first failure of a file's output, with the system's reason; the file
// is then not kept.
void ReportOutputFailure(const COutputFile& output)
{
    FailFileF(L"Output file write error: %s. %s", (LPCWSTR)output.Path(), (LPCWSTR)SystemErrorText(output.Error()));
}

template <typename T>
void Add(std::atomic<T>& counter, T value)  // single writer: no read-modify-write needed
{
    counter.store(counter.load() + value);
}

// The loaded library's entry points; FALSE, reported, when there are none.
BOOL LoadEncoder(LameEntryPoints& lame)
{
    HMODULE hLame = LoadLameEncLibrary();
    if (!hLame) {
        FailFile(L"Error loading lame_enc.dll");
        AfxMessageBox(L"Error Loading Lame_enc.dll", MB_ICONERROR);
        return FALSE;
    }
    if (!lame.Resolve(hLame)) {
        FailFile(L"Unable to get LAME interfaces");
        AfxMessageBox(L"Unable to Get LAME Interfaces", MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

// The MP3 file; each of its failures is reported once, when it happens.
class COutput : public COutputFile {
public:
    void Write(const BYTE* pData, DWORD nBytes)
    {
        if (!Error() && !COutputFile::Write(pData, nBytes)) ReportOutputFailure(*this);
    }
    void Close()
    {
        if (!Error() && !COutputFile::Close()) ReportOutputFailure(*this);
    }
    BOOL CheckWhole()
    {
        if (Error()) return FALSE;
        if (!COutputFile::CheckWhole()) ReportOutputFailure(*this);
        return !Error();
    }
};

// One LAME stream; beCloseStream is called exactly once, by Close or at the
// end of the scope, whichever path the encoding takes. An opened stream that
// was set up for a tag is kept by beCloseStream for the tag writer, which
// frees it; one that no tag writer took is freed at the end of the scope.
class CLameStream {
public:
    explicit CLameStream(const LameEntryPoints& lame) : m_lame(lame) {}
    ~CLameStream()
    {
        Close();
        if (m_bOpened && !m_bTagged && m_lame.lame_close) m_lame.lame_close(m_hStream);
    }
    CLameStream(const CLameStream&) = delete;
    CLameStream& operator=(const CLameStream&) = delete;

    // 0 or the library's error; a stream that cannot take samples is an error too.
    BE_ERR Open(BE_CONFIG& cfg)
    {
        static const wchar_t kEmpty[] = L"";
        BE_ERR err = m_lame.beInitStream(&cfg, &m_nChunk, &m_nBufferSize, &m_hStream, 0, 0, kEmpty, kEmpty, kEmpty,
                                         kEmpty, kEmpty, kEmpty, kEmpty, 0, 0, 30, 5, 16000, 2400);
        if (err == 0 && (m_nChunk == 0 || m_nBufferSize == 0)) err = DWORD(-1);
        // A stream whose set-up failed part way may have been freed by its close.
        m_bOpened = err == 0 && cfg.LHV1.bWriteVBRHeader;
        return err;
    }
    // Its result is not needed: the stream is given up either way.
    void Close()
    {
        if (m_hStream && !m_bClosed) m_lame.beCloseStream(m_hStream);
        m_bClosed = true;
    }
    // Called once the tag writer has taken (and freed) the stream.
    void Tagged() { m_bTagged = true; }

    const LameEntryPoints& m_lame;
    HBE_STREAM m_hStream = NULL;
    DWORD m_nChunk = 0;       // interleaved samples per call
    DWORD m_nBufferSize = 0;  // bytes of output per call at most

private:
    bool m_bClosed = false;
    bool m_bOpened = false;
    bool m_bTagged = false;
};

// Samples of one chunk, split into the library's channel buffers at its scale.
class CChannelBuffers {
public:
    CChannelBuffers(DWORD nChunk, bool bMono)
        : m_bMono(bMono), m_left(bMono ? nChunk : nChunk / 2), m_right(bMono ? 0 : nChunk / 2)
    {
    }
    // The frames of n interleaved samples.
    DWORD Split(const int* pSamples, uint32_t n)
    {
        if (m_bMono) {
            for (uint32_t i = 0; i < n; ++i) m_left[i] = pSamples[i] * SAMPLE_SCALE;
            return n;
        }
        const DWORD nFrames = n / 2;
        for (DWORD i = 0; i < nFrames; ++i) {
            m_left[i] = pSamples[2 * i] * SAMPLE_SCALE;
            m_right[i] = pSamples[2 * i + 1] * SAMPLE_SCALE;
        }
        return nFrames;
    }
    float* Left() { return m_left.data(); }
    float* Right() { return m_bMono ? NULL : m_right.data(); }

private:
    bool m_bMono;
    std::vector<float> m_left, m_right;
};

void CountEncoded(const CConversionTask& task, uint32_t n)
{
    CBatchRunState* pDlg = g_pConvProg;
    Add(pDlg->m_nFileDoneSamples, uint64_t(n));
    Add(pDlg->m_nDoneSamples, uint64_t(n));
    const float fSeconds = task.SamplesToSeconds(n);
    Add(pDlg->m_fDoneSeconds, fSeconds);
    Add(pDlg->m_fFileDoneSeconds, fSeconds);
}

// The destination that the batch asked for, before the worker took a free
// variant of it: the next free name is counted from there.
CString RequestedDestination(const CConversionTask& task)
{
    CBatchRunState* pDlg = g_pConvProg;
    const int nTask = pDlg->m_nCurTask;
    return nTask < pDlg->m_arrTasks.GetSize() ? pDlg->m_arrTasks[nTask].m_strDstPath : task.m_strDstPath;
}

// Reads a whole chunk, or once no producer is left what remains (bLastChunk);
// 0 and not the last: wait for the producers.
uint32_t TakeChunk(CConversionTask& task, int* pSamples, uint32_t nChunk, bool& bLastChunk)
{
    RingBuffer<int, 1>* pSource = task.m_pEncodeSource;
    uint32_t n = pSource->GetReadable(0);
    if (n < nChunk) {
        if (task.m_bDecoding || task.m_bProcessing) return 0;
        // No producer is left: what is readable now is all there will be.
        n = pSource->GetReadable(0);
        if (n < nChunk) bLastChunk = true;
    }
    if (n > nChunk) n = nChunk;
    pSource->Read(pSamples, n, 0);
    return n;
}

// Encodes until the source is drained or the run stops; FALSE after a failed chunk.
BOOL EncodeAll(CConversionTask& task, CLameStream& stream, COutput& output, std::vector<BYTE>& buffer)
{
    CBatchRunState* pDlg = g_pConvProg;
    const DWORD nChunk = stream.m_nChunk;
    std::vector<int> samples(nChunk);
    CChannelBuffers channels(nChunk, task.m_nOutChannels == 1);
    CProgressTimer progress(PROGRESS_PERIOD_MS);

    while (pDlg->m_bRunning) {
        if (pDlg->m_bPaused) {  // the loop's own test ends the wait when the run stops
            Sleep(100);
            continue;
        }
        if (progress.Due()) ReportProgress(task);

        bool bLastChunk = false;
        const uint32_t n = TakeChunk(task, samples.data(), nChunk, bLastChunk);
        if (n == 0 && !bLastChunk) {
            Sleep(1);  // a producer is still at work
            continue;
        }
        const DWORD nFrames = channels.Split(samples.data(), n);
        DWORD nBytes = 0;
        const BE_ERR err = stream.m_lame.beEncodeChunkFloatS16NI(stream.m_hStream, nFrames, channels.Left(),
                                                                 channels.Right(), buffer.data(), &nBytes);
        if (err != 0) {
            FailFileF(L"beEncodeChunk() failed (%lu)", (unsigned long)err);
            return FALSE;
        }
        output.Write(buffer.data(), nBytes);
        CountEncoded(task, n);
        if (bLastChunk) break;
    }
    return TRUE;
}

// Flushes the stream into the file, closes both and tags the file. The file
// is checked before the tag, so that the library is never handed a path that
// has gone, and after it. A whole file is kept even when its tag or its name
// could not be written: the line says so and names it.
void FinishFile(const CConversionTask& task, CLameStream& stream, COutput& output, std::vector<BYTE>& buffer)
{
    DWORD nFlushed = 0;
    const BE_ERR err = stream.m_lame.beDeinitStream(stream.m_hStream, buffer.data(), &nFlushed);
    if (err != 0) FailFileF(L"beExitStream failed (%lu)", (unsigned long)err);
    output.Write(buffer.data(), nFlushed);
    stream.Close();  // before the tag, which the library writes from the closed stream
    output.Close();
    // A file that failed is not tagged: it is not kept.
    if (err != 0 || task.m_bFailed || !output.CheckWhole()) return;
    const CString strPath = output.Path();
    const InfoTagResult tag = WriteInfoTag(stream.m_lame, stream.m_hStream, strPath, g_bInfoTagShortForms);
    if (tag.bStreamFreed) stream.Tagged();
    if (!tag.strStrandedAt.IsEmpty()) output.Renamed(tag.strStrandedAt);
    if (!output.CheckWhole()) return;  // reported: the file is missing or changed
    if (!tag.bTagged) {
        CString strWhy;
        if (tag.bNoAnsiPath)
            strWhy = L" Its path has characters outside the ANSI code page.";
        else if (tag.dwTempNameError != 0)
            strWhy = L" " + SystemErrorText(tag.dwTempNameError);
        PostConvertLogF(LOG_ERROR, L"Could not write the information tag of %s.%s", (LPCWSTR)strPath,
                        (LPCWSTR)strWhy);
    }
    if (!tag.strStrandedAt.IsEmpty())
        PostConvertLogF(LOG_ERROR, L"Could not give %s back its name: the MP3 file is kept as %s. %s",
                        (LPCWSTR)strPath, (LPCWSTR)tag.strStrandedAt, (LPCWSTR)SystemErrorText(tag.dwRenameError));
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
        FailFileF(L"An error occurred while encoding %s", (LPCWSTR)m_strDstPath);
        return FALSE;
    }
    return bResult;
}

BOOL CConversionTask::EncodeMp3()
{
    LameEntryPoints lame;
    if (!LoadEncoder(lame)) return FALSE;

    BE_CONFIG cfg;
    FillLameConfig(cfg, m_nOutRate, m_nOutChannels, g_nBitrates[g_nLameBits], g_nLameQuality);

    COutput output;
    const CString strChosen = m_strDstPath;
    if (!output.Create(RequestedDestination(*this), m_strDstPath)) {
        FailFileF(L"Error creating file %s. %s", (LPCWSTR)m_strDstPath, (LPCWSTR)SystemErrorText(output.Error()));
        return FALSE;
    }
    if (m_strDstPath != strChosen)  // a file took the chosen name meanwhile
        PostConvertLogF(LOG_INFO, L"Destination: %s.", (LPCWSTR)m_strDstPath);

    CLameStream stream(lame);
    const BE_ERR err = stream.Open(cfg);
    if (err != 0) {
        FailFileF(L"Error opening encoding stream (%lu)", (unsigned long)err);
        return FALSE;
    }
    std::vector<BYTE> buffer(stream.m_nBufferSize);
    if (!EncodeAll(*this, stream, output, buffer)) return TRUE;  // no flush, tag or last report after a failed chunk
    FinishFile(*this, stream, output, buffer);
    // A file stopped by the user stays, as far as it came; one that failed goes.
    if (!m_bFailed) output.Keep();
    ReportProgress(*this);  // the file's last report
    return TRUE;
}
