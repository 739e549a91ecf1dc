/*
 * Edits the bytes of an ASF file held in a string. AsfLayoutOf reads the headers and yields the
 * place and size of the packets; the packet edits call it before they change anything and turn
 * packet numbers into byte offsets with PacketAt. The edits work on a string taken by value and
 * return it, so a caller that passes a copy keeps its own bytes.
 */
#include "AsfEdit.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

// The length is passed because a zero byte inside the literal would otherwise end the string
// early.
const std::string kFileProperties("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
const std::string kDataObject("\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);

template <typename T>
T Get(const std::string& bytes, size_t at)
{
    if (at + sizeof(T) > bytes.size()) throw std::runtime_error("not an ASF file: a field past the end");
    T v;
    memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// Checks no range itself: its callers pass a value just read by Get from the same offset, and Get
// has checked it.
template <typename T>
void Put(std::string& bytes, size_t at, T v)
{
    memcpy(&bytes[at], &v, sizeof v);
}

size_t FilePropertiesAt(const std::string& asf)
{
    const size_t at = asf.find(kFileProperties);
    if (at == std::string::npos) throw std::runtime_error("not an ASF file: no file properties");
    return at;
}

}  // namespace

AsfLayout AsfLayoutOf(const std::string& asf)
{
    AsfLayout layout;
    // The header object starts at byte 0 and the data object follows it, so the header's size is
    // the data object's offset.
    layout.dataObject = static_cast<size_t>(Get<uint64_t>(asf, 16));
    if (asf.compare(layout.dataObject, 16, kDataObject) != 0) throw std::runtime_error("not an ASF file: no data");
    const size_t properties = FilePropertiesAt(asf);
    const uint32_t minPacket = Get<uint32_t>(asf, properties + 92);
    if (minPacket == 0 || minPacket != Get<uint32_t>(asf, properties + 96))
        throw std::runtime_error("ASF packets of varying size");
    layout.dataBegin = layout.dataObject + 50;
    layout.packetSize = minPacket;
    // A cut file ends before its stated size, so the nearer end counts. With the data object at
    // 5000, a stated size of 32050 and packets of 3200, a whole file has 10 packets; one cut at
    // 20000 bytes has (20000 - 5050) / 3200 = 4.
    const size_t dataEnd = std::min<size_t>(asf.size(), layout.dataObject + Get<uint64_t>(asf, layout.dataObject + 16));
    layout.packets = dataEnd > layout.dataBegin ? (dataEnd - layout.dataBegin) / minPacket : 0;
    return layout;
}

std::vector<AsfPayload> AsfPayloadsOf(const std::string& asf, size_t packet)
{
    const AsfLayout layout = AsfLayoutOf(asf);
    std::vector<AsfPayload> payloads;
    if (packet >= layout.packets ||
        !ParseAsfPacket(reinterpret_cast<const uint8_t*>(asf.data()) + layout.PacketAt(packet), layout.packetSize,
                        payloads))
        throw std::runtime_error("no such ASF packet, or a damaged one");
    return payloads;
}

std::string ZeroAsfPackets(std::string asf, size_t packet, size_t count)
{
    const AsfLayout layout = AsfLayoutOf(asf);
    return OverwriteBytes(std::move(asf), layout.PacketAt(packet), count * layout.packetSize, false);
}

std::string CopyAsfPacket(std::string asf, size_t from, size_t to)
{
    const AsfLayout layout = AsfLayoutOf(asf);
    asf.replace(layout.PacketAt(to), layout.packetSize, asf, layout.PacketAt(from), layout.packetSize);
    return asf;
}

std::string RemoveAsfPacket(std::string asf, size_t packet)
{
    const AsfLayout layout = AsfLayoutOf(asf);
    // The erased packet lies behind the headers, so this offset still holds after the erase.
    const size_t properties = FilePropertiesAt(asf);
    asf.erase(layout.PacketAt(packet), layout.packetSize);
    const uint64_t size = layout.packetSize;
    Put(asf, layout.dataObject + 16, Get<uint64_t>(asf, layout.dataObject + 16) - size);
    Put(asf, layout.dataObject + 40, Get<uint64_t>(asf, layout.dataObject + 40) - 1);
    Put(asf, properties + 40, Get<uint64_t>(asf, properties + 40) - size);  // the file's size
    Put(asf, properties + 56, Get<uint64_t>(asf, properties + 56) - 1);     // its packet count
    return asf;
}

std::string FlipPayloadBit(std::string asf, size_t packet, size_t payload, PayloadField field, int bit)
{
    const std::vector<AsfPayload> payloads = AsfPayloadsOf(asf, packet);
    if (payload >= payloads.size()) throw std::runtime_error("no such payload");
    const size_t at = field == PayloadField::Offset ? payloads[payload].offsetAt : payloads[payload].objectSizeAt;
    if (at == 0) throw std::runtime_error("the payload has no such field");
    // The field's position counts from the packet's start. Bit 11 is bit 3 of the field's second
    // byte: 11 / 8 = 1 and 11 % 8 = 3.
    char& byte = asf[AsfLayoutOf(asf).PacketAt(packet) + at + bit / 8];
    byte = static_cast<char>(byte ^ (1 << (bit % 8)));
    return asf;
}

std::string OverwriteBytes(std::string bytes, size_t at, size_t count, bool random)
{
    uint32_t seed = 20261218;
    // Clips the range to the string: of 100 bytes, 20 from 90 on become 10, and 20 from 150 on
    // become none.
    count = std::min(count, bytes.size() - std::min(at, bytes.size()));
    for (size_t i = at; i < at + count; ++i)
        bytes[i] = random ? static_cast<char>((seed = seed * 1103515245 + 12345) >> 16) : '\0';
    return bytes;
}

std::string WithPlayDuration(std::string asf, uint64_t (*change)(uint64_t))
{
    const size_t at = FilePropertiesAt(asf) + 64;
    Put(asf, at, change(Get<uint64_t>(asf, at)));
    return asf;
}

}  // namespace testing_support
