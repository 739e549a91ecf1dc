// Helpers of the engine's end-to-end tests: the process set up as Quillary's
// start-up does (decoder control registered and created, rings), tasks built
// from real files under given settings, and checks of the MP3 files written.
#pragma once

#include "BatchHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine_test {

// Registers build/dist/NCTWMAFile2.dll with Wine's regsvr32, enters COM on the
// main thread (the tests' UI thread), creates the control and the rings.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// The settings a batch is built under.
struct BatchSettings {
    short nFreq = 0;         // 0 automatic, else an index into g_nSampleRates
    short nLameChannel = 0;  // 0 automatic, 1 mono, 2 stereo
    short nLameBits = 11;    // 128 kbit/s
    std::wstring strOutputFolder;  // with a trailing backslash
};
void ApplySettings(const BatchSettings& settings);

// A task for a source file, built from the properties that the decoder
// control reports, as the main window builds a batch. Fails the test when the
// properties cannot be read.
CConversionTask TaskFor(const std::wstring& strSource);

// The texts of the log, in order.
std::vector<std::wstring> LogTexts(const CBatchHost& host);

// The lines of one file that converted: the separator and the worker's lines.
std::vector<std::wstring> ExpectedFileLines(const CConversionTask& task, const std::wstring& strDestination);
// Replaces the figures of "Time elapsed ..." lines by '#', so they compare.
std::vector<std::wstring> Normalised(std::vector<std::wstring> lines);

// The frames of an MP3 file as its frame headers give them.
struct Mp3Frames {
    int nFrames = 0;
    std::vector<int> bitrates;  // distinct kbit/s values
    int nSampleRate = 0;
    int nChannels = 0;
    bool bInfoTag = false;  // the first frame carries a written "Info" tag
};
Mp3Frames ReadMp3Frames(const std::wstring& path);

// The amplitude of a sine of the given frequency in one channel of
// interleaved samples, and the ratio of that sine's power to the rest (dB),
// over the middle of the signal.
struct ToneFit {
    double fAmplitude = 0;
    double fSnrDb = 0;
};
ToneFit FitTone(const std::vector<int16_t>& samples, int nChannels, int nChannel, int nRate, double fFreq);

// Magnitude (dB) of SoX's two-pole low-pass or high-pass (Q 0.707) at f.
double BiquadGainDb(bool bLowPass, double fCorner, double fFreq, double fRate);

}  // namespace engine_test
