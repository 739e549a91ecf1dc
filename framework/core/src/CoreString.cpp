#include "CoreString.h"

#include "CoreException.h"
#include "CoreMbcs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mbstring.h>
#include <oleauto.h>

namespace {

// Conversions between the two widths go through the ANSI code page.
std::wstring Widen(const char* s, int len) {
    if (len <= 0)
        return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, s, len, nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, s, len, &out[0], n);
    return out;
}

std::string Narrow(const wchar_t* s, int len) {
    if (len <= 0)
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, s, len, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, s, len, &out[0], n, nullptr, nullptr);
    return out;
}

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

// Width-specific pieces of the C runtime and the platform.
struct Rt {
    static int Count(const wchar_t* f, va_list a) { return _vscwprintf(f, a); }
    static int Count(const char* f, va_list a) { return _vscprintf(f, a); }
    static int Print(wchar_t* d, size_t n, const wchar_t* f, va_list a) { return _vsnwprintf(d, n, f, a); }
    static int Print(char* d, size_t n, const char* f, va_list a) { return _vsnprintf(d, n, f, a); }
    static int Cmp(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
    static int Cmp(const char* a, const char* b) { return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)); }
    static int ICmp(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
    static int ICmp(const char* a, const char* b) { return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)); }
    static int Coll(const wchar_t* a, const wchar_t* b, DWORD flags) { return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - CSTR_EQUAL; }
    static int Coll(const char* a, const char* b, DWORD flags) { return CompareStringA(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - CSTR_EQUAL; }
    static bool Space(wchar_t c) { return iswspace(c) != 0; }
    static bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static int Load(HINSTANCE h, UINT id, wchar_t* buf, int n) { return LoadStringW(h, id, buf, n); }
    static int Load(HINSTANCE h, UINT id, char* buf, int n) { return LoadStringA(h, id, buf, n); }
};

