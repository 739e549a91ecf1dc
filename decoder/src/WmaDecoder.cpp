#include "WmaDecoder.h"

#include "WmaFileControl.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>

namespace {

constexpr int kMaxOutputChannels = 8;
constexpr int kMinOutputRate = 1000;
constexpr int kMaxOutputRate = 768000;

bool IsWmaCodec(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_WMAV1:
    case AV_CODEC_ID_WMAV2:
    case AV_CODEC_ID_WMAPRO:
    case AV_CODEC_ID_WMALOSSLESS:
    case AV_CODEC_ID_WMAVOICE:
        return true;
    default:
        return false;
    }
}

// Errors after which nothing more can be read; any other error of the
// demuxer or the codec means data that cannot be decoded: damaged audio.
bool IsFatal(int err)
{
    return err == AVERROR(ENOMEM) || err == AVERROR(EIO) || err == AVERROR_BUG || err == AVERROR_BUG2;
}

// A stream that ends short of its length by more than its longest decoded
// frame or the audio of its longest packet, plus this, has lost audio at its
// end. Intact files end one codec frame short (the codec's last frame cannot
// be decoded); the loss of the last packet cannot be told from the stream.
constexpr int64_t kMissingMs = 100;

}  // namespace

HRESULT WmaDecoder::Open(const wchar_t* path)
{
    Close();
    HRESULT hr = m_source.Open(path);
    if (SUCCEEDED(hr)) hr = ReadAsfHeader(m_source, m_asf);
    if (SUCCEEDED(hr)) hr = OpenStream();
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    ApplyOutputFormat();
    return S_OK;
}

HRESULT WmaDecoder::OpenStream()
{
    AVIOContext* avio = m_source.Avio();
    if (!avio) return FAILED(m_source.Failure()) ? m_source.Failure() : E_OUTOFMEMORY;
    m_format = avformat_alloc_context();
    if (!m_format) return E_OUTOFMEMORY;
    m_format->pb = avio;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    int ret = avformat_open_input(&m_format, nullptr, av_find_input_format("asf"), nullptr);
    if (ret < 0) {  // the context is gone with the failure
        if (m_source.Failure() != S_OK) return m_source.Failure();
        return ret == AVERROR(ENOMEM) ? E_OUTOFMEMORY : WMAFILE_E_NOTWMA;
    }

    // The first audio stream decides; everything else is not even demuxed.
    // A cover picture from the header's tags is no stream of the file's own.
    int fileStreams = 0;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        AVStream* st = m_format->streams[i];
        if (!(st->disposition & AV_DISPOSITION_ATTACHED_PIC)) ++fileStreams;
        if (m_stream < 0 && st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) m_stream = static_cast<int>(i);
        else st->discard = AVDISCARD_ALL;
    }
    if (m_stream < 0) return WMAFILE_E_NOTWMA;
    m_onlyStream = fileStreams == 1;
    const AVStream* st = m_format->streams[m_stream];
    m_scan.Start(m_asf, st->id, m_onlyStream);  // the demuxer's id is the ASF stream number
    const AVCodecParameters* par = st->codecpar;
    if (!IsWmaCodec(par->codec_id) || par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0)
        return WMAFILE_E_NOTWMA;

    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return WMAFILE_E_DECODER;
    m_codec = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_codec || !m_frame || !m_packet) return E_OUTOFMEMORY;
    if (avcodec_parameters_to_context(m_codec, par) < 0) return WMAFILE_E_DECODER;
    m_codec->pkt_timebase = st->time_base;
    m_codec->thread_count = 1;  // the object keeps no threads of its own
    if (avcodec_open2(m_codec, codec, nullptr) < 0) return WMAFILE_E_DECODER;

    m_props.sampleRate = par->sample_rate;
    m_props.channels = par->ch_layout.nb_channels;
    if (uint64_t length = m_asf.Length()) {
        m_props.frames = av_rescale(static_cast<int64_t>(length), m_props.sampleRate, 10000000);
        m_props.durationMs = static_cast<int64_t>(length / 10000);
    } else if (par->bit_rate > 0) {
        // No valid play duration: estimate from the size of the data.
        int64_t end = m_asf.dataEnd ? static_cast<int64_t>(m_asf.dataEnd) : m_source.Size();
        int64_t bits = std::max<int64_t>(0, end - static_cast<int64_t>(m_asf.dataBegin)) * 8;
        m_props.frames = av_rescale(bits, m_props.sampleRate, par->bit_rate);
        m_props.durationMs = av_rescale(bits, 1000, par->bit_rate);
    }
    return S_OK;
}

void WmaDecoder::Close()
{
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    m_source.Close();
    m_stream = -1;
    m_onlyStream = false;
    m_asf = AsfFileProperties{};
    m_scan = AsfStreamScan{};
    m_props = Properties{};
    m_converter.Reset();
    m_pending.clear();
    m_pendingPos = 0;
    m_draining = false;
    m_ended = false;
    m_failure = S_OK;
    m_decoded = 0;
    m_longestFrame = 0;
}

HRESULT WmaDecoder::SetOutputFormat(int sampleRate, int channels)
{
    if (sampleRate != 0 && (sampleRate < kMinOutputRate || sampleRate > kMaxOutputRate)) return E_INVALIDARG;
    if (channels < 0 || channels > kMaxOutputChannels) return E_INVALIDARG;
    m_wantRate = sampleRate;
    m_wantChannels = channels;
    if (IsOpen()) ApplyOutputFormat();
    return S_OK;
}

void WmaDecoder::ApplyOutputFormat()
{
    const int rate = m_wantRate ? m_wantRate : m_props.sampleRate;
    const int channels = m_wantChannels ? m_wantChannels : m_props.channels;
    if (m_converter.OutputRate() == rate && m_converter.OutputChannels() == channels) return;
    // A change in the middle of the stream drops what was decoded for the old format.
    m_converter.SetOutput(rate, channels);
    m_pending.clear();
    m_pendingPos = 0;
}

