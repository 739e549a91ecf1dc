/*
 * Implements one string template over std::basic_string for char and wchar_t. Lengths and
 * positions are int counts of code units, and -1 means not found. Text of the other character type
 * goes through Convert on its way in, while searching, comparing and formatting are delegated to
 * helpers such as FindChar and the Rt functions. Callers may write straight into m_str through
 * GetBuffer, and must then call ReleaseBuffer to settle the length.
 */
#include "CoreString.h"

#include "CoreException.h"
#include "StringTraits.h"

#include <algorithm>
#include <oleauto.h>

using namespace fx_string;

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR psz) {
    // A pointer value of at most 0xFFFF is a resource number packed by MAKEINTRESOURCE, not an
    // address, so this test has to come before any character is read. If the resource cannot be
    // loaded, the string stays empty and no error is raised.
    if (psz && IS_INTRESOURCE(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_str = psz;
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCYSTR psz) : m_str(Convert<XCHAR>(psz, Len(psz))) {}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR pch, int nLength) {
    // A null pointer is accepted together with length 0 and gives an empty string. The length is
    // otherwise taken as given, so zero characters inside the range are kept.
    if (nLength < 0 || (!pch && nLength > 0))
        AfxThrowInvalidArgException();
    if (nLength > 0)
        m_str.assign(pch, nLength);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(const CStringT<YCHAR>& other)
    : m_str(Convert<XCHAR>(other.GetString(), other.GetLength())) {}

// Without the clamp a negative nRepeat would turn into a huge unsigned count.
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
    // A start equal to the length is let through here, whereas the single-character search above
    // rejects it.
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
    return pszCharSet ? FindAny(m_str, pszCharSet) : -1;
}

// Out-of-range arguments are clamped, as callers cutting paths rely on.
template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int iFirst) const {
    // The full length is more than can remain after a positive iFirst; the other overload cuts it
    // down to the rest of the string.
    return Mid(iFirst, GetLength());
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int iFirst, int nCount) const {
    const int len = GetLength();
    // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" gives
    // "abc".
    iFirst = std::max(iFirst, 0);
    nCount = std::max(nCount, 0);
    if (iFirst >= len)
        return CStringT();
    // Comparing with len - iFirst avoids the sum iFirst + nCount, which could overflow for a very
    // large count. Mid(4, 10) of "abcdef" takes min(10, 2), so it gives "ef".
    nCount = std::min(nCount, len - iFirst);
    return CStringT(m_str.data() + iFirst, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Left(int nCount) const {
    return Mid(0, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Right(int nCount) const {
    // The count is limited before it is subtracted, so the start cannot become negative: Right(10)
    // of "abc" starts at 0 and returns all three characters.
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
    // When the last character was a match, i + 1 equals the length and Find returns -1, which ends
    // the loop.
    for (int i = Find(chOld); i >= 0; i = Find(chOld, i + 1)) {
        m_str[i] = chNew;
        ++count;
    }
    return count;
}

template <typename XCHAR>
int CStringT<XCHAR>::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const int oldLen = Len(pszOld);
    // An empty search text consumes nothing when it matches, so the loop below could not make
    // progress on it.
    if (oldLen == 0)
        return 0;
    // The copy keeps the replacement stable even if pszNew points into this string, which the loop
    // rewrites. A null pszNew becomes empty text, so each match is simply removed.
    const std::basic_string<XCHAR> repl(pszNew ? pszNew : std::basic_string<XCHAR>());
    int count = 0;
    // The search resumes behind the inserted text, so a replacement that contains the old text is
    // not expanded again. Replacing "a" by "aa" in "aba" gives "aabaa" and returns 2.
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
    // Indexes outside the string are moved to the nearest end: a negative one inserts at the
    // front, one past the end appends. The return value is the new length, not the position used.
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
    // The count is cut to what follows iIndex: Delete(4, 10) on "abcdef" removes two characters
    // and returns 4.
    if (nCount > 0 && iIndex < GetLength())
        m_str.erase(iIndex, std::min(nCount, GetLength() - iIndex));
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Compare(PCXSTR psz) const {
    static const XCHAR empty[1] = {0};
    // A null argument is compared as an empty string.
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
    // Measuring consumes a va_list, so it works on a copy and leaves args intact for the printing
    // pass.
    va_copy(probe, args);
    const int n = Rt::Count(pszFormat, probe);
    va_end(probe);
    // The check comes before the resize, so a format that cannot be measured leaves the string
    // unchanged.
    if (n < 0)
        AfxThrowInvalidArgException();
    const size_t old = m_str.size();
    // Only the new text is counted here. Appending "123" to "ab" has old = 2 and n = 3: the size
    // becomes 5 and printing starts at index 2 with room for 4, terminator included.
    m_str.resize(old + n);
    Rt::Print(&m_str[0] + old, n + 1, pszFormat, args);  // writes the terminator into the string's own slot
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer() {
    return &m_str[0];
}

// Grows the string but does not shrink it: GetBuffer(2) on five characters keeps all five. Until
// ReleaseBuffer is called, GetLength reports the enlarged size. The pointer is valid only until
// the string is next resized or reassigned.
template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength())
        m_str.resize(nMinBufLength);  // new characters are zero, so an unwritten tail ends the text
    return &m_str[0];
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBufferSetLength(int nLength) {
    // Unlike GetBuffer, this also cuts a longer string down to nLength.
    m_str.resize(std::max(nLength, 0));
    return &m_str[0];
}

template <typename XCHAR>
void CStringT<XCHAR>::ReleaseBuffer(int nNewLength) {
    // A negative length means the text is measured up to its first zero character.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::char_traits<XCHAR>::length(m_str.c_str()));  // c_str() ends at size()
    // The length can only stay or shrink: after GetBuffer(10) on a shorter string,
    // ReleaseBuffer(50) leaves 10 characters.
    m_str.resize(std::min<size_t>(nNewLength, m_str.size()));
}

template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadString(UINT nID) {
    // A string table entry holds at most 65535 characters.
    XCHAR buf[4096];
    // A null module name selects the executable of the process, so the string table searched is
    // the program's own and not that of a DLL.
    int n = Rt::Load(GetModuleHandle(nullptr), nID, buf, 4096);
    if (n <= 0) {
        Empty();
        return FALSE;
    }
    // The buffer holds 4095 characters and a terminator, so a result of 4095 may have been cut.
    // 4094 is accepted as whole; 4095 leads to a second load into a buffer large enough for the
    // longest entry.
    if (n < 4095) {
        m_str.assign(buf, n);
        return TRUE;
    }
    std::basic_string<XCHAR> big(65536, XCHAR(0));
    n = Rt::Load(GetModuleHandle(nullptr), nID, &big[0], 65536);
    // If the second load fails, the clamp to 0 empties the string and the method returns FALSE.
    m_str.assign(big.data(), std::max(n, 0));
    return n > 0;
}

template <typename XCHAR>
BSTR CStringT<XCHAR>::AllocSysString() const {
    const CStringT<wchar_t> wide(*this);
    // The caller owns the result and must release it with SysFreeString. Passing the length keeps
    // zero characters inside the text.
    BSTR b = SysAllocStringLen(wide.GetString(), wide.GetLength());
    if (!b)
        AfxThrowMemoryException();
    return b;
}

// The member bodies are defined in this source file, so these two lines generate the code that
// other sources link to. Another character type would need its own line.
template class CStringT<char>;
template class CStringT<wchar_t>;
