#include "AsfStreamScan.h"

#include "FileSource.h"

#include <algorithm>

namespace {
// Packets are read ahead in blocks of about this size.
constexpr uint32_t kReadAheadBytes = 64 * 1024;
}  // namespace

void AsfStreamScan::Start(const AsfFileProperties& asf, int stream, bool onlyStream)
{
    *this = AsfStreamScan{};
    m_packetSize = asf.packetSize;
    m_next = asf.dataBegin;
    m_dataEnd = asf.dataEnd;
    m_stream = stream;
    m_onlyStream = onlyStream;
}

bool AsfStreamScan::ReadTo(FileSource& file, int64_t pos)
{
    while (m_packetSize != 0 && !Broken() && static_cast<int64_t>(m_next) <= pos) {
        if (m_next < m_bufferAt || m_next + m_packetSize > m_bufferAt + m_buffer.size()) {
            if (!Fill(file)) return false;
            if (m_buffer.empty()) break;  // no whole packet is left
        }
        const uint8_t* packet = m_buffer.data() + (m_next - m_bufferAt);
        // A packet whose headers do not add up is skipped: the objects it
        // held are missing from the count. Where a loss is a multiple of
        // the count's range, only the packet shows it.
        if (!ParseAsfPacket(packet, m_packetSize, m_payloads) && m_onlyStream) m_objects.Lose();
        bool begun = false;
        for (const AsfPayload& payload : m_payloads) {
            if (payload.stream != m_stream) continue;
            if (!m_objects.Add(payload)) break;
            if (!begun && payload.timed && (payload.compressed || payload.offset == 0)) {
                begun = true;
                NotePacketTime(payload.timeMs);
            }
        }
        m_next += m_packetSize;
    }
    return true;
}

void AsfStreamScan::NotePacketTime(uint32_t ms)
{
    if (m_packetTimed && ms > m_packetMs) m_longestPacketMs = std::max(m_longestPacketMs, ms - m_packetMs);
    m_packetTimed = true;
    m_packetMs = ms;
}

// Reads the whole packets from m_next on, up to the read-ahead size.
bool AsfStreamScan::Fill(FileSource& file)
{
    m_buffer.clear();
    m_bufferAt = m_next;
    const int64_t size = file.Size();
    if (size < 0) return false;
    uint64_t end = m_dataEnd ? std::min<uint64_t>(m_dataEnd, size) : size;
    if (end <= m_next) return true;
    const uint64_t packets = std::min<uint64_t>((end - m_next) / m_packetSize,
                                                std::max<uint32_t>(1, kReadAheadBytes / m_packetSize));
    m_buffer.resize(packets * m_packetSize);
    const int64_t n = file.ReadAt(m_next, m_buffer.data(), static_cast<uint32_t>(m_buffer.size()));
    if (n < 0) {
        m_buffer.clear();
        return false;
    }
    m_buffer.resize(static_cast<size_t>(n) / m_packetSize * m_packetSize);  // a file cut meanwhile
    return true;
}
