// CStringT: the framework's string, a value type over std::basic_string.
// CStringW holds UTF-16, CStringA holds text in the system's ANSI code page
// (its searches step over double-byte characters), and CString is the one of
// the two that matches TCHAR: wide in Quillary, multi-byte in Mendrake.
#pragma once

#include "CoreTypes.h"

#include <cstdarg>
#include <string>
#include <type_traits>

template <typename XCHAR>
class CStringT {
public:
    typedef XCHAR XCHAR_T;
    typedef typename std::conditional<std::is_same<XCHAR, char>::value, wchar_t, char>::type YCHAR;
    typedef XCHAR* PXSTR;
    typedef const XCHAR* PCXSTR;
    typedef const YCHAR* PCYSTR;

    CStringT() = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    // A null pointer gives an empty string; MAKEINTRESOURCE(id) loads string id.
    CStringT(PCXSTR psz);
    CStringT(PCYSTR psz);  // converted through the ANSI code page
    CStringT(PCXSTR pch, int nLength);
    CStringT(const CStringT<YCHAR>& other);
    explicit CStringT(XCHAR ch, int nRepeat = 1);
    ~CStringT() = default;

    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    CStringT& operator=(PCXSTR psz);
    CStringT& operator=(PCYSTR psz);
    CStringT& operator=(const CStringT<YCHAR>& other);
    CStringT& operator=(XCHAR ch);

    CStringT& operator+=(const CStringT& s) { m_str += s.m_str; return *this; }
    CStringT& operator+=(PCXSTR psz) { if (psz) m_str += psz; return *this; }
    CStringT& operator+=(XCHAR ch) { m_str += ch; return *this; }

    operator PCXSTR() const { return m_str.c_str(); }
    PCXSTR GetString() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    // Index outside 0..GetLength()-1: CInvalidArgException.
    XCHAR GetAt(int iChar) const;
    XCHAR operator[](int iChar) const { return GetAt(iChar); }
    void SetAt(int iChar, XCHAR ch);

    // Searches return a character index or -1.
    int Find(XCHAR ch, int iStart = 0) const;
    int Find(PCXSTR pszSub, int iStart = 0) const;
    int ReverseFind(XCHAR ch) const;
    int FindOneOf(PCXSTR pszCharSet) const;

    CStringT Mid(int iFirst) const;
    CStringT Mid(int iFirst, int nCount) const;
    CStringT Left(int nCount) const;
    CStringT Right(int nCount) const;

    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    CStringT& Trim();
    CStringT& TrimLeft();
    CStringT& TrimRight();
    CStringT& Trim(XCHAR ch) { return TrimLeft(ch).TrimRight(ch); }
    CStringT& TrimLeft(XCHAR ch);
    CStringT& TrimRight(XCHAR ch);

    int Replace(XCHAR chOld, XCHAR chNew);
    int Replace(PCXSTR pszOld, PCXSTR pszNew);
    int Remove(XCHAR ch);
    int Insert(int iIndex, XCHAR ch);
    int Insert(int iIndex, PCXSTR psz);
    int Delete(int iIndex, int nCount = 1);

    // Ordinal comparisons; NoCase folds letters, Collate follows the user's locale.
    int Compare(PCXSTR psz) const;
    int CompareNoCase(PCXSTR psz) const;
    int Collate(PCXSTR psz) const;
    int CollateNoCase(PCXSTR psz) const;

    // printf-style formatting with the platform's rules: %s is a string of
    // this width, %S (or %hs, %ls) one of the other width. CStringA and
    // CStringW arguments may be passed as they are; other arguments must be
    // numbers, enums or pointers.
    template <typename... Args>
    void Format(PCXSTR pszFormat, const Args&... args) { Empty(); AppendFormatRaw(pszFormat, Arg(args)...); }
    template <typename... Args>
    void Format(UINT nFormatID, const Args&... args) {
        CStringT fmt;
        fmt.LoadString(nFormatID);
        Format(fmt.GetString(), args...);
    }
    template <typename... Args>
    void AppendFormat(PCXSTR pszFormat, const Args&... args) { AppendFormatRaw(pszFormat, Arg(args)...); }
    void FormatV(PCXSTR pszFormat, va_list args) { Empty(); AppendFormatV(pszFormat, args); }
    void AppendFormatV(PCXSTR pszFormat, va_list args);

    // Direct access: write at most nMinBufLength characters (and the
    // terminator), then ReleaseBuffer before any other member is called.
    PXSTR GetBuffer();
    PXSTR GetBuffer(int nMinBufLength);
    PXSTR GetBufferSetLength(int nLength);
    // -1: the length runs up to the first terminator in the buffer.
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void Preallocate(int nLength) { m_str.reserve(nLength > 0 ? nLength : 0); }

    // From the string table of the program's module.
    BOOL LoadString(UINT nID);
    // A new BSTR with this text (as UTF-16); the caller frees it.
    BSTR AllocSysString() const;

    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, XCHAR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(XCHAR a, const CStringT& b) { CStringT r(a); r += b; return r; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }

private:
    void AppendFormatRaw(PCXSTR pszFormat, ...);

    // Turns each Format argument into what printf expects.
    template <typename T>
    static auto Arg(const T& v) {
        if constexpr (std::is_same<T, CStringT<char>>::value || std::is_same<T, CStringT<wchar_t>>::value) {
            return v.GetString();
        } else if constexpr (std::is_array<T>::value) {
            return static_cast<const typename std::remove_extent<T>::type*>(v);
        } else {
            static_assert(std::is_arithmetic<T>::value || std::is_enum<T>::value || std::is_pointer<T>::value ||
                              std::is_null_pointer<T>::value,
                          "Format takes strings, numbers, enums and pointers");
            return v;
        }
    }

    std::basic_string<XCHAR> m_str;
};

typedef CStringT<char> CStringA;
typedef CStringT<wchar_t> CStringW;
typedef CStringT<TCHAR> CString;

extern template class CStringT<char>;
extern template class CStringT<wchar_t>;
