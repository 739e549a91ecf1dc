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
      m_bDecoding(FALSE),
      m_bProcessing(FALSE),
      m_pEncodeSource(NULL)
{
}

CConversionTask::CConversionTask(const CConversionTask& other)
    : m_strSrcPath(other.m_strSrcPath),
      m_nInFormat(other.m_nInFormat),
      m_nInRate(other.m_nInRate),
      m_nInChannels(other.m_nInChannels),
      m_strDstPath(other.m_strDstPath),
      m_nOutFormat(other.m_nOutFormat),
      m_nOutRate(other.m_nOutRate),
      m_nOutChannels(other.m_nOutChannels),
      m_nOutSamples(other.m_nOutSamples),
      m_bUseSox(other.m_bUseSox),
      m_bDecoding(other.m_bDecoding.load()),
      m_bProcessing(other.m_bProcessing.load()),
      m_pEncodeSource(other.m_pEncodeSource)
{
}

CConversionTask& CConversionTask::operator=(const CConversionTask& other)
{
    m_strSrcPath = other.m_strSrcPath;
    m_nInFormat = other.m_nInFormat;
    m_nInRate = other.m_nInRate;
    m_nInChannels = other.m_nInChannels;
    m_strDstPath = other.m_strDstPath;
    m_nOutFormat = other.m_nOutFormat;
    m_nOutRate = other.m_nOutRate;
    m_nOutChannels = other.m_nOutChannels;
    m_nOutSamples = other.m_nOutSamples;
    m_bUseSox = other.m_bUseSox;
    m_bDecoding = other.m_bDecoding.load();
    m_bProcessing = other.m_bProcessing.load();
    m_pEncodeSource = other.m_pEncodeSource;
    return *this;
}

CConversionTask::~CConversionTask() = default;

float CConversionTask::SamplesToSeconds(uint64_t nSamples) const
{
    const uint32_t nPerSecond = uint32_t(m_nOutRate) * uint32_t(m_nOutChannels);
    if (nPerSecond == 0) return 0.0f;
    return float(double(nSamples) / nPerSecond);
}
