// How a batch turns one listed source file into a conversion task under the
// current settings: destination name, output frequency and channel count
// (automatic ones included) and the expected number of output samples.
#pragma once

#include "ConversionTask.h"

// The output folder followed by the name cut after its last '.' and "mp3";
// a name without a '.' gives "mp3".
CString MakeDestinationPath(const CString& strOutputFolder, const CString& strName);

// Output channels for a source from the channel setting (0 automatic, 1 mono, else stereo).
int ChooseOutputChannels(int nLameChannel, int nInChannels);
// Output frequency from the frequency setting (0 automatic, else a table index).
int ChooseOutputRate(int nFreq, int nInRate);
// The source's interleaved sample count scaled to the output format, lowered
// to whole output frames.
uint64_t ExpectedOutputSamples(uint64_t nSourceSamples, int nInRate, int nInChannels, int nOutRate,
                               int nOutChannels);

// A task for the source strFolder + strName (strFolder ends in a backslash)
// whose properties the decoder control reported, under the current settings.
CConversionTask BuildConversionTask(const CString& strFolder, const CString& strName, int nInFormat, int nInRate,
                                    int nInChannels, uint64_t nSourceSamples);
