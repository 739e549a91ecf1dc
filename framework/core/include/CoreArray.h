// Arrays of the framework. CArray<TYPE, ARG_TYPE> holds its elements by value
// in one block (GetData) and tests every index: an index outside the array
// raises CInvalidArgException. CSimpleArray raises the platform's
// array-bounds exception instead.
#pragma once

#include "CoreException.h"
#include "CoreString.h"

#include <algorithm>
#include <type_traits>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
    static_assert(!std::is_same<TYPE, bool>::value, "use BOOL: GetData needs a block of elements");

public:
    // Arguments are taken by const reference whatever ARG_TYPE says, so that
    // CArray<T, T&>::Add also accepts a temporary.
    typedef const typename std::remove_reference<ARG_TYPE>::type& ARG_IN;

    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // nGrowBy is how many elements a growth adds at least (-1: the default).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        Reserve(nNewSize);
        m_data.resize(nNewSize);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_IN newElement) { m_data[Check(nIndex)] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Grows the array as needed; the new elements in between are default-constructed.
    void SetAtGrow(INT_PTR nIndex, ARG_IN newElement) {
        if (nIndex < 0)
            AfxThrowInvalidArgException();
        if (nIndex >= GetSize()) {
            TYPE copy(newElement);  // newElement may live in this array
            SetSize(nIndex + 1);
            m_data[nIndex] = std::move(copy);
        } else {
            m_data[nIndex] = newElement;
        }
    }
    INT_PTR Add(ARG_IN newElement) {
        TYPE copy(newElement);
        Reserve(GetSize() + 1);
        m_data.push_back(std::move(copy));
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src) {
        const INT_PTR start = GetSize();
        if (&src == this) {
            CArray copy(src);
            return Append(copy);
        }
        Reserve(start + src.GetSize());
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return start;
    }
    void Copy(const CArray& src) {
        if (&src != this)
            m_data = src.m_data;
    }

    // nIndex may be GetSize() (append) or beyond (the gap is filled with default elements).
    void InsertAt(INT_PTR nIndex, ARG_IN newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0)
            AfxThrowInvalidArgException();
        TYPE copy(newElement);
        if (nIndex > GetSize())
            SetSize(nIndex);
        Reserve(GetSize() + nCount);
        m_data.insert(m_data.begin() + nIndex, nCount, copy);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (!pNewArray || nStartIndex < 0)
            AfxThrowInvalidArgException();
        const std::vector<TYPE> items(pNewArray->m_data);
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        Reserve(GetSize() + static_cast<INT_PTR>(items.size()));
        m_data.insert(m_data.begin() + nStartIndex, items.begin(), items.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

private:
    size_t Check(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(nIndex);
    }
    // Grows the block by at least the grow-by count, and geometrically beyond it.
    void Reserve(INT_PTR nSize) {
        if (static_cast<size_t>(nSize) <= m_data.capacity())
            return;
        INT_PTR grow = m_nGrowBy > 0 ? m_nGrowBy : std::max<INT_PTR>(4, GetSize() / 2);
        m_data.reserve(static_cast<size_t>(std::max(nSize, GetSize() + grow)));
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = -1;
};

class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CPtrArray : public CArray<void*, void*> {};

// A plain growable array whose out-of-range index raises the structured
// exception EXCEPTION_ARRAY_BOUNDS_EXCEEDED (not a C++ exception).
template <class T>
class CSimpleArray {
public:
    int GetSize() const { return static_cast<int>(m_data.size()); }
    T* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    BOOL Add(const T& t) { m_data.push_back(T(t)); return TRUE; }
    BOOL InsertAt(int nIndex, const T& t) {
        if (nIndex < 0 || nIndex > GetSize())
            return FALSE;
        m_data.insert(m_data.begin() + nIndex, T(t));
        return TRUE;
    }
    BOOL RemoveAt(int nIndex) {
        if (nIndex < 0 || nIndex >= GetSize())
            return FALSE;
        m_data.erase(m_data.begin() + nIndex);
        return TRUE;
    }
    void RemoveAll() { m_data.clear(); }
    int Find(const T& t) const {
        auto it = std::find(m_data.begin(), m_data.end(), t);
        return it == m_data.end() ? -1 : static_cast<int>(it - m_data.begin());
    }
    T& operator[](int nIndex) { return m_data[Check(nIndex)]; }
    const T& operator[](int nIndex) const { return m_data[Check(nIndex)]; }

private:
    size_t Check(int nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize())
            RaiseException(EXCEPTION_ARRAY_BOUNDS_EXCEEDED, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        return static_cast<size_t>(nIndex);
    }

    std::vector<T> m_data;
};
