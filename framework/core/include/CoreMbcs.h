// Double-byte aware searches in multi-byte text: a trail byte that equals the
// searched byte (a backslash inside a Shift-JIS character, for example) is
// never taken for a match. CStringA uses them with the ANSI code page.
#pragma once

#include "CoreTypes.h"

namespace fx {

bool IsLeadByte(unsigned char b, UINT codePage);
// Byte index of the first/last single-byte character ch at or after iStart; -1 when none.
int MbcsFind(const char* s, int len, char ch, int iStart, UINT codePage);
int MbcsReverseFind(const char* s, int len, char ch, UINT codePage);
// Byte index of the first occurrence of sub that starts on a character boundary.
int MbcsFindString(const char* s, int len, const char* sub, int subLen, int iStart, UINT codePage);

}  // namespace fx
