// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: a hash table with a fixed number of
// buckets (InitHashTable; 17 unless set) and entries allocated in blocks of
// nBlockSize. Keys are hashed with HashKey<ARG_KEY> and compared with
// CompareElements; both are overloaded for strings, so that
// CMap<CString, LPCTSTR, ...> looks up by text.
#pragma once

#include "CoreException.h"
#include "CoreString.h"

#include <memory>
#include <type_traits>
#include <vector>

template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
    // Integers and pointers: drop the low bits that alignment keeps equal.
    return static_cast<UINT>(static_cast<ULONG_PTR>(key) >> 4);
}
template <class C>
inline UINT FxHashText(const C* s) {
    UINT h = 0;
    while (s && *s)
        h = (h << 5) + h + static_cast<UINT>(*s++);
    return h;
}
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return FxHashText(key); }
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return FxHashText(key); }
template <>
inline UINT HashKey<const CStringA&>(const CStringA& key) { return FxHashText(key.GetString()); }
template <>
inline UINT HashKey<const CStringW&>(const CStringW& key) { return FxHashText(key.GetString()); }
template <>
inline UINT HashKey<CStringA>(CStringA key) { return FxHashText(key.GetString()); }
template <>
inline UINT HashKey<CStringW>(CStringW key) { return FxHashText(key.GetString()); }

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return *pElement1 == *pElement2;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    class CPair {
    public:
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

    explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    virtual ~CMap() { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the bucket count; takes effect while the map is empty.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        if (m_nCount != 0 || hashSize == 0)
            return;
        m_buckets.clear();
        m_nHashTableSize = hashSize;
        if (bAllocNow)
            m_buckets.assign(hashSize, nullptr);
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        const Node* node = Find(key);
        if (!node)
            return FALSE;
        rValue = node->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    CPair* PLookup(ARG_KEY key) { return Find(key); }
    // The value for key, added (default value) when missing.
    VALUE& operator[](ARG_KEY key) {
        if (Node* node = Find(key))
            return node->value;
        return Insert(key)->value;
    }
    // Takes the value by const reference whatever ARG_VALUE says, so that a constant can be stored.
    void SetAt(ARG_KEY key, const typename std::remove_reference<ARG_VALUE>::type& newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key) {
        if (m_buckets.empty())
            return FALSE;
        Node** link = &m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize];
        for (Node* node = *link; node; link = &node->next, node = node->next) {
            if (CompareElements(&node->key, &key)) {
                *link = node->next;
                Free(node);
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (Node*& head : m_buckets) {
            while (head) {
                Node* next = head->next;
                head->~Node();
                head = next;
            }
        }
        m_buckets.clear();
        m_blocks.clear();
        m_free = nullptr;
        m_nCount = 0;
    }

    // Walks every entry: pos = GetStartPosition(); while (pos) GetNextAssoc(pos, k, v);
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        const Node* node = reinterpret_cast<const Node*>(rNextPosition);
        if (!node)
            AfxThrowInvalidArgException();
        if (rNextPosition == BEFORE_START_POSITION)
            node = NextFrom(0);
        rKey = node->key;
        rValue = node->value;
        const Node* next = node->next ? node->next : NextFrom(HashKey<ARG_KEY>(node->key) % m_nHashTableSize + 1);
        rNextPosition = reinterpret_cast<POSITION>(const_cast<Node*>(next));
    }

private:
    struct Node : CPair {
        explicit Node(ARG_KEY k) : CPair(k) {}
        Node* next = nullptr;
    };

    Node* Find(ARG_KEY key) const {
        if (m_buckets.empty())
            return nullptr;
        for (Node* node = m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize]; node; node = node->next) {
            if (CompareElements(&node->key, &key))
                return node;
        }
        return nullptr;
    }
    const Node* NextFrom(UINT bucket) const {
        for (; bucket < m_buckets.size(); ++bucket) {
            if (m_buckets[bucket])
                return m_buckets[bucket];
        }
        return nullptr;
    }
    Node* Insert(ARG_KEY key) {
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        if (!m_free) {
            // A new block of raw slots, threaded onto the free list.
            m_blocks.emplace_back(new Slot[m_nBlockSize]);
            Slot* block = m_blocks.back().get();
            for (INT_PTR i = 0; i < m_nBlockSize; ++i) {
                block[i].next = m_free;
                m_free = &block[i];
            }
        }
        Slot* slot = m_free;
        Slot* nextFree = slot->next;  // the node overwrites the link
        Node* node = new (slot->bytes) Node(key);  // may throw: the slot stays free
        m_free = nextFree;
        Node*& head = m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize];
        node->next = head;
        head = node;
        ++m_nCount;
        return node;
    }
    void Free(Node* node) {
        node->~Node();
        Slot* slot = reinterpret_cast<Slot*>(node);
        slot->next = m_free;
        m_free = slot;
        --m_nCount;
    }

    union Slot {
        Slot* next;
        alignas(Node) unsigned char bytes[sizeof(Node)];
        Slot() : next(nullptr) {}
    };

    std::vector<Node*> m_buckets;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    Slot* m_free = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
    UINT m_nHashTableSize = 17;
};
