// Tying windows to their objects: attach, subclass, the window procedure, and
// creation through a CBT hook that subclasses the new window before its first
// message.
#include "Wnd.h"

#include "Internal.h"

#include <unordered_map>

namespace afx {

namespace {

// What is known of a window handle: its object and the procedure that ours replaced. The two are
// set separately, so the old procedure can still be found when the object is gone.
struct WindowLink {
    CWnd* pWnd = nullptr;
    WNDPROC pfnSuper = NULL;
};

SRWLOCK g_windowLinksLock = SRWLOCK_INIT;
std::unordered_map<HWND, WindowLink>& WindowLinks()
{
    static auto* links = new std::unordered_map<HWND, WindowLink>();  // outlives static destructors
    return *links;
}

// Returns a copy, so the caller holds no reference into the map once the lock is released.
WindowLink FindLink(HWND hWnd)
{
    AcquireSRWLockShared(&g_windowLinksLock);
    auto& links = WindowLinks();
    auto it = links.find(hWnd);
    WindowLink link = it != links.end() ? it->second : WindowLink{};
    ReleaseSRWLockShared(&g_windowLinksLock);
    return link;
}

// Runs update under the exclusive lock. The lock is not recursive, so update must not call
// FindLink or UpdateLink.
template <class Update>
void UpdateLink(HWND hWnd, Update update)
{
    AcquireSRWLockExclusive(&g_windowLinksLock);
    auto& links = WindowLinks();
    WindowLink& link = links[hWnd];
    update(link);
    // A link with neither part is dropped, so the map does not grow with dead windows or hand
    // stale data to a reused handle.
    if (link.pWnd == nullptr && link.pfnSuper == NULL)
        links.erase(hWnd);
    ReleaseSRWLockExclusive(&g_windowLinksLock);
}

}  // namespace

CWnd* LookupWindowObject(HWND hWnd) { return FindLink(hWnd).pWnd; }
WNDPROC LookupSuperProc(HWND hWnd) { return FindLink(hWnd).pfnSuper; }

void SetWindowObject(HWND hWnd, CWnd* pWnd)
{
    UpdateLink(hWnd, [pWnd](WindowLink& link) { link.pWnd = pWnd; });
}

void SetSuperProc(HWND hWnd, WNDPROC pfnSuper)
{
    UpdateLink(hWnd, [pfnSuper](WindowLink& link) { link.pfnSuper = pfnSuper; });
}

// One record per thread. AfxWndProc saves and restores it around each handler, so nested messages
// do not disturb the outer one.
CurrentMessage& ThreadCurrentMessage()
{
    thread_local CurrentMessage current{};
    return current;
}

std::mutex& TempObjectsLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace afx

namespace {

thread_local CWnd* t_pWndInit = nullptr; // waits for its window to be created
thread_local HHOOK t_hHookCbt = NULL;
// Counts nested creations on this thread, which share one hook.
thread_local int t_nHookUse = 0;

// Windows the system creates on its own while one of ours is created.
bool IsSystemHelperWindow(HWND hWnd)
{
    TCHAR szClass[32];
    if (!::GetClassName(hWnd, szClass, 32))
        return false;
    // Without this test such a helper window could claim the object waiting for its own window.
    return lstrcmpi(szClass, TEXT("IME")) == 0 || lstrcmpi(szClass, TEXT("MSCTFIME UI")) == 0;
}

}  // namespace

CWnd::~CWnd()
{
    // A temporary object does not own its window and leaves it untouched.
    if (m_hWnd == NULL || m_bTemporary)
        return;
    // An object going before its window: destroy the window on its own thread,
    // elsewhere at least unhook it so no message reaches a dead object.
    if (::GetWindowThreadProcessId(m_hWnd, NULL) == ::GetCurrentThreadId() && ::IsWindow(m_hWnd)) {
        ::DestroyWindow(m_hWnd);
    }
    // Usually NULL by now, because WM_NCDESTROY ran OnFinalNcDestroy. It is still set when the
    // window belongs to another thread, was not subclassed or could not be destroyed.
    if (m_hWnd != NULL) {
        if (m_pfnSuper != NULL)
            UnsubclassWindow();
        else
            Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL)
        return nullptr;
    return afx::LookupWindowObject(hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return AfxTypedFromHandle<CWnd>(hWnd);
}

// Keeps handles and objects one to one: refuses a null handle, an object that already has a window
// and a handle that already has an object.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == NULL || m_hWnd != NULL || FromHandlePermanent(hWndNew) != nullptr)
        return FALSE;
    afx::SetWindowObject(hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // The map is cleared only if it names this object, so detaching a temporary one does not cut
    // the permanent object's link.
    if (hWnd != NULL && FromHandlePermanent(hWnd) == this)
        afx::SetWindowObject(hWnd, nullptr);
    m_hWnd = NULL;
    return hWnd;
}

void CWnd::AttachSubclass(HWND hWnd, WNDPROC pfnSuper)
{
    // The old procedure is recorded in the object and in the map before the switch, because
    // AfxWndProc needs it from the first message on.
    m_pfnSuper = pfnSuper;
    afx::SetSuperProc(hWnd, pfnSuper);
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs with m_hWnd already set but before our procedure is installed.
    PreSubclassWindow();
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    // Recording AfxWndProc as its own predecessor would make it call itself without end, so such a
    // window is refused and the attach undone.
    if (pfnOld == AfxWndProc || pfnOld == NULL) {
        Detach();
        return FALSE;
    }
    AttachSubclass(hWnd, pfnOld);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : NULL;
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == NULL)
        return NULL;
    // Restored only while ours is the outermost procedure; writing over a later subclass would cut
    // that one out of the chain.
    if (m_pfnSuper != NULL &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == AfxWndProc) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    afx::SetSuperProc(m_hWnd, NULL);
    m_pfnSuper = NULL;
    return Detach();
}

// Runs after WM_NCDESTROY has been handled, the last message a window gets. It unties the object,
// ends a modal loop, removes the tip and reports the loss of the window.
void CWnd::OnFinalNcDestroy()
{
    HWND hWnd = m_hWnd;
    if (m_pfnSuper != NULL &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == AfxWndProc) {
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    afx::SetSuperProc(hWnd, NULL);
    m_pfnSuper = NULL;
    // Must precede PostNcDestroy: if that deletes the object, the destructor finds m_hWnd NULL and
    // returns at once.
    Detach();
    m_bContinueModal = FALSE;
    DestroyToolTip();
    afx::OnWindowDestroyed(this);
    PostNcDestroy(); // may delete this
}

UINT afx::RunOnWindowThreadMessage()
{
    // Registered once, on first use. A result of 0 means failure, which AfxWndProc excludes
    // because 0 is also WM_NULL.
    static const UINT message = ::RegisterWindowMessage(TEXT("QuillaryFramework.RunOnWindowThread"));
    return message;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is read as a pointer to a std::function, which must stay alive until the call
    // returns. The wParam value has to match the sender's.
    if (message == afx::RunOnWindowThreadMessage() && message != 0 && wParam == 0x51A7) {
        try {
            return (*reinterpret_cast<const std::function<LRESULT()>*>(lParam))();
        } catch (...) {
            // An exception must not unwind through the system's call into this procedure, so the
            // caller gets 0 instead.
            return 0;
        }
    }
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr || pWnd->m_pfnSuper == NULL) {
        // Our procedure without an object (it went away): keep the window working.
        WNDPROC pfnSuper = afx::LookupSuperProc(hWnd);
        return pfnSuper ? ::CallWindowProc(pfnSuper, hWnd, message, wParam, lParam)
                        : ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    pWnd->RelayToolTipEvent(message, wParam, lParam);
    afx::CurrentMessage& current = afx::ThreadCurrentMessage();
    // A handler that sends messages re-enters this function and overwrites the record, hence the
    // copy.
    const afx::CurrentMessage saved = current;
    current = {hWnd, message, wParam, lParam};
    LRESULT lResult;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        lResult = afx::OnWndProcException(pWnd, message);
    }
    current = saved;
    // Looks the object up again instead of using pWnd directly, since the handler may have
    // detached or deleted it.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->OnFinalNcDestroy();
    return lResult;
}

// On HCBT_CREATEWND wParam is the new window, which has received no message yet, so the object
// sees even the creation messages.
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_pWndInit != nullptr) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (!IsSystemHelperWindow(hWnd)) {
            CWnd* pWnd = t_pWndInit;
            // Cleared at once, so windows created later on this thread cannot claim the same
            // object. AfxUnhookWindowCreate also reads the null as "taken".
            t_pWndInit = nullptr;
            if (pWnd->Attach(hWnd)) {
                pWnd->AttachSubclass(
                    hWnd, reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)));
            }
        }
    }
    return ::CallNextHookEx(t_hHookCbt, code, wParam, lParam);
}

// Call just before creating the window, and pair it with AfxUnhookWindowCreate even if the
// creation fails, or the count never returns to 0.
void AfxHookWindowCreate(CWnd* pWnd)
{
    if (t_nHookUse++ == 0)
        t_hHookCbt = ::SetWindowsHookEx(WH_CBT, AfxCbtFilterHook, NULL, ::GetCurrentThreadId());
    t_pWndInit = pWnd;
}

// FALSE means the hook did not take the object, for instance because creation failed before
// reaching it.
BOOL AfxUnhookWindowCreate()
{
    const BOOL bTaken = t_pWndInit == nullptr;
    t_pWndInit = nullptr;
    // With two creations nested the first call brings the count to 1 and keeps the hook; the
    // second reaches 0 and removes it.
    if (--t_nHookUse == 0 && t_hHookCbt != NULL) {
        ::UnhookWindowsHookEx(t_hHookCbt);
        t_hHookCbt = NULL;
    }
    return bTaken;
}
