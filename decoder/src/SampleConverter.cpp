/*
 * Keeps one libswresample context set up for the format of the latest frame and appends its 16-bit
 * output to the caller's vector. Convert compares each frame with the remembered input format; on
 * a difference it flushes the old context into the same vector, then builds a new one, so the
 * samples stay in order. SetOutput has to come before the first Convert, since Configure uses the
 * output rate and channel count it stores.
 */
#include "SampleConverter.h"

#include "WmaFileControl.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace {

// The layout of a frame; a decoder that names only the channel count gets
// the usual layout for it, as the ffmpeg command line assumes.
AVChannelLayout LayoutOf(const AVFrame* frame)
{
    AVChannelLayout layout{};
    if (frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && av_channel_layout_copy(&layout, &frame->ch_layout) == 0)
        return layout;
    av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    return layout;
}

}  // namespace

void SampleConverter::SetOutput(int sampleRate, int channels)
{
    Reset();
    m_outRate = sampleRate;
    m_outChannels = channels;
}

void SampleConverter::Reset()
{
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_inLayout);
    m_inRate = 0;
    m_inFormat = -1;
}

HRESULT SampleConverter::Configure(const AVFrame* frame)
{
    Reset();
    AVChannelLayout inLayout = LayoutOf(frame);
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_outChannels);
    int ret = swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, m_outRate, &inLayout,
                                  static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    av_channel_layout_uninit(&inLayout);
    if (ret >= 0) ret = swr_init(m_swr);
    // The frame's own layout is remembered, not the default put in for an unspecified one: Convert
    // compares against the frame, and the filled-in layout would differ every time and rebuild the
    // context for each frame.
    if (ret >= 0) ret = av_channel_layout_copy(&m_inLayout, &frame->ch_layout);
    if (ret < 0) {
        swr_free(&m_swr);
        return WMAFILE_E_FORMAT;
    }
    m_inRate = frame->sample_rate;
    m_inFormat = frame->format;
    return S_OK;
}

HRESULT SampleConverter::Convert(const AVFrame* frame, std::vector<int16_t>& out)
{
    if (!m_swr || frame->format != m_inFormat || frame->sample_rate != m_inRate ||
        av_channel_layout_compare(&frame->ch_layout, &m_inLayout) != 0) {
        // The stream changed its format: keep what the old set-up still holds.
        if (m_swr) {
            HRESULT hr = Flush(out);
            if (FAILED(hr)) return hr;
        }
        HRESULT hr = Configure(frame);
        if (FAILED(hr)) return hr;
    }
    return Run(frame->extended_data, frame->nb_samples, out);
}

HRESULT SampleConverter::Flush(std::vector<int16_t>& out)
{
    if (!m_swr) return S_OK;
    size_t before;
    // Null input makes the resampler give out its delay, perhaps in several portions; a pass that
    // adds nothing ends the loop.
    do {
        before = out.size();
        HRESULT hr = Run(nullptr, 0, out);
        if (FAILED(hr)) return hr;
    } while (out.size() != before);
    return S_OK;
}

HRESULT SampleConverter::Run(const uint8_t* const* in, int inFrames, std::vector<int16_t>& out)
{
    // This is an upper bound in samples per channel, so the vector is grown first and trimmed
    // after: with room 1200, got 1152 and 2 channels it grows by 2400 values and keeps 2304.
    int room = swr_get_out_samples(m_swr, inFrames);
    if (room < 0) return WMAFILE_E_FORMAT;
    if (room == 0) return S_OK;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * m_outChannels);
    auto* dst = reinterpret_cast<uint8_t*>(out.data() + start);
    int got = swr_convert(m_swr, &dst, room, const_cast<const uint8_t**>(in), inFrames);
    if (got < 0) {
        out.resize(start);
        return WMAFILE_E_FORMAT;
    }
    out.resize(start + static_cast<size_t>(got) * m_outChannels);
    return S_OK;
}
