// Message maps: a class lists the messages it handles in a static table that
// chains to its base class's table. Every entry carries a small thunk that
// unpacks the message for the handler, so handlers are called type-safely;
// the thunk returns whether the message counts as handled (the *_EX entries
// pass on their handler's answer).
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_GO, &CMyDlg::OnGo)
//   END_MESSAGE_MAP()
#pragma once

#include <windows.h>

#include "FrameworkRes.h"

#define afx_msg

class CCmdTarget;

// The message being dispatched, as a thunk sees it.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;        // command or control id (WM_COMMAND, WM_NOTIFY, command-UI)
    UINT nCode;      // notification code
    void* pExtra;    // CCmdUI* of a command-UI update
    LRESULT lResult; // the window procedure's result when handled
};

typedef BOOL (*AFX_PMSG)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, or one of the AFX_MSG_* kinds below
    UINT nCode;    // notification code of WM_COMMAND / WM_NOTIFY entries
    UINT nID;      // first control or command id of WM_COMMAND / WM_NOTIFY entries
    UINT nLastID;  // last id of the range
    AFX_PMSG pfn;  // NULL ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Entry kinds beyond plain window messages. Reflected kinds lie above every
// real message number, so they can never collide with one.
#define AFX_MSG_REFLECT 0x10000u
#define AFX_MSG_CTLCOLOR 0x20000u // any of the seven WM_CTLCOLOR* messages
#define AFX_MSG_REFLECT_COMMAND (AFX_MSG_REFLECT | WM_COMMAND)
#define AFX_MSG_REFLECT_NOTIFY (AFX_MSG_REFLECT | WM_NOTIFY)
#define AFX_MSG_REFLECT_CTLCOLOR (AFX_MSG_REFLECT | AFX_MSG_CTLCOLOR)

// Command codes of CCmdTarget::OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// Searches one table for the next entry at or after pEntry that matches.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT nMessage,
                                            UINT nCode, UINT nID);

#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        typedef theClass ThisClass;                                                     \
        typedef baseClass TheBaseClass;                                                 \
        static_assert(sizeof(ThisClass) > 0, "message map of an incomplete class");     \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                               \
            {0, 0, 0, 0, nullptr}};                                                     \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,         \
                                              &_messageEntries[0]};                     \
        return &messageMap;                                                             \
    }

// A thunk body: afx_p is the handling object, afx_c the AFX_MSGCALL.
#define AFX_THUNK(...)                                                                  \
    [](CCmdTarget* afx_t, AFX_MSGCALL& afx_c) -> BOOL {                                 \
        ThisClass* afx_p = static_cast<ThisClass*>(afx_t);                              \
        (void)afx_p;                                                                    \
        (void)afx_c;                                                                    \
        __VA_ARGS__                                                                     \
    }

// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                  \
    {static_cast<UINT>(message), 0, 0, 0,                                               \
     AFX_THUNK(afx_c.lResult = (afx_p->*(memberFxn))(afx_c.wParam, afx_c.lParam);       \
               return TRUE;)},

// Any message, handler without arguments or result: void fn().
#define ON_MESSAGE_VOID(message, memberFxn)                                             \
    {static_cast<UINT>(message), 0, 0, 0, AFX_THUNK((afx_p->*(memberFxn))(); return TRUE;)},

// Commands (menus, accelerators, button clicks): void fn().
#define ON_COMMAND(id, memberFxn)                                                       \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),              \
     AFX_THUNK((afx_p->*(memberFxn))(); return TRUE;)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                         \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast),          \
     AFX_THUNK((afx_p->*(memberFxn))(afx_c.nID); return TRUE;)},
// BOOL fn(UINT nID): FALSE lets the command go on to other handlers.
#define ON_COMMAND_EX(id, memberFxn)                                                    \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),              \
     AFX_THUNK(return (afx_p->*(memberFxn))(afx_c.nID);)},

// Command-UI updates: void fn(CCmdUI*).
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                             \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id),        \
     static_cast<UINT>(id),                                                             \
     AFX_THUNK(CCmdUI* afx_ui = static_cast<CCmdUI*>(afx_c.pExtra);                     \
               afx_ui->m_bContinueRouting = FALSE; (afx_p->*(memberFxn))(afx_ui);       \
               return !afx_ui->m_bContinueRouting;)},

// Control notifications through WM_COMMAND: void fn().
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                          \
    {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                 \
     static_cast<UINT>(id), AFX_THUNK((afx_p->*(memberFxn))(); return TRUE;)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// WM_NOTIFY from a child: void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                           \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                  \
     static_cast<UINT>(id),                                                             \
     AFX_THUNK((afx_p->*(memberFxn))(reinterpret_cast<NMHDR*>(afx_c.lParam),            \
                                     &afx_c.lResult);                                   \
               return TRUE;)},
// BOOL fn(UINT id, NMHDR*, LRESULT*): FALSE leaves the notification unhandled.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                        \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                  \
     static_cast<UINT>(id),                                                             \
     AFX_THUNK(return (afx_p->*(memberFxn))(afx_c.nID,                                  \
                                            reinterpret_cast<NMHDR*>(afx_c.lParam),     \
                                            &afx_c.lResult);)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                             \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(id),                  \
     static_cast<UINT>(idLast),                                                         \
     AFX_THUNK((afx_p->*(memberFxn))(afx_c.nID, reinterpret_cast<NMHDR*>(afx_c.lParam), \
                                     &afx_c.lResult);                                   \
               return TRUE;)},

// Reflected notifications, handled by the control that sent them before its
// parent sees them. The plain forms consume the notification; the _EX forms
// return FALSE to let the parent handle it as well.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                       \
    {AFX_MSG_REFLECT_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0,                      \
     AFX_THUNK((afx_p->*(memberFxn))(reinterpret_cast<NMHDR*>(afx_c.lParam),            \
                                     &afx_c.lResult);                                   \
               return TRUE;)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                    \
    {AFX_MSG_REFLECT_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0,                      \
     AFX_THUNK(return (afx_p->*(memberFxn))(reinterpret_cast<NMHDR*>(afx_c.lParam),     \
                                            &afx_c.lResult);)},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                      \
    {AFX_MSG_REFLECT_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0,                     \
     AFX_THUNK((afx_p->*(memberFxn))(); return TRUE;)},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                   \
    {AFX_MSG_REFLECT_COMMAND, static_cast<UINT>(wNotifyCode), 0, 0,                     \
     AFX_THUNK(return (afx_p->*(memberFxn))();)},
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a NULL brush leaves it to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                        \
    {AFX_MSG_REFLECT_CTLCOLOR, 0, 0, 0,                                                 \
     AFX_THUNK(CDC afx_dc; afx_dc.Attach(reinterpret_cast<HDC>(afx_c.wParam));          \
               HBRUSH afx_br = afx_p->CtlColor(&afx_dc, afx_c.nCode);                   \
               afx_dc.Detach();                                                         \
               afx_c.lResult = reinterpret_cast<LRESULT>(afx_br);                       \
               return afx_br != NULL;)},

#include "MessageMapWm.h"
