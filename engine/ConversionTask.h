// One conversion job, WMA file in, MP3 file out, and the stages that run it:
// decoding on the batch worker's thread, the SoX chain on a thread of its own,
// and the MP3 encoder on a third.
#pragma once

#include "FrameworkCore.h"
#include "RingBuffer.h"

#include <atomic>
#include <cstdint>

// Format ids.
constexpr int AUDIO_FORMAT_MP3 = 2;  // the only output format
constexpr int AUDIO_FORMAT_WMA = 3;  // the only input format

// A flag of a running task that the stage threads share. A producer flag is
// set while its stage still writes samples, and cleared after the stage's
// last ring write, so that a consumer that sees it clear also sees every
// sample (sequentially consistent stores and loads). A task is copied before
// it runs; the copy takes the flag's value.
class TaskFlag {
public:
    TaskFlag() = default;
    TaskFlag(const TaskFlag& other) : m_bValue(other.m_bValue.load()) {}
    TaskFlag& operator=(const TaskFlag& other)
    {
        m_bValue = other.m_bValue.load();
        return *this;
    }
    TaskFlag& operator=(BOOL bValue)
    {
        m_bValue = bValue;
        return *this;
    }
    operator BOOL() const { return m_bValue.load(); }

private:
    std::atomic<BOOL> m_bValue{FALSE};
};

// Copied by value: the batch keeps one per file and the worker converts its
// own copy.
class CConversionTask {
public:
    CConversionTask();

    // Playing time of that many interleaved output samples.
    float SamplesToSeconds(uint64_t nSamples) const;

    // Converts the file on the worker's thread: starts the SoX thread (which
    // starts the encoder) and decodes into the decode ring. TRUE when decoding
    // ran to its end without a failure.
    BOOL Convert();
    BOOL TestSourceFile(const CString& strPath, UINT nOpenFlags);
    BOOL DecodeWma();
    BOOL RunSoxChain();   // on the SoX thread
    BOOL RunEncoder();    // on the encoder thread
    BOOL EncodeMp3();

    CString m_strSrcPath;
    int m_nInFormat;
    int m_nInRate;
    int m_nInChannels;
    CString m_strDstPath;
    int m_nOutFormat;
    int m_nOutRate;
    int m_nOutChannels;
    uint64_t m_nOutSamples;  // the 100 % mark of the file's progress
    BOOL m_bUseSox;
    TaskFlag m_bDecoding;    // the decoding stage still writes the decode ring
    TaskFlag m_bProcessing;  // the SoX stage still writes the encode ring
    // A stage failed this file (FailFile), as opposed to a stop by the user;
    // set before the run is stopped, so a stage that sees the stop sees it.
    TaskFlag m_bFailed;
    RingBuffer<int, 1>* m_pEncodeSource;  // not owned
};

// The task being converted: the batch worker's own copy.
extern CConversionTask* g_pCurTask;

// Thread functions of the stages; the parameter is the task.
UINT SoxThreadProc(LPVOID pParam);
UINT EncoderThreadProc(LPVOID pParam);
