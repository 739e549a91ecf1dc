// Reads what another process's windows show: texts and rectangles, and the
// common controls' contents (list view, its header, status bar, toolbar),
// through memory allocated in that process. Every message is sent with a time
// limit (SendOrThrow), so a hung program fails the test rather than hangs it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "RemoteMemory.h"

namespace testing_support {

std::wstring WindowText(HWND hWnd);
std::wstring ClassName(HWND hWnd);
// The first window with this control id below hParent, at any depth (a
// toolbar inside a rebar).
HWND FindDescendant(HWND hParent, int nId);

struct WindowState {
    bool visible = false;
    bool zoomed = false;
    bool iconic = false;
    RECT window{};  // screen coordinates
    RECT client{};  // client coordinates
};
WindowState StateOf(HWND hWnd);

struct ListColumn {
    std::wstring text;
    int width = 0;
    int format = 0;  // LVCFMT_*
};
struct HeaderItem {
    int format = 0;  // HDF_*
    int image = -1;  // iImage
};
struct ToolbarButton {
    int command = 0;  // idCommand
    int bitmap = 0;   // iBitmap
    BYTE state = 0;   // TBSTATE_*
    BYTE style = 0;   // BTNS_*
};

class ControlReader {
public:
    explicit ControlReader(HANDLE process) : m_memory(process) {}

    std::vector<ListColumn> Columns(HWND hList) const;
    std::vector<int> ColumnOrder(HWND hList) const;  // LVM_GETCOLUMNORDERARRAY
    std::vector<HeaderItem> HeaderItems(HWND hList) const;
    // The list's header and one item's rectangle in the header's client area.
    HWND Header(HWND hList) const;
    RECT HeaderItemRect(HWND hList, int nItem) const;
    int ItemCount(HWND hList) const;
    std::wstring ItemText(HWND hList, int nItem, int nSubItem) const;
    // Every row's texts, one string per column.
    std::vector<std::vector<std::wstring>> Rows(HWND hList) const;
    UINT ItemState(HWND hList, int nItem, UINT nMask) const;
    std::vector<int> SelectedItems(HWND hList) const;
    // A part of a row (LVIR_BOUNDS: all of it, LVIR_LABEL: its first cell's
    // text) in the list's client area.
    RECT ItemRect(HWND hList, int nItem, int nPart = LVIR_BOUNDS) const;
    void SetItemState(HWND hList, int nItem, UINT nState, UINT nMask) const;

    std::vector<int> StatusParts(HWND hBar) const;  // right edges, -1 for "to the end"
    std::wstring StatusText(HWND hBar, int nPart) const;
    std::wstring StatusTip(HWND hBar, int nPart) const;

    // A combo box's item texts, in list order, and its selected item (-1: none).
    std::vector<std::wstring> ComboItems(HWND hCombo) const;
    int ComboSelection(HWND hCombo) const;

    // The text of a tree view's selected item; empty when none is selected.
    std::wstring TreeSelectionText(HWND hTree) const;

    std::vector<ToolbarButton> ToolbarButtons(HWND hToolbar) const;
    // The tool tip the toolbar shows for a command, asked as the tool tip
    // control asks its owner (TTN_GETDISPINFOW); empty when there is none.
    std::wstring ToolbarTip(HWND hToolbar, int nCommand) const;

    const RemoteMemory& Memory() const { return m_memory; }

private:
    RemoteMemory m_memory;
};

}  // namespace testing_support
