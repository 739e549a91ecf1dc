// What the control reads from an ASF file's header itself, before FFmpeg
// sees it: the file properties (length) and where the data object ends, so
// that a damaged or cut-off file is refused at Open.
#pragma once

#include <windows.h>

#include <cstdint>

class FileSource;

struct AsfFileProperties {
    uint64_t playDuration = 0;  // 100 ns units, preroll included
    uint64_t prerollMs = 0;
    bool broadcast = false;     // sizes and durations are not valid
    uint32_t packetSize = 0;    // of every data packet; 0 when they vary
    uint64_t dataBegin = 0;     // first byte of the data packets
    uint64_t dataEnd = 0;       // one past the data object, 0 when unknown

    // Play length without the preroll, in 100 ns units; 0 when unknown.
    uint64_t Length() const;
};

// S_OK, WMAFILE_E_NOTWMA (not ASF, damaged header), WMAFILE_E_TRUNCATED
// (the header or the data object runs past the end of the file), or the
// file's read error.
HRESULT ReadAsfHeader(FileSource& file, AsfFileProperties& props);
