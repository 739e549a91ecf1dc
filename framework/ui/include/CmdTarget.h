// CCmdTarget: the root of every class with a message map (windows and the
// application object); routes commands and command-UI updates.
#pragma once

#include "MessageMap.h"
#include "RuntimeClass.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget();

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

    // Routes a command (nCode CN_COMMAND or a control notification code) or a
    // command-UI update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) through the
    // message map. With pHandlerInfo not NULL it only tells whether a handler
    // exists, without calling it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Calls the matching entries of the map chain, most derived class first,
    // until one reports the message handled.
    BOOL DispatchMsgMap(UINT nMessage, UINT nCode, UINT nID, AFX_MSGCALL& call);
    // Whether the map chain has an entry for the message.
    BOOL HasMsgMapEntry(UINT nMessage, UINT nCode, UINT nID) const;
};
