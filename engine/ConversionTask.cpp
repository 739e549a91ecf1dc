/*
 * Starts a task with its formats, rates and channels at -1 and converts sample counts to seconds
 * of output audio.
 */
#include "ConversionTask.h"

CConversionTask* g_pCurTask = NULL;
RingBuffer<int, 1>* g_pDecodeRing = NULL;
RingBuffer<int, 1>* g_pEncodeRing = NULL;

CConversionTask::CConversionTask()
    : m_nInFormat(-1),
      m_nInRate(-1),
      m_nInChannels(-1),
      m_nOutFormat(-1),
      m_nOutRate(-1),
      m_nOutChannels(-1),
      m_nOutSamples(0),
      m_bUseSox(TRUE),
      m_pEncodeSource(NULL)
{
}

float CConversionTask::SamplesToSeconds(uint64_t nSamples) const
{
    // Samples count across channels: at 44100 Hz stereo, 88200 make one second.
    const uint32_t nPerSecond = uint32_t(m_nOutRate) * uint32_t(m_nOutChannels);
    if (nPerSecond == 0) return 0.0f;
    return float(double(nSamples) / nPerSecond);
}
