// Run-time class information: a class declared DECLARE_DYNAMIC answers
// GetRuntimeClass() with its name and its base class's information.
#pragma once

#include <windows.h>

// Links classes into a chain of static records that can be walked at run time without C++ RTTI. A
// class is identified by the address of its record, not its name, and the chain ends at a null
// base pointer.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const
    {
        // The walk starts at this record, so a class counts as derived from itself; a NULL
        // argument gives FALSE.
        for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
            if (p == pBaseClass)
                return TRUE;
        }
        return FALSE;
    }
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                             \
public:                                                         \
    static const CRuntimeClass* GetThisClass();                 \
    virtual const CRuntimeClass* GetRuntimeClass() const;

// The record is built on first call and asks the base for its own, so initialization order across
// source files doesn't matter.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                  \
    const CRuntimeClass* class_name::GetThisClass()                                     \
    {                                                                                   \
        static const CRuntimeClass rc = {#class_name, static_cast<int>(sizeof(class_name)), \
                                         base_class_name::GetThisClass()};              \
        return &rc;                                                                     \
    }                                                                                   \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }
