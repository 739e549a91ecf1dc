// Wrapper objects for handles that no object of ours owns (a dialog's child
// window, a menu, a DC handed over in a message). One process-wide table per
// wrapper type, guarded by a lock, so any thread may ask for one; the
// wrappers are tiny and live until the process ends, so a pointer handed out
// once stays valid.
#pragma once

#include <mutex>
#include <unordered_map>

namespace afx {

std::mutex& TempObjectsLock();

// The wrapper of type T for handle h, made on first use; pfnAttach stores the
// handle in a new wrapper and marks it as not owning the handle.
template <class T, class H>
T* TempObject(H h, void (*pfnAttach)(T*, H))
{
    if (h == nullptr)
        return nullptr;
    // Never destroyed: wrappers must outlive every static destructor that may use one.
    static auto* objects = new std::unordered_map<H, T*>();
    std::lock_guard<std::mutex> lock(TempObjectsLock());
    auto it = objects->find(h);
    if (it != objects->end())
        return it->second;
    T* p = new T;
    pfnAttach(p, h);
    objects->emplace(h, p);
    return p;
}

}  // namespace afx
