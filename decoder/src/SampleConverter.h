// Turns decoded frames of any sample format, layout and frequency into
// interleaved signed 16-bit samples of the output frequency and channel count,
// with libswresample (which also does the plain format change bit-exactly as
// the ffmpeg command line does).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

struct AVFrame;
struct SwrContext;

class SampleConverter {
public:
    SampleConverter() = default;
    ~SampleConverter() { Reset(); }
    SampleConverter(const SampleConverter&) = delete;
    SampleConverter& operator=(const SampleConverter&) = delete;

    // The output format for the frames that follow; drops what is buffered.
    void SetOutput(int sampleRate, int channels);
    int OutputRate() const { return m_outRate; }
    int OutputChannels() const { return m_outChannels; }
    // Forgets the input format and whatever the resampler holds.
    void Reset();

    // Appends the converted samples of `frame` to `out`.
    HRESULT Convert(const AVFrame* frame, std::vector<int16_t>& out);
    // Appends what the resampler still holds (its delay) at the end of the stream.
    HRESULT Flush(std::vector<int16_t>& out);

private:
    HRESULT Configure(const AVFrame* frame);
    HRESULT Run(const uint8_t* const* in, int inFrames, std::vector<int16_t>& out);

    SwrContext* m_swr = nullptr;
    AVChannelLayout m_inLayout{};  // as the frames name it
    int m_inRate = 0;
    int m_inFormat = -1;
    int m_outRate = 0;
    int m_outChannels = 0;
};
