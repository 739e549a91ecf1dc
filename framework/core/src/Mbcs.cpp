/*
 * Searches byte strings in a multi-byte code page without taking the second byte of a character
 * for a character of its own. The searches step through the text with CharLen, which relies on a
 * lead-byte table. TableFor builds such tables from GetCPInfo and keeps them in a small cache
 * whose lookup and filling are guarded by a mutex.
 */
#include "CoreMbcs.h"

#include <cstring>
#include <mutex>

namespace fx {
namespace {

// Lead-byte ranges of a code page, looked up once per code page.
struct LeadTable {
    // The initial value marks a slot that has not been filled.
    UINT codePage = 0xFFFFFFFF;
    bool lead[256] = {};
};

const LeadTable& TableFor(UINT codePage) {
    static std::mutex lock;
    static LeadTable cache[4];
    static int next = 0;
    std::lock_guard<std::mutex> guard(lock);
    for (const LeadTable& t : cache) {
        if (t.codePage == codePage)
            return t;
    }
    LeadTable& t = cache[next];
    next = (next + 1) % 4;
    t = LeadTable();
    CPINFO info;
    // For a single-byte or unknown code page the table stays all false, so each byte counts as one
    // character.
    if (GetCPInfo(codePage, &info) && info.MaxCharSize > 1) {
        // LeadByte holds pairs of first and last byte, ended by two zeros. Code page 932 gives
        // 0x81 to 0x9F and 0xE0 to 0xFC.
        for (int i = 0; i + 1 < MAX_LEADBYTES && (info.LeadByte[i] || info.LeadByte[i + 1]); i += 2) {
            for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
                t.lead[b] = true;
        }
    }
    t.codePage = codePage;
    return t;
}

// Length in bytes of the character at s[i]: 2 for a lead byte followed by a trail byte.
inline int CharLen(const LeadTable& t, const char* s, int len, int i) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes. A lead byte at the very
    // end counts as 1, so a step cannot pass len.
    return (t.lead[static_cast<unsigned char>(s[i])] && i + 1 < len) ? 2 : 1;
}

}  // namespace

bool IsLeadByte(unsigned char b, UINT codePage) {
    return TableFor(codePage).lead[b];
}

int MbcsFind(const char* s, int len, char ch, int iStart, UINT codePage) {
    const LeadTable& t = TableFor(codePage);
    // The walk starts at 0 even for a later iStart, because lead and trail bytes can only be told
    // apart from the beginning. In code page 932 the pair 0x83 0x5C is one character, and its
    // second byte is not reported as a backslash.
    for (int i = 0; i < len; i += CharLen(t, s, len, i)) {
        if (i >= iStart && s[i] == ch && CharLen(t, s, len, i) == 1)
            return i;
    }
    return -1;
}

int MbcsReverseFind(const char* s, int len, char ch, UINT codePage) {
    const LeadTable& t = TableFor(codePage);
    // Scans forward and remembers the last match, since stepping backwards could not tell a trail
    // byte from a character.
    int found = -1;
    for (int i = 0; i < len; i += CharLen(t, s, len, i)) {
        if (s[i] == ch && CharLen(t, s, len, i) == 1)
            found = i;
    }
    return found;
}

int MbcsFindString(const char* s, int len, const char* sub, int subLen, int iStart, UINT codePage) {
    const LeadTable& t = TableFor(codePage);
    for (int i = 0; i + subLen <= len; i += CharLen(t, s, len, i)) {
        // Comparing only at character starts prevents a match that begins in the middle of a
        // double-byte character.
        if (i >= iStart && std::memcmp(s + i, sub, subLen) == 0)
            return i;
    }
    return -1;
}

}  // namespace fx
