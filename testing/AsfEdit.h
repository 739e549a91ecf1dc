// Edits of an ASF file's data packets, made on its bytes in memory, for the
// tests and measurements of damaged files: a packet zeroed, removed or
// overwritten by another, one bit of a payload header flipped.
#pragma once

#include "AsfPackets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct AsfLayout {
    size_t dataObject = 0;  // where the data object begins
    size_t dataBegin = 0;   // where its first packet begins
    size_t packetSize = 0;
    size_t packets = 0;     // whole packets in the data object
    size_t PacketAt(size_t index) const { return dataBegin + index * packetSize; }
};
// Throws std::runtime_error unless the bytes are an ASF file with packets of one size.
AsfLayout AsfLayoutOf(const std::string& asf);

// The payloads of a packet as the decoder control reads them.
std::vector<AsfPayload> AsfPayloadsOf(const std::string& asf, size_t packet);

// `count` packets from `packet` on zeroed.
std::string ZeroAsfPackets(std::string asf, size_t packet, size_t count = 1);
// Packet `to` overwritten by a copy of packet `from`.
std::string CopyAsfPacket(std::string asf, size_t from, size_t to);
// The packet taken out; the sizes and packet counts of the headers follow,
// so that the file is whole but for the packet.
std::string RemoveAsfPacket(std::string asf, size_t packet);

// One bit flipped in a payload header's field: the fragment's offset in its
// media object, or the object's size.
enum class PayloadField { Offset, ObjectSize };
std::string FlipPayloadBit(std::string asf, size_t packet, size_t payload, PayloadField field, int bit);

// `count` bytes from `at` set to zero, or to bytes of a fixed sequence.
std::string OverwriteBytes(std::string bytes, size_t at, size_t count, bool random);

// The play duration of the file properties (100 ns units, the preroll
// included) changed by `change`.
std::string WithPlayDuration(std::string asf, uint64_t (*change)(uint64_t));

}  // namespace testing_support
