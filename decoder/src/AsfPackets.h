// The data packets of an ASF file as their headers describe them: which
// media objects of which stream each payload carries, and whether a stream's
// objects follow on from one another. ASF numbers each stream's media
// objects, and a fragment gives its offset in its object and the object's
// size, so a lost, repeated or cut object shows in the stream itself,
// whatever its time stamps say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AsfPayload {
    int stream = 0;           // 1 to 127
    uint32_t object = 0;      // the media object's number, modulo 2^numberBits
    int numberBits = 0;       // 0: the packet numbers no objects
    uint32_t offset = 0;      // of this fragment in its object
    uint32_t objectSize = 0;  // 0: not given
    bool timed = false;
    uint32_t timeMs = 0;      // the object's presentation time, the preroll included
    uint32_t size = 0;        // bytes of media data
    // A compressed payload holds `objects` whole objects, timed `timeDeltaMs` apart.
    bool compressed = false;
    int objects = 1;
    uint32_t timeDeltaMs = 0;
    // Where the offset and object-size fields lie in the packet (0: absent),
    // for tools that edit packets.
    size_t offsetAt = 0;
    size_t objectSizeAt = 0;
};

// The payloads of one data packet of `size` bytes. False when its headers do
// not add up (a damaged packet): `payloads` then holds those read before.
bool ParseAsfPacket(const uint8_t* packet, size_t size, std::vector<AsfPayload>& payloads);

// Follows one stream's media objects through its payloads in file order:
// their numbers count up by one, and the fragments of each follow on without
// a gap up to its size. A stream that begins inside an object (a cut file) is
// followed from its first whole object.
class AsfObjectSequence {
public:
    // Takes the stream's next payload; false once an object was lost,
    // repeated or cut short at this payload or before it.
    bool Add(const AsfPayload& payload);
    // Data of the stream was lost where no number shows it (a packet that
    // could not be read, in a file of this stream alone): the next payload
    // breaks the sequence, unless none came before.
    void Lose() { m_lost = true; }
    bool Broken() const { return m_broken; }

    // The presentation times of the objects begun so far (ms, the preroll
    // included): the first, the latest (the highest), and the last step
    // forward from one object to the next, a measure of one object's length.
    bool Timed() const { return m_timed; }
    uint32_t FirstMs() const { return m_firstMs; }
    uint32_t LatestMs() const { return m_latestMs; }
    uint32_t StepMs() const { return m_stepMs; }

private:
    bool Follows(const AsfPayload& payload) const;
    bool Continues(const AsfPayload& payload) const;
    void Begin(const AsfPayload& payload);
    void NoteTimes(const AsfPayload& payload);
    bool Break();

    bool m_started = false;   // an object has begun
    bool m_broken = false;
    bool m_lost = false;
    uint32_t m_first = 0;     // numbers of the first and the last object of the latest payload begun
    uint32_t m_last = 0;
    uint32_t m_received = 0;  // bytes of the object under way
    uint32_t m_size = 0;      // its size; 0: not given

    bool m_timed = false;
    uint32_t m_firstMs = 0;
    uint32_t m_latestMs = 0;
    uint32_t m_previousMs = 0;  // of the last object begun
    uint32_t m_stepMs = 0;
};
