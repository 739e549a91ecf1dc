/*
 * Combines a source's properties with the current settings into a conversion task. The helpers
 * take the settings as arguments; only BuildConversionTask reads the channel, frequency and folder
 * globals, so a task keeps the choices in force when it was built.
 */
#include "TaskBuilder.h"

#include "PathsAndChoices.h"
#include "Settings.h"

CString MakeDestinationPath(const CString& strOutputFolder, const CString& strName)
{
    const int nDot = strName.ReverseFind(L'.');
    // Keeping the dot makes "song.flac" into "song.mp3"; without a dot nDot is -1 and nothing of
    // the name is kept.
    return strOutputFolder + strName.Left(nDot + 1) + L"mp3";
}

int ChooseOutputChannels(int nLameChannel, int nInChannels)
{
    // Automatic keeps mono as mono and brings 6 channels down to 2.
    if (nLameChannel == 0) return UINT(nInChannels) < 2 ? nInChannels : 2;
    return nLameChannel == 1 ? 1 : 2;
}

int ChooseOutputRate(int nFreq, int nInRate)
{
    return nFreq != 0 ? g_nSampleRates[nFreq] : GetAutoSampleRate(nInRate);
}

uint64_t ExpectedOutputSamples(uint64_t nSourceSamples, int nInRate, int nInChannels, int nOutRate,
                               int nOutChannels)
{
    const double fIn = double(uint32_t(nInRate)) * double(uint32_t(nInChannels));
    // Guards the division and the remainder below against zero.
    if (fIn == 0 || nOutChannels <= 0) return 0;
    const double fRatio = double(uint32_t(nOutRate * nOutChannels)) / fIn;
    const uint64_t n = uint64_t(double(nSourceSamples) * fRatio);
    // Seven stereo samples at an unchanged format become 6, which is three whole frames.
    return n - n % uint64_t(nOutChannels);
}

CConversionTask BuildConversionTask(const CString& strFolder, const CString& strName, int nInFormat, int nInRate,
                                    int nInChannels, uint64_t nSourceSamples)
{
    CConversionTask task;
    task.m_strSrcPath = strFolder + strName;
    task.m_nInFormat = nInFormat;
    task.m_nInRate = nInRate;
    task.m_nInChannels = nInChannels;
    task.m_strDstPath = MakeDestinationPath(g_strOutputFolder, strName);
    task.m_nOutFormat = AUDIO_FORMAT_MP3;
    task.m_nOutChannels = ChooseOutputChannels(g_nLameChannel, nInChannels);
    task.m_nOutRate = ChooseOutputRate(g_nFreq, nInRate);
    // Needs the output rate and channel count set just above.
    task.m_nOutSamples =
        ExpectedOutputSamples(nSourceSamples, nInRate, nInChannels, task.m_nOutRate, task.m_nOutChannels);
    task.m_bUseSox = TRUE;
    return task;
}
