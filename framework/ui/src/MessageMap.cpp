// Message-map lookup and CCmdTarget's routing.
#include "CmdTarget.h"

namespace {

// Entries of these kinds match by notification code (and, unless reflected, by id).
bool MatchesCode(UINT nMessage)
{
    return nMessage == WM_COMMAND || nMessage == WM_NOTIFY || nMessage == AFX_MSG_REFLECT_COMMAND ||
           nMessage == AFX_MSG_REFLECT_NOTIFY;
}

bool MatchesId(UINT nMessage)
{
    return nMessage == WM_COMMAND || nMessage == WM_NOTIFY;
}

}  // namespace

// Returns the first entry that matches, or null at the end of the table, which an entry with a
// null pfn marks. Command and notify entries compare the code and an inclusive id range, so nID
// 105 matches an entry running from 100 to 109. Reflected kinds compare the code but not the id,
// and other messages match on their number alone.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* pEntry, UINT nMessage,
                                            UINT nCode, UINT nID)
{
    for (; pEntry->pfn != nullptr; ++pEntry) {
        if (pEntry->nMessage != nMessage)
            continue;
        if (MatchesCode(nMessage) && pEntry->nCode != nCode)
            continue;
        if (MatchesId(nMessage) && (nID < pEntry->nID || nID > pEntry->nLastID))
            continue;
        return pEntry;
    }
    return nullptr;
}

CCmdTarget::~CCmdTarget() = default;

const CRuntimeClass* CCmdTarget::GetThisClass()
{
    static const CRuntimeClass rc = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), nullptr};
    return &rc;
}

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const
{
    return GetThisClass();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // The null base-map function ends the walk up the class chain in DispatchMsgMap and
    // HasMsgMapEntry.
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Tries the most derived map first, then its bases. A handler that returns false declines the
// message: the search resumes one entry further on, then moves to the base map.
BOOL CCmdTarget::DispatchMsgMap(UINT nMessage, UINT nCode, UINT nID, AFX_MSGCALL& call)
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry =
                 AfxFindMessageEntry(pMap->lpEntries, nMessage, nCode, nID);
             pEntry != nullptr; pEntry = AfxFindMessageEntry(pEntry + 1, nMessage, nCode, nID)) {
            if (pEntry->pfn(this, call))
                return TRUE;
        }
    }
    return FALSE;
}

// Walks the maps as DispatchMsgMap does but calls no handler, so an entry counts even if its
// handler would decline.
BOOL CCmdTarget::HasMsgMapEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        if (AfxFindMessageEntry(pMap->lpEntries, nMessage, nCode, nID) != nullptr)
            return TRUE;
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // A command-UI probe asks for the command handler itself.
    if (pHandlerInfo != nullptr)
        return HasMsgMapEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    // The id and code travel in the call record as well, so a handler serving a range can tell
    // which command arrived.
    AFX_MSGCALL call{WM_COMMAND, 0, 0, nID, static_cast<UINT>(nCode), pExtra, 0};
    return DispatchMsgMap(WM_COMMAND, static_cast<UINT>(nCode), nID, call);
}
