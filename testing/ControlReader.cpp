/*
 * Queries windows of another process with messages and copies the answers into plain values. Where
 * a message needs a record or buffer that the system does not carry across, it lies in the one
 * remote block of the ControlReader: the record at offset 0, its text at kTextOffset. The methods
 * are const but overwrite that block, so two calls on one reader must not run at the same time.
 * The records contain pointers, so both processes need the same pointer size.
 */
#include "ControlReader.h"

#include <commctrl.h>

#include <stdexcept>

namespace testing_support {

namespace {

// Records go at the start of the remote block, their text buffers here.
constexpr size_t kTextOffset = 1024;
// In characters, not bytes: the text buffer takes 8192 bytes and ends at 1024 + 8192 = 9216, well
// within the default block of 65536.
constexpr size_t kTextChars = 4096;

struct DescendantSearch {
    int id;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first match is kept; with no match, found stays
// NULL.
BOOL CALLBACK MatchId(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<DescendantSearch*>(lParam);
    if (::GetDlgCtrlID(hWnd) != search->id)
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

HWND HeaderOf(HWND hList) { return reinterpret_cast<HWND>(SendOrThrow(hList, LVM_GETHEADER)); }

}  // namespace

std::wstring WindowText(HWND hWnd)
{
    const LRESULT nLength = SendOrThrow(hWnd, WM_GETTEXTLENGTH);
    // One more character for the terminating NUL that WM_GETTEXT writes. Its result does not count
    // the NUL, so the resize below cuts it off again: a text of 5 needs a buffer of 6 and ends up
    // with 5.
    std::wstring text(nLength + 1, L'\0');
    // WM_GETTEXT is marshalled by the system: a local buffer is right here.
    const LRESULT nRead = SendOrThrow(hWnd, WM_GETTEXT, nLength + 1, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(nRead);
    return text;
}

std::wstring ClassName(HWND hWnd)
{
    wchar_t name[256];
    const int n = ::GetClassNameW(hWnd, name, 256);
    return std::wstring(name, n > 0 ? n : 0);
}

HWND FindDescendant(HWND hParent, int nId)
{
    DescendantSearch search{nId, NULL};
    ::EnumChildWindows(hParent, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

WindowState StateOf(HWND hWnd)
{
    WindowState state;
    state.visible = ::IsWindowVisible(hWnd) != FALSE;
    state.zoomed = ::IsZoomed(hWnd) != FALSE;
    state.iconic = ::IsIconic(hWnd) != FALSE;
    // The three queries above answer FALSE for a dead handle too, which looks like a hidden
    // window; these two calls are what tells the difference.
    if (!::GetWindowRect(hWnd, &state.window) || !::GetClientRect(hWnd, &state.client))
        throw std::runtime_error("no such window");
    return state;
}

std::vector<ListColumn> ControlReader::Columns(HWND hList) const
{
    // The count comes from the header control, which has one item for each column.
    const int nCount = static_cast<int>(SendOrThrow(HeaderOf(hList), HDM_GETITEMCOUNT));
    std::vector<ListColumn> columns;
    for (int i = 0; i < nCount; ++i) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // An address in the other process: it must not be dereferenced here, and the text is
        // fetched with ReadText instead.
        col.pszText = static_cast<wchar_t*>(m_memory.At(kTextOffset));
        col.cchTextMax = kTextChars;
        // Empties the buffer first, or a call that writes no text would leave the text of the
        // column before it to be read again.
        m_memory.Write(kTextOffset, L"", sizeof(wchar_t));
        if (!m_memory.SendRecord(hList, LVM_GETCOLUMNW, i, col))
            throw std::runtime_error("LVM_GETCOLUMNW failed for column " + std::to_string(i));
        columns.push_back({m_memory.ReadText(kTextOffset, kTextChars), col.cx, col.fmt});
    }
    return columns;
}

std::vector<int> ControlReader::ColumnOrder(HWND hList) const
{
    const int nCount = static_cast<int>(SendOrThrow(HeaderOf(hList), HDM_GETITEMCOUNT));
    std::vector<int> order(nCount);
    // The message only fills an array, so nothing is written beforehand. A list without columns
    // skips the message and gives an empty order.
    if (nCount > 0 &&
        !m_memory.Send(hList, LVM_GETCOLUMNORDERARRAY, nCount, nullptr, 0, order.data(), nCount * sizeof(int)))
        throw std::runtime_error("LVM_GETCOLUMNORDERARRAY failed");
    return order;
}

std::vector<HeaderItem> ControlReader::HeaderItems(HWND hList) const
{
    HWND hHeader = HeaderOf(hList);
    const int nCount = static_cast<int>(SendOrThrow(hHeader, HDM_GETITEMCOUNT));
    std::vector<HeaderItem> items;
    for (int i = 0; i < nCount; ++i) {
        HDITEMW hdi{};
        // Neither flag asks for text, so this record needs no buffer in the other process.
        hdi.mask = HDI_FORMAT | HDI_IMAGE;
        if (!m_memory.SendRecord(hHeader, HDM_GETITEMW, i, hdi))
            throw std::runtime_error("HDM_GETITEMW failed for item " + std::to_string(i));
        items.push_back({hdi.fmt, hdi.iImage});
    }
    return items;
}

RECT ControlReader::ItemRect(HWND hList, int nItem, int nPart) const
{
    RECT rc{};
    // The message takes the wanted part in left and then overwrites the whole rectangle with its
    // answer.
    rc.left = nPart;
    if (!m_memory.SendRecord(hList, LVM_GETITEMRECT, nItem, rc))
        throw std::runtime_error("LVM_GETITEMRECT failed for item " + std::to_string(nItem));
    return rc;
}

// Changes just the state bits named in nMask. An nItem of -1 applies the change to every item:
// with nState 0 and nMask LVIS_SELECTED it clears the selection.
void ControlReader::SetItemState(HWND hList, int nItem, UINT nState, UINT nMask) const
{
    LVITEMW item{};
    item.state = nState;
    item.stateMask = nMask;
    if (!m_memory.SendRecord(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), item))
        throw std::runtime_error("LVM_SETITEMSTATE failed for item " + std::to_string(nItem));
}

HWND ControlReader::Header(HWND hList) const { return HeaderOf(hList); }

RECT ControlReader::HeaderItemRect(HWND hList, int nItem) const
{
    RECT rc{};
    if (!m_memory.SendRecord(HeaderOf(hList), HDM_GETITEMRECT, nItem, rc))
        throw std::runtime_error("HDM_GETITEMRECT failed for item " + std::to_string(nItem));
    return rc;
}

int ControlReader::ItemCount(HWND hList) const { return static_cast<int>(SendOrThrow(hList, LVM_GETITEMCOUNT)); }

std::wstring ControlReader::ItemText(HWND hList, int nItem, int nSubItem) const
{
    LVITEMW item{};
    item.iSubItem = nSubItem;
    item.pszText = static_cast<wchar_t*>(m_memory.At(kTextOffset));
    item.cchTextMax = kTextChars;
    m_memory.Write(0, &item, sizeof item);
    m_memory.Write(kTextOffset, L"", sizeof(wchar_t));
    const LRESULT nLength = SendOrThrow(hList, LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(m_memory.At(0)));
    // The message returns the number of characters copied, so no more than that is read back. The
    // record itself has nothing to return and stays in the other process.
    return m_memory.ReadText(kTextOffset, static_cast<size_t>(nLength));
}

// Sends one message for each cell: 200 rows of 5 columns take 1000 calls of ItemText, which adds
// up on long lists.
std::vector<std::vector<std::wstring>> ControlReader::Rows(HWND hList) const
{
    const int nColumns = static_cast<int>(SendOrThrow(HeaderOf(hList), HDM_GETITEMCOUNT));
    const int nItems = ItemCount(hList);
    std::vector<std::vector<std::wstring>> rows(nItems);
    for (int i = 0; i < nItems; ++i)
        for (int c = 0; c < nColumns; ++c)
            rows[i].push_back(ItemText(hList, i, c));
    return rows;
}

UINT ControlReader::ItemState(HWND hList, int nItem, UINT nMask) const
{
    return static_cast<UINT>(SendOrThrow(hList, LVM_GETITEMSTATE, nItem, nMask));
}

std::vector<int> ControlReader::SelectedItems(HWND hList) const
{
    std::vector<int> selected;
    // Each search starts after item i, and -1 starts before the first. With items 2 and 5
    // selected, i goes from -1 to 2, to 5 and back to -1, which ends the loop.
    for (int i = -1; (i = static_cast<int>(SendOrThrow(hList, LVM_GETNEXTITEM, i, LVNI_SELECTED))) != -1;)
        selected.push_back(i);
    return selected;
}

std::vector<int> ControlReader::StatusParts(HWND hBar) const
{
    // With no array given, the message just returns the number of parts; the second call below
    // fetches their edges.
    const int nParts = static_cast<int>(SendOrThrow(hBar, SB_GETPARTS));
    std::vector<int> edges(nParts);
    if (nParts > 0)
        m_memory.Send(hBar, SB_GETPARTS, nParts, nullptr, 0, edges.data(), nParts * sizeof(int));
    return edges;
}

std::wstring ControlReader::StatusText(HWND hBar, int nPart) const
{
    // The low word is the length; the high word tells how the pane is drawn.
    const size_t nLength = LOWORD(SendOrThrow(hBar, SB_GETTEXTLENGTHW, nPart));
    // SB_GETTEXTW takes no buffer size, so the text must be known to fit beforehand. The default
    // block holds 32768 characters, the NUL included.
    if (nLength + 1 > m_memory.Size() / sizeof(wchar_t))
        throw std::runtime_error("status pane text too long");
    m_memory.Write(0, L"", sizeof(wchar_t));
    SendOrThrow(hBar, SB_GETTEXTW, nPart, reinterpret_cast<LPARAM>(m_memory.At(0)));
    return m_memory.ReadText(0, nLength);
}

std::wstring ControlReader::StatusTip(HWND hBar, int nPart) const
{
    m_memory.Write(0, L"", sizeof(wchar_t));
    // The part goes in the low word and the buffer's size in the high word. No length is asked
    // for, so the whole buffer is read and ends at its NUL.
    SendOrThrow(hBar, SB_GETTIPTEXTW, MAKEWPARAM(nPart, kTextChars), reinterpret_cast<LPARAM>(m_memory.At(0)));
    return m_memory.ReadText(0, kTextChars);
}

std::vector<std::wstring> ControlReader::ComboItems(HWND hCombo) const
{
    const LRESULT nCount = SendOrThrow(hCombo, CB_GETCOUNT);
    if (nCount == CB_ERR)
        throw std::runtime_error("CB_GETCOUNT failed");
    std::vector<std::wstring> items;
    for (int i = 0; i < nCount; ++i) {
        const LRESULT nLength = SendOrThrow(hCombo, CB_GETLBTEXTLEN, i);
        if (nLength == CB_ERR)
            throw std::runtime_error("no text for combo item " + std::to_string(i));
        // The system carries CB_GETLBTEXT's text between processes, as it
        // does WM_GETTEXT's: a local buffer is right here.
        std::wstring text(nLength + 1, L'\0');
        const LRESULT nRead = SendOrThrow(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        // CB_ERR is -1, which as a size would be enormous; a failed read gives an empty text
        // instead.
        text.resize(nRead == CB_ERR ? 0 : nRead);
        items.push_back(text);
    }
    return items;
}

int ControlReader::ComboSelection(HWND hCombo) const { return static_cast<int>(SendOrThrow(hCombo, CB_GETCURSEL)); }

std::wstring ControlReader::TreeSelectionText(HWND hTree) const
{
    TVITEMW item{};
    // The handle has a meaning only in the other process; it is passed back unchanged to name the
    // item.
    item.hItem = reinterpret_cast<HTREEITEM>(SendOrThrow(hTree, TVM_GETNEXTITEM, TVGN_CARET));
    if (item.hItem == NULL)
        return {};
    item.mask = TVIF_TEXT;
    item.pszText = static_cast<wchar_t*>(m_memory.At(kTextOffset));
    item.cchTextMax = kTextChars;
    m_memory.Write(kTextOffset, L"", sizeof(wchar_t));
    if (!m_memory.SendRecord(hTree, TVM_GETITEMW, 0, item))
        throw std::runtime_error("TVM_GETITEMW failed");
    return m_memory.ReadText(kTextOffset, kTextChars);
}

std::vector<ToolbarButton> ControlReader::ToolbarButtons(HWND hToolbar) const
{
    const int nCount = static_cast<int>(SendOrThrow(hToolbar, TB_BUTTONCOUNT));
    std::vector<ToolbarButton> buttons;
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON button{};
        if (!m_memory.Send(hToolbar, TB_GETBUTTON, i, nullptr, 0, &button, sizeof button))
            throw std::runtime_error("TB_GETBUTTON failed for button " + std::to_string(i));
        buttons.push_back({button.idCommand, button.iBitmap, button.fsState, button.fsStyle});
    }
    return buttons;
}

std::wstring ControlReader::ToolbarTip(HWND hToolbar, int nCommand) const
{
    HWND hTips = reinterpret_cast<HWND>(SendOrThrow(hToolbar, TB_GETTOOLTIPS));
    if (hTips == NULL)
        return {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    // The tool tip control finds a tool by its window and id together; here the id is the button's
    // command.
    info.hwnd = hToolbar;
    info.uId = static_cast<UINT_PTR>(nCommand);
    info.lpszText = static_cast<wchar_t*>(m_memory.At(kTextOffset));
    m_memory.Write(0, &info, sizeof info);
    m_memory.Write(kTextOffset, L"", sizeof(wchar_t));
    // The message reports no length or failure, so the empty string written before it is what
    // stands for a missing tip.
    SendOrThrow(hTips, TTM_GETTEXTW, kTextChars, reinterpret_cast<LPARAM>(m_memory.At(0)));
    return m_memory.ReadText(kTextOffset, kTextChars);
}

}  // namespace testing_support
