// Reads the data packets of an open ASF file behind the demuxer, in file
// order, and follows the media objects of the stream being decoded, so that
// an object the demuxer dropped or took twice is known before the audio
// after it is decoded.
#pragma once

#include "AsfHeader.h"
#include "AsfPackets.h"

#include <cstdint>
#include <vector>

class FileSource;

class AsfStreamScan {
public:
    // Follows `stream` (its ASF stream number) from the first data packet;
    // `onlyStream`: the file holds no other, so that a packet that cannot be
    // read held some of it. Packets of varying size cannot be found: then
    // nothing is followed.
    void Start(const AsfFileProperties& asf, int stream, bool onlyStream);

    // Reads on through the packets that begin at or before `pos` (a file
    // position; INT64_MAX: every packet). False when the file cannot be
    // read (the source's Failure says why).
    bool ReadTo(FileSource& file, int64_t pos);

    bool Broken() const { return m_objects.Broken(); }
    const AsfObjectSequence& Objects() const { return m_objects; }
    // The most time, in ms, between the first objects of the stream that two
    // packets following each other in the stream begin: what the loss of the
    // last packet, which the stream cannot show, may take at most.
    uint32_t LongestPacketMs() const { return m_longestPacketMs; }

private:
    bool Fill(FileSource& file);
    void NotePacketTime(uint32_t ms);

    uint32_t m_packetSize = 0;
    uint64_t m_next = 0;      // position of the next packet to follow
    uint64_t m_dataEnd = 0;   // 0: the data runs to the end of the file
    int m_stream = 0;
    bool m_onlyStream = false;
    AsfObjectSequence m_objects;
    bool m_packetTimed = false;  // m_packetMs is set
    uint32_t m_packetMs = 0;     // time of the first object begun in the last packet that began one
    uint32_t m_longestPacketMs = 0;
    std::vector<uint8_t> m_buffer;  // whole packets read ahead, from m_bufferAt
    uint64_t m_bufferAt = 0;
    std::vector<AsfPayload> m_payloads;
};
