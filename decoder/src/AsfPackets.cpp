#include "AsfPackets.h"

#include <algorithm>

namespace {

// Reads the little-endian fields of one packet, never past its end.
class PacketReader {
public:
    PacketReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_size - m_pos; }
    const uint8_t* Here() const { return m_data + m_pos; }

    bool Skip(size_t n)
    {
        if (n > Left()) return false;
        m_pos += n;
        return true;
    }

    bool Byte(uint8_t& v)
    {
        if (Left() < 1) return false;
        v = m_data[m_pos++];
        return true;
    }

    // A field whose two-bit length type (the low bits of `type`) says it is
    // absent (0), a byte, a word or a double word.
    bool Field(unsigned type, uint32_t& v)
    {
        static constexpr size_t kWidth[4] = {0, 1, 2, 4};
        const size_t n = kWidth[type & 3];
        if (n > Left()) return false;
        v = 0;
        for (size_t i = n; i-- > 0;) v = (v << 8) | m_data[m_pos + i];
        m_pos += n;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

constexpr int kNumberBits[4] = {0, 8, 16, 32};

// Sub-payloads of a compressed payload: a length byte, then that many bytes,
// up to the payload's end; a zero length ends the list. -1 when one runs past it.
int CountSubPayloads(const uint8_t* data, uint32_t size)
{
    int count = 0;
    for (uint32_t at = 0; at < size;) {
        const uint32_t n = data[at];
        if (n == 0) break;
        if (n > size - at - 1) return -1;
        at += 1 + n;
        ++count;
    }
    return count;
}

}  // namespace

bool ParseAsfPacket(const uint8_t* packet, size_t size, std::vector<AsfPayload>& payloads)
{
    payloads.clear();
    PacketReader r(packet, size);
    uint8_t flags = 0, properties = 0;
    if (!r.Byte(flags)) return false;
    if (flags & 0x80) {
        // Error correction data comes first; with length type 00, its length
        // is in the low four bits. The packet's own flags follow it.
        if (!(flags & 0x60) && !r.Skip(flags & 0x0F)) return false;
        if (!r.Byte(flags)) return false;
    }
    uint32_t packetLength = 0, sequence = 0, padding = 0;
    if (!r.Byte(properties) || !r.Field(flags >> 5, packetLength) || !r.Field(flags >> 1, sequence) ||
        !r.Field(flags >> 3, padding) || !r.Skip(6))  // send time and duration
        return false;
    // A packet shorter than the file's packet size is padded up to it.
    const size_t length = packetLength ? packetLength : size;
    if (length > size || padding >= length || r.Pos() > length - padding) return false;
    const size_t end = length - padding;

    const bool multiple = flags & 1;
    unsigned count = 1, lengthType = 0;
    if (multiple) {
        uint8_t b = 0;
        if (!r.Byte(b)) return false;
        count = b & 0x3F;
        lengthType = b >> 6;
        if (lengthType == 0) return false;  // each of several payloads needs a length
    }
    for (unsigned i = 0; i < count; ++i) {
        AsfPayload p;
        uint8_t stream = 0;
        uint32_t replicated = 0;
        if (!r.Byte(stream)) return false;
        p.stream = stream & 0x7F;
        if (p.stream == 0) return false;  // streams are numbered from 1
        p.numberBits = kNumberBits[(properties >> 4) & 3];
        if (!r.Field(properties >> 4, p.object)) return false;
        if ((properties >> 2) & 3) p.offsetAt = r.Pos();
        if (!r.Field(properties >> 2, p.offset) || !r.Field(properties, replicated) || replicated > r.Left())
            return false;
        if (replicated == 1) {
            // Compressed: the offset field holds the presentation time, and
            // the one replicated byte the step between the objects' times.
            p.compressed = true;
            p.timed = true;
            p.timeMs = p.offset;
            p.timeDeltaMs = *r.Here();
            p.offset = 0;
        } else if (replicated >= 8) {
            p.objectSizeAt = r.Pos();
            p.objectSize = Le32(r.Here());
            p.timeMs = Le32(r.Here() + 4);
            p.timed = true;
        } else if (replicated != 0) {
            return false;
        }
        r.Skip(replicated);

        uint32_t dataSize = 0;
        if (multiple) {
            if (!r.Field(lengthType, dataSize)) return false;
        } else {
            if (r.Pos() > end) return false;
            dataSize = static_cast<uint32_t>(end - r.Pos());
        }
        // Data may run into the padding, never past the packet.
        if (dataSize > length - std::min(length, r.Pos())) return false;
        if (p.compressed) {
            p.objects = CountSubPayloads(r.Here(), dataSize);
            if (p.objects < 0) return false;
            if (p.objects == 0) {  // nothing in it
                r.Skip(dataSize);
                continue;
            }
        }
        p.size = dataSize;
        r.Skip(dataSize);
        payloads.push_back(p);
    }
    return true;
}

bool AsfObjectSequence::Add(const AsfPayload& p)
{
    if (m_broken) return false;
    if (m_lost) {
        if (m_started) return Break();
        m_lost = false;  // before the stream's first object: nothing to tell
    }
    if (!p.compressed && p.offset > 0) {
        if (!m_started) return true;  // the rest of an object that began before the file
        if (!Continues(p)) return Break();
        m_received += p.size;
        return m_size == 0 || m_received <= m_size || Break();
    }
    if (m_started) {
        if (m_size != 0 && m_received != m_size) return Break();  // the object before is not whole
        if (!Follows(p)) return Break();
    }
    Begin(p);
    return m_size == 0 || m_received <= m_size || Break();
}

// Whether a new object's number comes next. The objects of a compressed
// payload are numbered from the payload's number on; a writer that counts
// the payload as one object continues from its number instead.
bool AsfObjectSequence::Follows(const AsfPayload& p) const
{
    if (p.numberBits == 0) return true;
    const uint32_t mask = p.numberBits == 32 ? ~0u : (1u << p.numberBits) - 1;
    return ((p.object - m_last - 1) & mask) == 0 || ((p.object - m_first - 1) & mask) == 0;
}

// Whether a fragment carries the next bytes of the object under way.
bool AsfObjectSequence::Continues(const AsfPayload& p) const
{
    const uint32_t mask = p.numberBits == 32 ? ~0u : (1u << p.numberBits) - 1;
    return ((p.object - m_last) & mask) == 0 && p.offset == m_received;
}

void AsfObjectSequence::Begin(const AsfPayload& p)
{
    m_started = true;
    m_first = p.object;
    m_last = p.object + static_cast<uint32_t>(p.objects - 1);
    m_received = p.size;
    // The objects of a compressed payload are whole by their making.
    m_size = p.compressed ? p.size : p.objectSize;
    NoteTimes(p);
}

void AsfObjectSequence::NoteTimes(const AsfPayload& p)
{
    if (!p.timed) return;
    if (!m_timed) {
        m_timed = true;
        m_firstMs = p.timeMs;
    } else if (p.timeMs > m_previousMs) {
        m_stepMs = p.timeMs - m_previousMs;
    }
    if (p.objects > 1) m_stepMs = p.timeDeltaMs;
    m_previousMs = p.timeMs + static_cast<uint32_t>(p.objects - 1) * p.timeDeltaMs;
    m_latestMs = std::max(m_latestMs, m_previousMs);
}

bool AsfObjectSequence::Break()
{
    m_broken = true;
    return false;
}
