/*
 * Prepares real batches and measures what they wrote. Tests call ApplySettings before TaskFor, run
 * the task in a CBatchHost, then compare Normalised(LogTexts()) with ExpectedFileLines.
 * ReadMp3Frames walks the frame headers of the result, while FitTone and BiquadGainDb give the
 * measured and the theoretical strength of a tone, so that a filter's effect can be checked in
 * decibels.
 */
#include "EngineTestSupport.h"

#include "ControlTestSupport.h"
#include "Settings.h"
#include "SourceInfo.h"
#include "TaskBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

using namespace testing_support;

namespace engine_test {

void EngineEnvironment::SetUp()
{
    // Registration comes first, because the control is then created by its class id.
    ASSERT_EQ(control_test::RunRegsvr32(control_test::ServerPath()), 0) << "regsvr32 failed";
    ASSERT_EQ(InitEngineProcess(), S_OK) << "the decoder control cannot be created";
}

void ApplySettings(const BatchSettings& settings)
{
    g_nFreq = settings.nFreq;
    g_nLameChannel = settings.nLameChannel;
    g_nLameBits = settings.nLameBits;
    g_strOutputFolder = settings.strOutputFolder.c_str();
}

CConversionTask TaskFor(const std::wstring& strSource)
{
    SourceInfo info;
    EXPECT_TRUE(ReadSourceInfo(strSource.c_str(), info)) << Narrow(strSource);
    // Without a backslash, npos + 1 wraps to 0: the folder is empty and the whole string is the
    // file name.
    const size_t slash = strSource.find_last_of(L'\\');
    return BuildConversionTask(strSource.substr(0, slash + 1).c_str(), strSource.substr(slash + 1).c_str(),
                               AUDIO_FORMAT_WMA, info.nSampleRate, info.nChannels, info.nTotalSamples);
}

std::vector<std::wstring> LogTexts(const CBatchHost& host)
{
    std::vector<std::wstring> texts;
    for (const LogLine& line : host.Log()) texts.push_back(line.strText);
    return texts;
}

std::vector<std::wstring> ExpectedFileLines(const CConversionTask& task, const std::wstring& strDestination)
{
    // The figures are already '#', so these lines match a log only after Normalised.
    return {std::wstring(99, L'-'),
            L"Start a new converting task.",
            L"Source:  " + std::wstring(LPCWSTR(task.m_strSrcPath)) + L".",
            L"Destination: " + strDestination + L".",
            L"Time elapsed # secs, speed #x.",
            L"Converting status: OK."};
}

std::vector<std::wstring> Normalised(std::vector<std::wstring> lines)
{
    // Matches decimals only and is applied just to the elapsed-time lines, so digits in paths
    // stay: "Time elapsed 1.25 secs, speed 8.0x." becomes "Time elapsed # secs, speed #x."
    static const std::wregex figures(L"[0-9]+\\.[0-9]+");
    for (auto& line : lines)
        if (line.find(L"time elapsed") != std::wstring::npos || line.find(L"Time elapsed") == 0)
            line = std::regex_replace(line, figures, L"#");
    return lines;
}

namespace {

int BitrateKbps(int version, int index)
{
    // Indexed by the header's four-bit field. Entries 0 and 15 hold no fixed bitrate and give 0,
    // which ends the walk in ReadMp3Frames.
    static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    return version == 3 ? mpeg1[index] : mpeg2[index];
}

int SampleRate(int version, int index)
{
    // Rows follow the header's version bits: MPEG-2.5, reserved, MPEG-2, MPEG-1. Rate index 3 is
    // reserved and gives 0.
    static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    return index < 3 ? rates[version][index] : 0;
}

}  // namespace

Mp3Frames ReadMp3Frames(const std::wstring& path)
{
    std::ifstream f(path.c_str(), std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Mp3Frames out;
    std::set<int> bitrates;
    size_t pos = 0;
    while (pos + 4 <= d.size()) {
        const unsigned char* h = &d[pos];
        // A frame starts with eleven set bits. Anything else, such as a trailing tag, ends the
        // walk, and the frames counted so far are returned.
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) break;
        const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
        const int kbps = BitrateKbps(version, h[2] >> 4), rate = SampleRate(version, (h[2] >> 2) & 3);
        if (version == 1 || layer != 1 || kbps == 0 || rate == 0) break;
        const int padding = (h[2] >> 1) & 1, channels = (h[3] >> 6) == 3 ? 1 : 2;
        // Bytes per frame, rounded down: MPEG-1 at 128 kbit/s and 44100 Hz gives 144000 * 128 /
        // 44100 = 417, or 418 with padding. The zero checks above keep the division valid and pos
        // moving forward.
        const size_t length = (version == 3 ? 144000 : 72000) * kbps / rate + padding;
        if (out.nFrames == 0) {
            out.nSampleRate = rate;
            out.nChannels = channels;
            // The tag sits behind the four header bytes and the side information, whose size
            // depends on version and channels: 36 bytes into an MPEG-1 stereo frame.
            const size_t sideInfo = version == 3 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
            const size_t tag = pos + 4 + sideInfo;
            if (tag + 12 <= d.size()) {
                std::string id(reinterpret_cast<const char*>(&d[tag]), 4);
                // Big-endian frame count, present only if the lowest flag bit is set. A count of
                // zero is taken as a tag that was never filled in.
                const unsigned frames = (d[tag + 8] << 24) | (d[tag + 9] << 16) | (d[tag + 10] << 8) | d[tag + 11];
                out.bInfoTag = (id == "Info" || id == "Xing") && (d[tag + 7] & 1) && frames > 0;
            }
        }
        bitrates.insert(kbps);
        ++out.nFrames;
        pos += length;
    }
    out.bitrates.assign(bitrates.begin(), bitrates.end());
    return out;
}

ToneFit FitTone(const std::vector<int16_t>& samples, int nChannels, int nChannel, int nRate, double fFreq)
{
    const size_t frames = samples.size() / nChannels;
    // Leaves out a tenth at each end, where encoder delay and padding would disturb the fit: of
    // 1000 frames, 100 to 899 are used.
    const size_t first = frames / 10, last = frames - frames / 10;
    ToneFit fit;
    if (last <= first) return fit;
    const double w = 2 * 3.14159265358979323846 * fFreq / nRate;
    // Correlates the signal with a cosine and a sine, so the phase doesn't matter: parts of 3 and
    // 4 give an amplitude of 5.
    double c = 0, s = 0;
    for (size_t i = first; i < last; ++i) {
        const double v = samples[i * nChannels + nChannel];
        c += v * std::cos(w * i);
        s += v * std::sin(w * i);
    }
    const double n = double(last - first);
    c *= 2 / n;
    s *= 2 / n;
    double noise = 0;
    for (size_t i = first; i < last; ++i) {
        const double r = samples[i * nChannels + nChannel] - (c * std::cos(w * i) + s * std::sin(w * i));
        noise += r * r;
    }
    fit.fAmplitude = std::hypot(c, s);
    // A sine's mean power is half its squared amplitude. The floor on the noise avoids dividing by
    // zero for a perfect fit.
    const double signal = fit.fAmplitude * fit.fAmplitude / 2;
    fit.fSnrDb = 10 * std::log10(signal / std::max(noise / n, 1e-12));
    return fit;
}

double BiquadGainDb(bool bLowPass, double fCorner, double fFreq, double fRate)
{
    const double pi = 3.14159265358979323846;
    const double w0 = 2 * pi * fCorner / fRate, alpha = std::sin(w0) / (2 * 0.707), cw = std::cos(w0);
    // Both filters share the denominator, and their third numerator coefficient equals b0. At the
    // corner frequency either one gives 0.707, about -3 dB.
    const double b0 = bLowPass ? (1 - cw) / 2 : (1 + cw) / 2;
    const double b1 = bLowPass ? 1 - cw : -(1 + cw);
    const double a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
    const double w = 2 * pi * fFreq / fRate;
    // |b0 + b1 z^-1 + b0 z^-2| / |a0 + a1 z^-1 + a2 z^-2| on the unit circle
    auto mag = [w](double p0, double p1, double p2) {
        const double re = p0 + p1 * std::cos(w) + p2 * std::cos(2 * w);
        const double im = -p1 * std::sin(w) - p2 * std::sin(2 * w);
        return std::hypot(re, im);
    };
    return 20 * std::log10(mag(b0, b1, b0) / mag(a0, a1, a2));
}


}  // namespace engine_test
