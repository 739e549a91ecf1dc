// Types, flags and messages of the report list CReportCtrl that its owners use.
#pragma once

#include <windows.h>

#include <atomic>

#include "SortKeys.h"

// Notifications of the list to its owner.
#define WM_REPORT_CHECK_CHANGED (WM_APP + 10000)  // sent to the parent: wParam row, lParam mouse message
#define WM_REPORT_SORTED (WM_APP + 10001)         // posted: wParam primary column, lParam 1 ascending
#define WM_REPORT_CELL_EDITED (WM_APP + 10002)    // sent: wParam -> {row, column}, lParam the list

// Item-state flags: a row reports one flag of each pair; a mask selects the
// rows that report every flag in it (ITEMSTATE_ANY: every row).
enum : DWORD {
    ITEMSTATE_ANY = 0x01,
    ITEMSTATE_SELECTED = 0x02,
    ITEMSTATE_UNSELECTED = 0x04,
    ITEMSTATE_CHECKED = 0x08,
    ITEMSTATE_UNCHECKED = 0x10,
    ITEMSTATE_FOCUSED = 0x20,
    ITEMSTATE_UNFOCUSED = 0x40,
};

// What a click that toggled a row's check box leads to.
enum {
    CHECKMODE_NONE = 0,
    CHECKMODE_MULTIPLE = 1,
    CHECKMODE_SINGLE = 2,
    CHECKMODE_READONLY = 3,
};

// Per-column state that lets a column be hidden and shown again.
struct ColumnState {
    bool bVisible;
    int nSavedWidth;     // width when hidden, else the width it was inserted with
    int nSavedPosition;  // column count when hidden, -1 for a column never hidden
};

// The {row, column} pair that WM_REPORT_CELL_EDITED points to.
struct ReportCell {
    int nRow;
    int nColumn;
};

// List operations must not start: set while a sort runs (and by the busy box
// of the main window); cleared when a sort ends. Sequentially consistent.
extern std::atomic<bool> g_bListBusy;

// Windows Vista or later (the main window sets it at start-up); before Vista
// the list repaints its empty-list hint on size, scroll and header changes.
extern bool g_bVistaOrLater;

// A row with the reported flags matches a mask when the mask holds
// ITEMSTATE_ANY or every flag of the mask is reported; a mask of 0 matches none.
inline bool ItemStatesMatch(DWORD reported, DWORD mask)
{
    if (mask & ITEMSTATE_ANY) return true;
    return mask != 0 && (reported & mask) == mask;
}

// Applies a visual theme to a window when "UxTheme.dll" offers one; 1 when the
// library, one of its functions or the window's theme data is missing, else
// the result of SetWindowTheme.
int ApplyWindowTheme(HWND hWnd, LPCWSTR pszClassList, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList);
