// A small stand-in for Quillary's main window, for trying the driver on: a
// dialog with a report list (IDC_FILE_LIST), a toolbar and a three-part status bar,
// an accelerator table run by its own message loop, a command that asks a
// question in a message box. Pane 0 says which command came last, pane 1 the
// last answer. Ends with exit code 1 when closed; 2 when it cannot start.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "StandInResource.h"

namespace {

// Shows a dialog with fixed content and reports in its status bar what reaches it. wWinMain
// creates the dialog, whose WM_INITDIALOG builds the bars and fills the list, and then runs the
// message loop. Accelerators, toolbar buttons and dialog keys all arrive as WM_COMMAND and end in
// OnCommand(), which writes pane 0 or, after a question, pane 1. This counter is the only state
// kept between commands; it grows by one for each command shown and is not touched by the
// question.
int g_nCommands = 0;

HWND Status(HWND hDlg) { return ::GetDlgItem(hDlg, IDC_STANDIN_STATUS); }

// The message is sent, not posted, so a temporary string lives long enough for the status bar to
// take its text.
void SetPane(HWND hDlg, int nPart, const std::wstring& text)
{
    ::SendMessageW(Status(hDlg), SB_SETTEXTW, nPart, reinterpret_cast<LPARAM>(text.c_str()));
}

// Columns go in before the rows, since the size text of each row belongs to column 1, which has to
// exist by then.
void FillList(HWND hList)
{
    struct Column { const wchar_t* text; int width; int format; };
    static const Column columns[] = {{L"Name", 120, LVCFMT_LEFT}, {L"Size", 70, LVCFMT_RIGHT}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.pszText = const_cast<wchar_t*>(columns[i].text);
        col.cx = columns[i].width;
        col.fmt = columns[i].format;
        ListView_InsertColumn(hList, i, &col);
    }
    static const wchar_t* rows[][2] = {{L"alpha.wma", L"1 KB"}, {L"beta.wma", L"22 KB"}, {L"gamma.wma", L"333 KB"}};
    for (int i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<wchar_t*>(rows[i][0]);
        ListView_InsertItem(hList, &item);
        ListView_SetItemText(hList, i, 1, const_cast<wchar_t*>(rows[i][1]));
    }
    ListView_SetItemState(hList, 1, LVIS_SELECTED, LVIS_SELECTED);
    // Not the natural order, and an image on one header item: reading either
    // wrongly shows.
    int order[] = {1, 0};
    ListView_SetColumnOrderArray(hList, 2, order);
    HDITEMW hdi{};
    hdi.mask = HDI_FORMAT | HDI_IMAGE;
    // The format is replaced as a whole, so HDF_STRING and HDF_RIGHT are given again beside the
    // image flag; without them the header would lose its text or its alignment.
    hdi.fmt = HDF_STRING | HDF_RIGHT | HDF_IMAGE;
    hdi.iImage = 2;
    Header_SetItem(ListView_GetHeader(hList), 1, &hdi);
}

// Both bars are created with no size, because they work out their own from the parent when WM_SIZE
// is handled. The HMENU argument of a child window carries its control id, which is how GetDlgItem
// finds them later.
bool CreateBars(HWND hDlg)
{
    HWND hBar = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | SBARS_TOOLTIPS,
                                  0, 0, 0, 0, hDlg, reinterpret_cast<HMENU>(IDC_STANDIN_STATUS), NULL, NULL);
    HWND hTools = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                                    0, 0, 0, 0, hDlg, reinterpret_cast<HMENU>(IDC_STANDIN_TOOLBAR), NULL, NULL);
    if (hBar == NULL || hTools == NULL)
        return false;
    // Right edges in pixels: part 0 ends at 120, part 1 at 240, and -1 extends part 2 to the end.
    // The parts must exist before their texts are set.
    int edges[] = {120, 240, -1};
    ::SendMessageW(hBar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    SetPane(hDlg, 0, L"Ready");
    SetPane(hDlg, 1, L"No answer");
    SetPane(hDlg, 2, L"Rows: 3");
    ::SendMessageW(hBar, SB_SETTIPTEXTW, 2, reinterpret_cast<LPARAM>(L"Rows in the list"));

    // In a TBBUTTON the image index comes first and the command second. A state of 0 leaves the
    // Shift+F3 button disabled.
    TBBUTTON buttons[] = {
        {0, ID_STANDIN_F3, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
        {0, 0, 0, BTNS_SEP, {}, 0, 0},
        {1, ID_STANDIN_SHIFT_F3, 0, BTNS_CHECK, {}, 0, 0},
        {2, ID_STANDIN_CTRL_A, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, 0},
    };
    ::SendMessageW(hTools, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The toolbar must have been told the structure size before it is given buttons, as it uses
    // that to tell which layout the caller has.
    return ::SendMessageW(hTools, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons)) != FALSE;
}

void OnCommand(HWND hDlg, int nId)
{
    if (nId == ID_STANDIN_ASK) {
        // Does not return until the box is answered, but the box runs its own message loop, so
        // DialogProc can be entered again meanwhile. The result goes to the pane as a number: Yes
        // gives "Answer 6".
        const int nAnswer = ::MessageBoxW(hDlg, L"Keep the list?", L"StandIn", MB_YESNOCANCEL | MB_ICONQUESTION);
        SetPane(hDlg, 1, L"Answer " + std::to_wstring(nAnswer));
        return;
    }
    // Numbered, so that the same command twice shows as two.
    SetPane(hDlg, 0, L"Command " + std::to_wstring(nId) + L" #" + std::to_wstring(++g_nCommands));
}

INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The dialog is still created in this case; the posted quit message ends the loop in
        // wWinMain, which then returns 2.
        if (!CreateBars(hDlg))
            ::PostQuitMessage(2);
        FillList(::GetDlgItem(hDlg, IDC_STANDIN_LIST));
        return TRUE;
    // Child bars do not follow the dialog by themselves. The status bar takes its size from the
    // parent, so the zeros passed on are enough.
    case WM_SIZE:
        ::SendMessageW(Status(hDlg), WM_SIZE, 0, 0);
        ::SendMessageW(::GetDlgItem(hDlg, IDC_STANDIN_TOOLBAR), TB_AUTOSIZE, 0, 0);
        return TRUE;
    case WM_NOTIFY: {
        auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // Other notifications carry other structures behind the same header, so nothing beyond hdr
        // is read until the code matches.
        if (pInfo->hdr.code == TTN_GETDISPINFOW) {
            // Static because the tooltip reads the text through the pointer after this handler has
            // returned. Each request overwrites the one before.
            static std::wstring tip;
            tip = L"Tip " + std::to_wstring(pInfo->hdr.idFrom);
            pInfo->lpszText = &tip[0];
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        // Only the id is kept; the high word, which tells an accelerator from a control's
        // notification, is ignored.
        OnCommand(hDlg, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        ::DestroyWindow(hDlg);
        return TRUE;
    // Closing passes through here by way of DestroyWindow, and the 1 becomes the exit code of the
    // program.
    case WM_DESTROY:
        ::PostQuitMessage(1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
    // The list view, toolbar and status bar classes must be registered before the dialog that uses
    // them is created.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    if (!::InitCommonControlsEx(&icc))
        return 2;
    HACCEL hKeys = ::LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(IDR_STANDIN_KEYS));
    HWND hDlg = ::CreateDialogParamW(hInstance, MAKEINTRESOURCEW(IDD_STANDIN), NULL, DialogProc, 0);
    if (hKeys == NULL || hDlg == NULL)
        return 2;
    MSG msg{};
    while (::GetMessageW(&msg, NULL, 0, 0) > 0) {
        // The accelerator table comes first: IsDialogMessageW handles the keys meant for the
        // dialog itself, so a key given to it first would not reach the table.
        if (::TranslateAcceleratorW(hDlg, hKeys, &msg) || ::IsDialogMessageW(hDlg, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // On WM_QUIT, wParam holds the value given to PostQuitMessage: 1 after a close, 2 when the
    // bars could not be made.
    return static_cast<int>(msg.wParam);
}
