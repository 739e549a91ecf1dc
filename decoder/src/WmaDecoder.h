// Decodes the first audio stream of an ASF file with FFmpeg into interleaved
// 16-bit frames of the requested output format. Not thread-safe: the COM
// object serialises the calls.
#pragma once

#include "AsfHeader.h"
#include "AsfStreamScan.h"
#include "FileSource.h"
#include "SampleConverter.h"

#include <windows.h>

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

class WmaDecoder {
public:
    struct Properties {
        int sampleRate = 0;
        int channels = 0;
        int64_t frames = 0;      // at the file's own frequency
        int64_t durationMs = 0;
    };

    WmaDecoder() = default;
    ~WmaDecoder() { Close(); }
    WmaDecoder(const WmaDecoder&) = delete;
    WmaDecoder& operator=(const WmaDecoder&) = delete;

    // Closes any open file first; on failure nothing is open.
    HRESULT Open(const wchar_t* path);
    void Close();
    bool IsOpen() const { return m_format != nullptr; }
    const Properties& FileProperties() const { return m_props; }

    // 0 stands for the file's own value. Kept across Open and Close.
    HRESULT SetOutputFormat(int sampleRate, int channels);

    // Replaces `out` with at most `frames` frames; empty only at the end.
    // Audio that cannot all be decoded fails with WMAFILE_E_DAMAGED once the
    // samples decoded before the damage are delivered.
    HRESULT Read(int frames, std::vector<int16_t>& out);

private:
    HRESULT OpenStream();
    void ApplyOutputFormat();
    HRESULT DecodeMore();
    HRESULT FeedPacket();
    HRESULT ScanTo(int64_t pos);
    bool EndsShort() const;
    // WMAFILE_E_READ for an FFmpeg error after which nothing can be read, else as Damaged.
    HRESULT FailureOf(int err) const;
    HRESULT Damaged() const;
    bool IsCut() const;
    size_t Pending() const { return m_pending.size() - m_pendingPos; }

    FileSource m_source;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int m_stream = -1;
    bool m_onlyStream = false;       // the file holds no other stream
    AsfFileProperties m_asf;
    AsfStreamScan m_scan;
    Properties m_props;

    int m_wantRate = 0;
    int m_wantChannels = 0;
    SampleConverter m_converter;

    std::vector<int16_t> m_pending;  // converted, not yet delivered
    size_t m_pendingPos = 0;
    bool m_draining = false;         // the demuxer is at its end, the codec is being emptied
    bool m_ended = false;
    HRESULT m_failure = S_OK;        // reading cannot go on
    int64_t m_decoded = 0;           // frames decoded, at the file's own frequency
    int64_t m_longestFrame = 0;      // the most frames that one decoded frame held
};