// Case mapping: the platform's tables for UTF-16; for ANSI text only
// single-byte characters change, double-byte ones stay as they are.
void ChangeCase(std::wstring& s, bool upper) {
    if (!s.empty())
        upper ? CharUpperBuffW(&s[0], static_cast<DWORD>(s.size())) : CharLowerBuffW(&s[0], static_cast<DWORD>(s.size()));
}
void ChangeCase(std::string& s, bool upper) {
    const int len = static_cast<int>(s.size());
    for (int i = 0; i < len; ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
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
int FindChar(const std::wstring& s, wchar_t ch, int iStart) {
    size_t p = s.find(ch, iStart);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
int FindChar(const std::string& s, char ch, int iStart) {
    return fx::MbcsFind(s.data(), static_cast<int>(s.size()), ch, iStart, CP_ACP);
}
int FindLast(const std::wstring& s, wchar_t ch) {
    size_t p = s.rfind(ch);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
int FindLast(const std::string& s, char ch) {
    return fx::MbcsReverseFind(s.data(), static_cast<int>(s.size()), ch, CP_ACP);
}
int FindSub(const std::wstring& s, const wchar_t* sub, int iStart) {
    size_t p = s.find(sub, iStart);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}
int FindSub(const std::string& s, const char* sub, int iStart) {
    return fx::MbcsFindString(s.data(), static_cast<int>(s.size()), sub, static_cast<int>(strlen(sub)), iStart, CP_ACP);
}

template <typename C>
int Len(const C* s) {
    return s ? static_cast<int>(std::char_traits<C>::length(s)) : 0;
}

}  // namespace

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR psz) {
    if (psz && IS_INTRESOURCE(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_str = psz;
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCYSTR psz) : m_str(Convert<XCHAR>(psz, Len(psz))) {}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR pch, int nLength) {
    if (nLength < 0 || (!pch && nLength > 0))
        AfxThrowInvalidArgException();
    if (nLength > 0)
        m_str.assign(pch, nLength);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(const CStringT<YCHAR>& other)
    : m_str(Convert<XCHAR>(other.GetString(), other.GetLength())) {}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(XCHAR ch, int nRepeat) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(PCXSTR psz) {
    if (!psz)
        m_str.clear();
    else
        m_str = std::basic_string<XCHAR>(psz);  // psz may point into m_str
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(PCYSTR psz) {
    m_str = Convert<XCHAR>(psz, Len(psz));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(const CStringT<YCHAR>& other) {
    m_str = Convert<XCHAR>(other.GetString(), other.GetLength());
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(XCHAR ch) {
    m_str.assign(1, ch);
    return *this;
}

template <typename XCHAR>
XCHAR CStringT<XCHAR>::GetAt(int iChar) const {
    if (iChar < 0 || iChar >= GetLength())
        AfxThrowInvalidArgException();
    return m_str[iChar];
}

template <typename XCHAR>
void CStringT<XCHAR>::SetAt(int iChar, XCHAR ch) {
    if (iChar < 0 || iChar >= GetLength())
        AfxThrowInvalidArgException();
    m_str[iChar] = ch;
}

template <typename XCHAR>
int CStringT<XCHAR>::Find(XCHAR ch, int iStart) const {
    if (iStart < 0 || iStart >= GetLength())
        return -1;
    return FindChar(m_str, ch, iStart);
}

template <typename XCHAR>
int CStringT<XCHAR>::Find(PCXSTR pszSub, int iStart) const {
    if (!pszSub || iStart < 0 || iStart > GetLength())
        return -1;
    return FindSub(m_str, pszSub, iStart);
}

template <typename XCHAR>
int CStringT<XCHAR>::ReverseFind(XCHAR ch) const {
    return FindLast(m_str, ch);
}

template <typename XCHAR>
int CStringT<XCHAR>::FindOneOf(PCXSTR pszCharSet) const {
    for (int i = 0; pszCharSet && pszCharSet[i]; ++i) {
        int p = Find(pszCharSet[i]);
        if (p >= 0) {
            int best = p;
            for (int j = i + 1; pszCharSet[j]; ++j) {
                int q = Find(pszCharSet[j]);
                if (q >= 0 && q < best)
                    best = q;
            }
            return best;
        }
    }
    return -1;
}

// Out-of-range arguments are clamped, as callers cutting paths rely on.
template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int iFirst) const {
    return Mid(iFirst, GetLength());
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int iFirst, int nCount) const {
    const int len = GetLength();
    iFirst = std::max(iFirst, 0);
    nCount = std::max(nCount, 0);
    if (iFirst >= len)
        return CStringT();
    nCount = std::min(nCount, len - iFirst);
    return CStringT(m_str.data() + iFirst, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Left(int nCount) const {
    return Mid(0, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Right(int nCount) const {
    nCount = std::min(std::max(nCount, 0), GetLength());
    return Mid(GetLength() - nCount, nCount);
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeUpper() {
    ChangeCase(m_str, true);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeLower() {
    ChangeCase(m_str, false);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim() {
    return TrimLeft().TrimRight();
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft() {
    size_t i = 0;
    while (i < m_str.size() && Rt::Space(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight() {
    size_t n = m_str.size();
    while (n > 0 && Rt::Space(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft(XCHAR ch) {
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == ch)
        ++i;
    m_str.erase(0, i);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight(XCHAR ch) {
    size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == ch)
        --n;
    m_str.resize(n);
    return *this;
}

template <typename XCHAR>
int CStringT<XCHAR>::Replace(XCHAR chOld, XCHAR chNew) {
    int count = 0;
    for (int i = Find(chOld); i >= 0; i = Find(chOld, i + 1)) {
        m_str[i] = chNew;
        ++count;
    }
    return count;
}

template <typename XCHAR>
int CStringT<XCHAR>::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const int oldLen = Len(pszOld);
    if (oldLen == 0)
        return 0;
    const std::basic_string<XCHAR> repl(pszNew ? pszNew : std::basic_string<XCHAR>());
    int count = 0;
    for (int i = Find(pszOld); i >= 0; i = Find(pszOld, i + static_cast<int>(repl.size()))) {
        m_str.replace(i, oldLen, repl);
        ++count;
    }
    return count;
}

template <typename XCHAR>
int CStringT<XCHAR>::Remove(XCHAR ch) {
    const size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

template <typename XCHAR>
int CStringT<XCHAR>::Insert(int iIndex, XCHAR ch) {
    iIndex = std::min(std::max(iIndex, 0), GetLength());
    m_str.insert(m_str.begin() + iIndex, ch);
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Insert(int iIndex, PCXSTR psz) {
    iIndex = std::min(std::max(iIndex, 0), GetLength());
    if (psz)
        m_str.insert(iIndex, std::basic_string<XCHAR>(psz));
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Delete(int iIndex, int nCount) {
    iIndex = std::max(iIndex, 0);
    if (nCount > 0 && iIndex < GetLength())
        m_str.erase(iIndex, std::min(nCount, GetLength() - iIndex));
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Compare(PCXSTR psz) const {
    static const XCHAR empty[1] = {0};
    return Rt::Cmp(m_str.c_str(), psz ? psz : empty);
}

template <typename XCHAR>
int CStringT<XCHAR>::CompareNoCase(PCXSTR psz) const {
    static const XCHAR empty[1] = {0};
    return Rt::ICmp(m_str.c_str(), psz ? psz : empty);
}

template <typename XCHAR>
int CStringT<XCHAR>::Collate(PCXSTR psz) const {
    static const XCHAR empty[1] = {0};
    return Rt::Coll(m_str.c_str(), psz ? psz : empty, 0);
}

template <typename XCHAR>
int CStringT<XCHAR>::CollateNoCase(PCXSTR psz) const {
    static const XCHAR empty[1] = {0};
    return Rt::Coll(m_str.c_str(), psz ? psz : empty, NORM_IGNORECASE);
}

template <typename XCHAR>
void CStringT<XCHAR>::AppendFormatRaw(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

template <typename XCHAR>
void CStringT<XCHAR>::AppendFormatV(PCXSTR pszFormat, va_list args) {
    if (!pszFormat)
        AfxThrowInvalidArgException();
    va_list probe;
    va_copy(probe, args);
    const int n = Rt::Count(pszFormat, probe);
    va_end(probe);
    if (n < 0)
        AfxThrowInvalidArgException();
    const size_t old = m_str.size();
    m_str.resize(old + n);
    Rt::Print(&m_str[0] + old, n + 1, pszFormat, args);  // writes the terminator into the string's own slot
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer() {
    return &m_str[0];
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength())
        m_str.resize(nMinBufLength);  // new characters are zero, so an unwritten tail ends the text
    return &m_str[0];
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBufferSetLength(int nLength) {
    m_str.resize(std::max(nLength, 0));
    return &m_str[0];
}

template <typename XCHAR>
void CStringT<XCHAR>::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::char_traits<XCHAR>::length(m_str.c_str()));  // c_str() ends at size()
    m_str.resize(std::min<size_t>(nNewLength, m_str.size()));
}

template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadString(UINT nID) {
    // A string table entry holds at most 65535 characters.
    XCHAR buf[4096];
    int n = Rt::Load(GetModuleHandle(nullptr), nID, buf, 4096);
    if (n <= 0) {
        Empty();
        return FALSE;
    }
    if (n < 4095) {
        m_str.assign(buf, n);
        return TRUE;
    }
    std::basic_string<XCHAR> big(65536, XCHAR(0));
    n = Rt::Load(GetModuleHandle(nullptr), nID, &big[0], 65536);
    m_str.assign(big.data(), std::max(n, 0));
    return n > 0;
}

template <typename XCHAR>
BSTR CStringT<XCHAR>::AllocSysString() const {
    const CStringT<wchar_t> wide(*this);
    BSTR b = SysAllocStringLen(wide.GetString(), wide.GetLength());
    if (!b)
        AfxThrowMemoryException();
    return b;
}

template class CStringT<char>;
template class CStringT<wchar_t>;