HRESULT WmaDecoder::Read(int frames, std::vector<int16_t>& out)
{
    out.clear();
    if (!IsOpen()) return WMAFILE_E_NOTOPEN;
    const size_t channels = static_cast<size_t>(m_converter.OutputChannels());
    const size_t wanted = static_cast<size_t>(frames) * channels;
    while (Pending() < wanted && !m_ended && m_failure == S_OK) {
        HRESULT hr = DecodeMore();
        if (FAILED(hr)) m_failure = hr;
    }
    // Samples decoded before a failure are delivered first; the failure follows.
    const size_t n = std::min(wanted, Pending());
    if (n == 0 && m_failure != S_OK) return m_failure;
    const auto from = m_pending.begin() + static_cast<ptrdiff_t>(m_pendingPos);
    out.assign(from, from + static_cast<ptrdiff_t>(n));
    m_pendingPos += n;
    if (m_pendingPos == m_pending.size()) {
        m_pending.clear();
        m_pendingPos = 0;
    }
    return S_OK;
}

HRESULT WmaDecoder::DecodeMore()
{
    for (;;) {
        int ret = avcodec_receive_frame(m_codec, m_frame);
        if (ret == 0) {
            HRESULT hr = S_OK;
            if (m_frame->nb_samples > 0) hr = m_converter.Convert(m_frame, m_pending);
            m_decoded += m_frame->nb_samples;
            m_longestFrame = std::max<int64_t>(m_longestFrame, m_frame->nb_samples);
            av_frame_unref(m_frame);
            return hr;
        }
        if (ret == AVERROR_EOF) {
            m_ended = true;
            HRESULT hr = m_converter.Flush(m_pending);
            return SUCCEEDED(hr) && EndsShort() ? Damaged() : hr;
        }
        if (ret != AVERROR(EAGAIN)) return FailureOf(ret);
        HRESULT hr = FeedPacket();
        if (FAILED(hr)) return hr;
    }
}

// Whether the stream ended clearly short of its length. The header's play
// duration speaks for the stream only when the file holds no other; it counts
// from 0, the stream from its first time stamp. The stream reached as far as
// its time stamps go or as its decoded frames do, whichever is further: a
// pause in the recording leaves a gap in the stamps, and a stamp clock that
// runs apart from the sample clock makes the frames fall behind the stamps.
bool WmaDecoder::EndsShort() const
{
    if (!m_onlyStream || !m_asf.Length()) return false;
    const AsfObjectSequence& objects = m_scan.Objects();
    int64_t startMs = 0, stampedMs = 0;
    if (objects.Timed()) {
        startMs = std::max<int64_t>(0, int64_t{objects.FirstMs()} - static_cast<int64_t>(m_asf.prerollMs));
        stampedMs = int64_t{objects.LatestMs()} - objects.FirstMs() + objects.StepMs();
    }
    const int rate = m_props.sampleRate;
    const int64_t expectedMs = static_cast<int64_t>(m_asf.Length() / 10000) - startMs;
    const int64_t reachedMs = std::max(stampedMs, av_rescale(m_decoded, 1000, rate));
    const int64_t toleranceMs = std::max<int64_t>(av_rescale(m_longestFrame, 1000, rate), m_scan.LongestPacketMs());
    return expectedMs - reachedMs > toleranceMs + kMissingMs;
}

// Follows the stream's media objects up to the data packet at `pos`: the
// audio after an object that was lost or came twice is not decoded.
HRESULT WmaDecoder::ScanTo(int64_t pos)
{
    if (!m_scan.ReadTo(m_source, pos)) return FAILED(m_source.Failure()) ? m_source.Failure() : WMAFILE_E_READ;
    return m_scan.Broken() ? Damaged() : S_OK;
}

HRESULT WmaDecoder::FeedPacket()
{
    if (m_draining) return WMAFILE_E_READ;  // the codec asks for input after its end
    for (;;) {
        int ret = av_read_frame(m_format, m_packet);
        if (m_source.Failure() != S_OK) {
            av_packet_unref(m_packet);
            return m_source.Failure();
        }
        if (ret == AVERROR_EOF || (ret < 0 && avio_feof(m_format->pb))) {
            if (IsCut()) return WMAFILE_E_TRUNCATED;
            HRESULT hr = ScanTo(INT64_MAX);
            if (FAILED(hr)) return hr;
            m_draining = true;
            ret = avcodec_send_packet(m_codec, nullptr);
            return ret < 0 && ret != AVERROR_EOF ? WMAFILE_E_READ : S_OK;
        }
        if (ret < 0) return FailureOf(ret);  // data the demuxer cannot parse
        if (m_packet->stream_index != m_stream) {
            av_packet_unref(m_packet);
            continue;
        }
        HRESULT hr = ScanTo(m_packet->pos);
        if (FAILED(hr)) {
            av_packet_unref(m_packet);
            return hr;
        }
        ret = avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
        return ret < 0 ? FailureOf(ret) : S_OK;
    }
}

HRESULT WmaDecoder::FailureOf(int err) const { return IsFatal(err) ? WMAFILE_E_READ : Damaged(); }

// What the rest of a file cut short while it is read looks like is no damage of its own.
HRESULT WmaDecoder::Damaged() const { return IsCut() ? WMAFILE_E_TRUNCATED : WMAFILE_E_DAMAGED; }

// Open saw the whole data object: a file cut since then is not at its end.
bool WmaDecoder::IsCut() const
{
    return m_asf.dataEnd && m_source.Size() < static_cast<int64_t>(m_asf.dataEnd);
}
