// CReportCtrl: row states through the ITEMSTATE_* flags, and what a click
// that toggled a check box leads to in each check mode.
#include "ReportCtrl.h"

#include <commctrl.h>

namespace {

// State image indexes start at 1 and sit in bits 12 to 15, so unchecked is 0x1000, checked is
// 0x2000, and 0 means no state image.
const UINT kUncheckedImage = INDEXTOSTATEIMAGEMASK(1);
const UINT kCheckedImage = INDEXTOSTATEIMAGEMASK(2);

// Only the bits in mask change; a bit set in mask but clear in state turns that state off.
BOOL SetState(HWND hList, int nItem, UINT state, UINT mask)
{
    LVITEMW item = {};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(::SendMessage(hList, LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
}

}  // namespace

// Reports one flag of each pair: a selected, checked row without focus gives 0x02 | 0x08 | 0x40 =
// 0x4A.
DWORD CReportCtrl::GetItemStateFlags(int nItem) const
{
    const UINT state = static_cast<UINT>(::SendMessage(
        m_hWnd, LVM_GETITEMSTATE, nItem, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
    DWORD flags = (state & LVIS_SELECTED) ? ITEMSTATE_SELECTED : ITEMSTATE_UNSELECTED;
    // The shift turns 0x2000 into 2, checked; 0x1000 gives 1 and a missing state image 0, both
    // unchecked.
    flags |= ((state & LVIS_STATEIMAGEMASK) >> 12) >= 2 ? ITEMSTATE_CHECKED : ITEMSTATE_UNCHECKED;
    flags |= (state & LVIS_FOCUSED) ? ITEMSTATE_FOCUSED : ITEMSTATE_UNFOCUSED;
    return flags;
}

// Ignores the check mode, so callers that check a row follow up with EnforceSingleCheck. A failed
// step makes the result FALSE, but the later steps still run.
BOOL CReportCtrl::ApplyItemStateFlags(int nItem, DWORD dwFlags)
{
    // Row -1 would mean every row to the list.
    if (dwFlags == 0 || nItem < 0) return FALSE;
    BOOL ok = TRUE;
    if (dwFlags & ITEMSTATE_SELECTED) ok &= SetState(m_hWnd, nItem, LVIS_SELECTED, LVIS_SELECTED);
    if (dwFlags & ITEMSTATE_UNSELECTED) ok &= SetState(m_hWnd, nItem, 0, LVIS_SELECTED);
    if (dwFlags & ITEMSTATE_CHECKED) ok &= SetState(m_hWnd, nItem, kCheckedImage, LVIS_STATEIMAGEMASK);
    if (dwFlags & ITEMSTATE_UNCHECKED) ok &= SetState(m_hWnd, nItem, kUncheckedImage, LVIS_STATEIMAGEMASK);
    if (dwFlags & ITEMSTATE_FOCUSED) ok &= SetState(m_hWnd, nItem, LVIS_FOCUSED, LVIS_FOCUSED);
    if (dwFlags & ITEMSTATE_UNFOCUSED) ok &= SetState(m_hWnd, nItem, 0, LVIS_FOCUSED);
    return ok;
}

BOOL CReportCtrl::SetItemStateFlags(int nItem, DWORD dwFlags)
{
    const BOOL ok = ApplyItemStateFlags(nItem, dwFlags);
    if (dwFlags & ITEMSTATE_CHECKED) EnforceSingleCheck(nItem);
    return ok;
}

// States are read row by row while earlier rows are already changed, and the result counts
// matches, not rows left in the new state.
int CReportCtrl::ApplyStatesToItems(DWORD dwMatch, DWORD dwFlags)
{
    if (dwMatch == 0 || dwFlags == 0) return 0;
    int matched = 0;
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) {
        if (!ItemStatesMatch(GetItemStateFlags(r), dwMatch)) continue;
        ++matched;
        ApplyItemStateFlags(r, dwFlags);
        if (dwFlags & ITEMSTATE_CHECKED) EnforceSingleCheck(r);
    }
    // In single mode, checking three unchecked rows matches each in turn, since a row's check
    // clears only those below it; all three end up checked. This last pass keeps row 0 and clears
    // rows 1 and 2.
    if (dwFlags & ITEMSTATE_CHECKED) EnforceSingleCheck(-1);
    return matched;
}

int CReportCtrl::CountItemsWithStates(DWORD dwStates) const
{
    const int rows = GetRowCount();
    if (dwStates == ITEMSTATE_ANY) return rows;
    int n = 0;
    for (int r = 0; r < rows; ++r)
        if (ItemStatesMatch(GetItemStateFlags(r), dwStates)) ++n;
    return n;
}

int CReportCtrl::FindNextItemWithStates(DWORD dwStates, int nAfter) const
{
    const int rows = GetRowCount();
    for (int r = nAfter < -1 ? 0 : nAfter + 1; r < rows; ++r)
        if (ItemStatesMatch(GetItemStateFlags(r), dwStates)) return r;
    return -1;
}

// Clears the checks below nItem and leaves the rows above it alone. A negative nItem stands for
// the first checked row; with none checked nothing happens.
void CReportCtrl::EnforceSingleCheck(int nItem)
{
    if (m_nCheckMode != CHECKMODE_SINGLE) return;
    if (nItem < 0) nItem = FindNextItemWithStates(ITEMSTATE_CHECKED, -1);
    if (nItem < 0) return;
    const int rows = GetRowCount();
    for (int r = nItem + 1; r < rows; ++r) {
        const UINT state =
            static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, r, LVIS_STATEIMAGEMASK));
        if ((state & LVIS_STATEIMAGEMASK) != kUncheckedImage)
            SetState(m_hWnd, r, kUncheckedImage, LVIS_STATEIMAGEMASK);
    }
}

// Runs after the list has toggled the box. FALSE means there was nothing to handle: a bad row, no
// check mode, or no real change.
BOOL CReportCtrl::ProcessCheckClick(int nItem, BOOL bWasChecked, BOOL bIsChecked, UINT nMouseMsg)
{
    if (nItem < 0 || nItem >= GetRowCount() || m_nCheckMode == CHECKMODE_NONE ||
        !bWasChecked == !bIsChecked)
        return FALSE;
    if (m_nCheckMode == CHECKMODE_READONLY) {
        // The toggle is undone, and neither the selection nor the parent hears of it.
        SetItemStateFlags(nItem, bWasChecked ? ITEMSTATE_CHECKED : ITEMSTATE_UNCHECKED);
        return TRUE;
    }
    if (m_nCheckMode == CHECKMODE_SINGLE && !bWasChecked) {
        // This clears the clicked row too, so its check is set again below.
        ApplyStatesToItems(ITEMSTATE_CHECKED, ITEMSTATE_UNCHECKED);
        ApplyItemStateFlags(nItem, ITEMSTATE_CHECKED);
        EnforceSingleCheck(nItem);
    }
    ApplyStatesToItems(ITEMSTATE_SELECTED, ITEMSTATE_UNSELECTED);
    ApplyItemStateFlags(nItem, ITEMSTATE_SELECTED | ITEMSTATE_FOCUSED);
    // Sent last, so the parent finds checks, selection and focus already settled.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, WM_REPORT_CHECK_CHANGED, nItem, nMouseMsg);
    return TRUE;
}
