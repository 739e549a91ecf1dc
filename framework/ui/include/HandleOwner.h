// The handle bookkeeping that CMenu, CDC, CGdiObject and CImageList share.
// Each keeps its handle in a public member of its own (pHandle) and marks a
// FromHandle wrapper, which never destroys its handle, in pTemporary.
#pragma once

#include <windows.h>

#include "TempObjects.h"

namespace afx {

template <class T, class H, H T::*pHandle, BOOL T::*pTemporary>
struct HandleOwner {
    // The process-wide wrapper of h of type U (T or a class derived from it);
    // NULL for NULL.
    template <class U = T>
    static U* FromHandle(H h)
    {
        return TempObject<U, H>(h, +[](U* p, H hWrapped) {
            p->*pHandle = hWrapped;
            p->*pTemporary = TRUE;
        });
    }

    // FALSE for a NULL handle or while the object holds one already.
    static BOOL Attach(T& self, H h)
    {
        if (h == nullptr || self.*pHandle != nullptr)
            return FALSE;
        self.*pHandle = h;
        return TRUE;
    }

    static H Detach(T& self)
    {
        H h = self.*pHandle;
        self.*pHandle = nullptr;
        return h;
    }

    // Detaches the handle and destroys it with pfnDestroy; FALSE when there is none.
    static BOOL Destroy(T& self, BOOL(WINAPI* pfnDestroy)(H))
    {
        if (self.*pHandle == nullptr)
            return FALSE;
        return pfnDestroy(Detach(self));
    }

    // For the destructor: an object destroys its own handle, a FromHandle
    // wrapper never. A failure has no one to report to there.
    static void DestroyOwned(T& self, BOOL(WINAPI* pfnDestroy)(H))
    {
        if (!(self.*pTemporary))
            Destroy(self, pfnDestroy);
    }
};

}  // namespace afx
