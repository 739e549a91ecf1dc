/*
 * Reads the start of an ASF file into AsfFileProperties and refuses a file whose header is
 * malformed or whose data object runs past the end. ReadAsfHeader checks the fixed first bytes,
 * loads the whole header into memory, walks its objects for the file properties, then checks the
 * data object behind it. Each size from the file is checked before it is used to allocate or to
 * move on. On failure the properties may be partly filled, so they count only after S_OK.
 */
#include "AsfHeader.h"

#include "FileSource.h"
#include "WmaFileControl.h"

#include <cstring>
#include <vector>

namespace {

// GUIDs as they lie in the file (little-endian fields).
constexpr uint8_t kHeaderObject[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uint8_t kFilePropertiesObject[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                               0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr uint8_t kDataObject[16] = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

constexpr uint32_t kHeaderObjectSize = 30;        // GUID, size, object count, two reserved bytes
constexpr uint32_t kObjectHeaderSize = 24;        // GUID, size
constexpr uint32_t kFilePropertiesSize = 104;
constexpr uint32_t kDataObjectHeaderSize = 50;    // GUID, size, file id, packet count, reserved
constexpr uint64_t kMaxHeaderSize = 64u << 20;    // headers with pictures are large, but not this large

uint64_t Le64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The top byte is made unsigned before the shift, as a value of 0x80 or more would reach the sign
// bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

uint64_t AsfFileProperties::Length() const
{
    if (broadcast) return 0;
    // Milliseconds become 100 ns units: a preroll of 3000 is 30,000,000, so a play duration of
    // 50,000,000 leaves 20,000,000, or two seconds.
    uint64_t preroll = prerollMs * 10000;
    return playDuration > preroll ? playDuration - preroll : 0;
}

HRESULT ReadAsfHeader(FileSource& file, AsfFileProperties& props)
{
    props = AsfFileProperties{};
    const int64_t fileSize = file.Size();
    if (fileSize < 0) return WMAFILE_E_READ;

    uint8_t top[kHeaderObjectSize];
    int64_t n = file.ReadAt(0, top, sizeof top);
    if (n < 0) return file.Failure();
    // Fewer than 16 bytes can't hold the GUID and count as not WMA; a matching GUID with fewer
    // than 30 bytes counts as cut off.
    if (n < 16 || memcmp(top, kHeaderObject, 16) != 0) return WMAFILE_E_NOTWMA;
    if (n < static_cast<int64_t>(sizeof top)) return WMAFILE_E_TRUNCATED;

    const uint64_t headerSize = Le64(top + 16);
    // The least size is 30 + 104 = 134 bytes, and the upper limit bounds the allocation below.
    if (headerSize < kHeaderObjectSize + kFilePropertiesSize || headerSize > kMaxHeaderSize)
        return WMAFILE_E_NOTWMA;
    if (headerSize > static_cast<uint64_t>(fileSize)) return WMAFILE_E_TRUNCATED;

    std::vector<uint8_t> header(headerSize);
    n = file.ReadAt(0, header.data(), static_cast<uint32_t>(headerSize));
    if (n < 0) return file.Failure();
    if (static_cast<uint64_t>(n) < headerSize) return WMAFILE_E_TRUNCATED;

    // Walk the header's objects: every size must fit, or the header is damaged.
    bool haveProperties = false;
    // A size of at least 24 makes every step advance, and one no larger than the rest keeps pos
    // within headerSize, so the subtractions can't wrap.
    for (uint64_t pos = kHeaderObjectSize; pos < headerSize;) {
        if (headerSize - pos < kObjectHeaderSize) return WMAFILE_E_NOTWMA;
        const uint8_t* object = header.data() + pos;
        const uint64_t size = Le64(object + 16);
        if (size < kObjectHeaderSize || size > headerSize - pos) return WMAFILE_E_NOTWMA;
        if (memcmp(object, kFilePropertiesObject, 16) == 0) {
            if (size < kFilePropertiesSize) return WMAFILE_E_NOTWMA;
            props.playDuration = Le64(object + 64);
            props.prerollMs = Le64(object + 80);
            props.broadcast = (Le32(object + 88) & 1) != 0;
            const uint32_t minPacket = Le32(object + 92), maxPacket = Le32(object + 96);
            props.packetSize = minPacket == maxPacket ? minPacket : 0;
            haveProperties = true;
        }
        pos += size;
    }
    if (!haveProperties) return WMAFILE_E_NOTWMA;

    // The data object follows the header.
    uint8_t data[kObjectHeaderSize];
    n = file.ReadAt(headerSize, data, sizeof data);
    if (n < 0) return file.Failure();
    if (n < static_cast<int64_t>(sizeof data)) return WMAFILE_E_TRUNCATED;
    if (memcmp(data, kDataObject, 16) != 0) return WMAFILE_E_NOTWMA;
    props.dataBegin = headerSize + kDataObjectHeaderSize;
    if (props.dataBegin > static_cast<uint64_t>(fileSize)) return WMAFILE_E_TRUNCATED;
    const uint64_t dataSize = Le64(data + 16);
    // A broadcast (still being written) file may leave the size open.
    if (!props.broadcast && dataSize >= kDataObjectHeaderSize) {
        // Comparing with the bytes left after the header avoids a sum that could overflow. A
        // smaller dataSize than 50, or a broadcast, leaves dataEnd at 0 for unknown.
        if (dataSize > static_cast<uint64_t>(fileSize) - headerSize) return WMAFILE_E_TRUNCATED;
        props.dataEnd = headerSize + dataSize;
    }
    return S_OK;
}
