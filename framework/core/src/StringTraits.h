// Width-specific primitives behind CStringT: conversions, the C runtime's
// printf and comparison functions, case mapping and searches. UTF-16 text is
// handled ordinally; ANSI text steps over double-byte characters.
#pragma once

#include "CoreMbcs.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mbstring.h>
#include <string>
#include <type_traits>

namespace fx_string {

// Conversions between the two widths go through the ANSI code page.
inline std::wstring Widen(const char* s, int len) {
    // The platform reads a length of zero as an error and -1 as "up to the terminator", so both
    // are turned away here and give an empty string.
    if (len <= 0)
        return std::wstring();
    // Called without a buffer, the function returns the number of wide characters needed. As len
    // is explicit, no terminator is needed or counted, and n can be smaller than len, since a
    // double-byte character becomes one wide character.
    int n = MultiByteToWideChar(CP_ACP, 0, s, len, nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, s, len, &out[0], n);
    return out;
}

// It works in two passes like Widen, but the result can be longer than len: in a double-byte code
// page one wide character may take two bytes. A character with no form in the code page is
// replaced, and the null last argument means the caller is not told.
inline std::string Narrow(const wchar_t* s, int len) {
    if (len <= 0)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, s, len, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, s, len, &out[0], n, nullptr, nullptr);
    return out;
}

// C, the target width, has to be named by the caller; the overload is chosen by the source. The
// branch must be constexpr, because the one not taken returns the other string type and would not
// compile.
template <typename C>
std::basic_string<C> Convert(const char* s, int len) {
    if constexpr (std::is_same<C, char>::value)
        return std::string(s, len);
    else
        return Widen(s, len);
}
template <typename C>
std::basic_string<C> Convert(const wchar_t* s, int len) {
    if constexpr (std::is_same<C, wchar_t>::value)
        return std::wstring(s, len);
    else
        return Narrow(s, len);
}

// Width-specific functions of the C runtime and the platform.
struct Rt {
    // The result leaves out the terminator, so a buffer needs one character more. The call uses up
    // the argument list: counting and then printing takes a separate va_copy for each.
    static int Count(const wchar_t* f, va_list a) { return _vscwprintf(f, a); }
    static int Count(const char* f, va_list a) { return _vscprintf(f, a); }
    // n counts characters, not bytes. Output of exactly n characters is written without a
    // terminator, and longer output gives a negative result.
    static int Print(wchar_t* d, size_t n, const wchar_t* f, va_list a) { return _vsnwprintf(d, n, f, a); }
    static int Print(char* d, size_t n, const char* f, va_list a) { return _vsnprintf(d, n, f, a); }
    static int Cmp(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
    static int Cmp(const char* a, const char* b) { return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)); }
    static int ICmp(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
    static int ICmp(const char* a, const char* b) { return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)); }
    // The platform answers 1, 2 or 3 for less, equal and greater, so subtracting CSTR_EQUAL, which
    // is 2, gives -1, 0 or 1. A failed call returns 0 and comes out as -2.
    static int Coll(const wchar_t* a, const wchar_t* b, DWORD flags) { return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - CSTR_EQUAL; }
    static int Coll(const char* a, const char* b, DWORD flags) { return CompareStringA(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - CSTR_EQUAL; }
    static bool Space(wchar_t c) { return iswspace(c) != 0; }
    // Fixed ASCII ranges keep the answer independent of the locale, and no byte from 0x80 up is
    // taken for a space.
    static bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static int Load(HINSTANCE h, UINT id, wchar_t* buf, int n) { return LoadStringW(h, id, buf, n); }
    static int Load(HINSTANCE h, UINT id, char* buf, int n) { return LoadStringA(h, id, buf, n); }
};

// Case mapping: the platform's tables for UTF-16; for ANSI text only
// single-byte characters change, double-byte ones stay as they are.
inline void ChangeCase(std::wstring& s, bool upper) {
    if (!s.empty())
        upper ? CharUpperBuffW(&s[0], static_cast<DWORD>(s.size())) : CharLowerBuffW(&s[0], static_cast<DWORD>(s.size()));
}
inline void ChangeCase(std::string& s, bool upper) {
    const int len = static_cast<int>(s.size());
    for (int i = 0; i < len; ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // Both bytes of a pair are stepped over, because a second byte can look like a letter:
        // 0x83 0x61 would otherwise turn into 0x83 0x41, a different character. A lead byte at the
        // very end has no partner and goes to the last branch.
        if (fx::IsLeadByte(b, CP_ACP) && i + 1 < len) {
            ++i;
        } else if (b < 0x80) {
            if (upper && b >= 'a' && b <= 'z')
                s[i] = static_cast<char>(b - 'a' + 'A');
            else if (!upper && b >= 'A' && b <= 'Z')
                s[i] = static_cast<char>(b - 'A' + 'a');
        } else {
            upper ? CharUpperBuffA(&s[i], 1) : CharLowerBuffA(&s[i], 1);
        }
    }
}

// Searches: ordinal for UTF-16, double-byte aware for ANSI text.
inline int FindChar(const std::wstring& s, wchar_t ch, int iStart) {
    // A start past the end finds nothing and gives -1.
    size_t p = s.find(ch, iStart);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
inline int FindChar(const std::string& s, char ch, int iStart) {
    return fx::MbcsFind(s.data(), static_cast<int>(s.size()), ch, iStart, CP_ACP);
}
inline int FindLast(const std::wstring& s, wchar_t ch) {
    size_t p = s.rfind(ch);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
inline int FindLast(const std::string& s, char ch) {
    return fx::MbcsReverseFind(s.data(), static_cast<int>(s.size()), ch, CP_ACP);
}
inline int FindSub(const std::wstring& s, const wchar_t* sub, int iStart) {
    // An empty sub matches at iStart itself, as long as that is not past the end.
    size_t p = s.find(sub, iStart);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
inline int FindSub(const std::string& s, const char* sub, int iStart) {
    return fx::MbcsFindString(s.data(), static_cast<int>(s.size()), sub, static_cast<int>(strlen(sub)), iStart, CP_ACP);
}

inline int FindAny(const std::wstring& s, const wchar_t* set) {
    size_t p = s.find_first_of(set);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
inline int FindAny(const std::string& s, const char* set) {
    const int len = static_cast<int>(s.size());
    // The zero test guards strchr, which also matches the set's own terminator. Stepping over
    // pairs keeps a second byte of 0x5C from being reported as a backslash.
    for (int i = 0; i < len; ++i) {
        if (fx::IsLeadByte(static_cast<unsigned char>(s[i]), CP_ACP) && i + 1 < len)
            ++i;  // a double-byte character is never one of the set's bytes
        else if (s[i] && strchr(set, s[i]))
            return i;
    }
    return -1;
}

// A null pointer counts as length 0. The result is in code units, so a double-byte character
// counts as two.
template <typename C>
int Len(const C* s) {
    return s ? static_cast<int>(std::char_traits<C>::length(s)) : 0;
}

}  // namespace fx_string
