/*
 * Turns a static text control into a clickable link. When the control is attached to its window it
 * settles link and caption, builds a plain and an underlined font, fits the window to the text,
 * then sets up cursor and tooltip. The first mouse move starts the hover state and a timer, which
 * polls the cursor position and ends hover once the cursor has left. A click runs OpenLink, which
 * tries the shell first and the program registered for ".htm" second; a result above 32 marks the
 * link as opened. The hover and opened flags meet in GetTextColor, which CtlColor uses whenever
 * the text is drawn.
 */
#include "HyperLink.h"

#include <shellapi.h>

#include <vector>

#include "LinkCommand.h"

namespace {

const UINT_PTR kHoverTimer = 100;
// In milliseconds, so hover ends about a tenth of a second after the cursor leaves.
const UINT kHoverPeriod = 100;
const DWORD kMaxRegValueBytes = 64 * 1024;  // a command line is far shorter

}  // namespace

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, &CHyperLink::OnClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHyperLink::CHyperLink() = default;

CHyperLink::~CHyperLink()
{
    // The system's hand cursor is shared and must not be destroyed, so only one built from module
    // data is released.
    if (m_bOwnCursor && m_hCursor) ::DestroyCursor(m_hCursor);
}

void CHyperLink::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control sends no STN_CLICKED and lets mouse input through to its
    // parent, so neither click nor hover would work.
    ModifyStyle(0, SS_NOTIFY);
    CString text;
    GetWindowText(text);
    // Link and caption fill in for each other when one is empty. A link given earlier through
    // SetLink wins here, so the caption may differ from the target.
    if (m_strLink.IsEmpty()) m_strLink = text;
    if (text.IsEmpty()) SetWindowText(m_strLink);

    // WM_GETFONT gives NULL for a control that draws in the system font; the stock fonts stand in
    // so that there is a description to copy.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    LOGFONTW lf = {};
    ::GetObjectW(font, sizeof lf, &lf);
    m_fontPlain.CreateFontIndirect(&lf);
    // The two fonts differ in the underline alone, so swapping them on hover keeps typeface and
    // height.
    lf.lfUnderline = TRUE;
    m_fontUnderlined.CreateFontIndirect(&lf);

    // Must follow the font creation, because the text is measured with m_fontUnderlined.
    FitWindowToText();
    LoadLinkCursor();

    if (m_tip.Create(this)) {
        CRect rc;
        GetClientRect(&rc);
        // The rectangle is taken after the fit. Tool id 1 is the one SetLink passes to
        // UpdateTipText.
        m_tip.AddTool(this, m_strLink, rc, 1);
    }
    CStatic::PreSubclassWindow();
}

void CHyperLink::SetLink(LPCTSTR link)
{
    // NULL becomes an empty link. Before the window exists the string is just stored, and
    // PreSubclassWindow picks it up.
    m_strLink = link ? link : L"";
    if (!m_hWnd) return;
    FitWindowToText();
    if (m_tip.GetSafeHwnd()) m_tip.UpdateTipText(m_strLink, this, 1);
}

// Resizes the window so that its client area holds the caption exactly. The border is the window
// size less the client size and is added back: a text 80 wide in a window of 104 with a client
// width of 100 gives 84.
void CHyperLink::FitWindowToText()
{
    if (!m_hWnd) return;
    CWnd* parent = GetParent();
    CRect w, c;
    GetWindowRect(&w);
    GetClientRect(&c);
    if (parent) {
        // SetWindowPos takes a child's position in the parent's client coordinates.
        parent->ScreenToClient(&w);
        ClientToScreen(&c);
        parent->ScreenToClient(&c);
    }
    CString text;
    GetWindowText(text);
    // Text that cannot be measured leaves the link at the size it has.
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    HGDIOBJ old = ::SelectObject(dc, m_fontUnderlined.GetSafeHandle());
    SIZE extent = {};
    const BOOL bMeasured = ::GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    if (!bMeasured) return;

    const int nw = extent.cx + (w.Width() - c.Width());
    const int nh = extent.cy + (w.Height() - c.Height());
    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        // Negative when the window shrinks: height 30 and nh 20 give d = -5, so the top moves down
        // 5 and the bottom up 5, and the middle stays put.
        const int d = -((w.Height() - nh) / 2);
        w.top -= d;
        w.bottom += d;
    } else {
        w.bottom = w.top + nh;
    }
    // The alignment decides which edge stays fixed: none when centred, the right one for SS_RIGHT,
    // else the left.
    if ((style & SS_TYPEMASK) == SS_CENTER) {
        const int e = -((w.Width() - nw) / 2);
        w.left -= e;
        w.right += e;
    } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
        w.left = w.right - nw;
    } else {
        w.right = w.left + nw;
    }
    SetWindowPos(NULL, w.left, w.top, w.Width(), w.Height(), SWP_NOZORDER);
}

HCURSOR LoadCursorFromModuleData(LPCWSTR modulePath, int id)
{
    HMODULE module = ::LoadLibraryExW(modulePath, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) module = ::LoadLibraryExW(modulePath, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return NULL;
    HCURSOR cursor = NULL;
    if (HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_CURSOR)) {
        HGLOBAL groupData = ::LoadResource(module, group);
        PBYTE dir = groupData ? static_cast<PBYTE>(::LockResource(groupData)) : NULL;
        // A cursor group is just a directory of images; this picks the member suited to the
        // display, and its id leads to the RT_CURSOR data.
        const int member = dir ? ::LookupIconIdFromDirectoryEx(dir, FALSE, 0, 0, LR_DEFAULTCOLOR) : 0;
        if (HRSRC image = member ? ::FindResourceW(module, MAKEINTRESOURCEW(member), RT_CURSOR) : NULL) {
            HGLOBAL imageData = ::LoadResource(module, image);
            PBYTE bits = imageData ? static_cast<PBYTE>(::LockResource(imageData)) : NULL;
            if (bits)
                cursor = reinterpret_cast<HCURSOR>(::CreateIconFromResourceEx(
                    bits, ::SizeofResource(module, image), FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR));
        }
    }
    ::FreeLibrary(module);
    // The cursor is a copy independent of the module, so it outlives FreeLibrary, and the caller
    // has to destroy it.
    return cursor;
}

// The help program's hand cursor when it has one, else the system's.
void CHyperLink::LoadLinkCursor()
{
    if (m_hCursor) return;
    std::vector<wchar_t> folder(MAX_PATH + 1);
    UINT n = ::GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (n >= folder.size()) {  // longer than MAX_PATH: ask again with room for it
        folder.resize(n + 1);
        n = ::GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    if (n > 0 && n < folder.size()) {
        CString path(folder.data());
        path += L"\\winhlp32.exe";
        m_hCursor = LoadCursorFromModuleData(path, 106);
        // Records ownership before the fallback below can put a shared cursor into m_hCursor.
        m_bOwnCursor = m_hCursor != NULL;
    }
    if (!m_hCursor) m_hCursor = ::LoadCursorW(NULL, IDC_HAND);
}

COLORREF CHyperLink::GetTextColor() const
{
    return m_bHover ? m_clrHover : (m_bOpened ? m_clrVisited : m_clrNormal);
}

HBRUSH CHyperLink::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(GetTextColor());
    pDC->SetBkMode(TRANSPARENT);
    // The text is drawn without a background of its own; OnEraseBkgnd has already filled the area.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_hCursor) return FALSE;
    ::SetCursor(m_hCursor);
    // TRUE ends the handling, so the default processing does not put the arrow back.
    return TRUE;
}

void CHyperLink::OnMouseMove(UINT nFlags, CPoint point)
{
    // Only the move that enters the control swaps the font and starts the timer; later moves find
    // the flag set.
    if (!m_bHover) {
        m_bHover = TRUE;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontUnderlined.GetSafeHandle()), TRUE);
        Invalidate(TRUE);
        SetTimer(kHoverTimer, kHoverPeriod);
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CHyperLink::OnTimer(UINT_PTR nIDEvent)
{
    const DWORD pos = ::GetMessagePos();
    // The words are signed, since screens left of or above the primary one have negative
    // coordinates.
    POINT pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ScreenToClient(&pt);
    CRect rc;
    GetClientRect(&rc);
    // While the cursor is inside, the timer just keeps running; the first tick outside stops it
    // and restores the plain font.
    if (!rc.PtInRect(pt)) {
        m_bHover = FALSE;
        KillTimer(kHoverTimer);
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontPlain.GetSafeHandle()), TRUE);
        rc.bottom += 10;
        InvalidateRect(&rc, TRUE);
    }
    CStatic::OnTimer(nIDEvent);
}

void CHyperLink::OnClicked()
{
    // Hover colour takes precedence in GetTextColor, so it is dropped to let the visited colour
    // show. The next mouse move over the control turns hover on again.
    m_bHover = FALSE;
    const int result = OpenLink(m_strLink, SW_SHOW);
    m_bOpened = result > 32;
    if (m_bOpened) {
        if (m_hWnd) Invalidate(TRUE);
    } else {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ShowOpenError(result);
    }
}

BOOL CHyperLink::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

// Reads in two steps, first the size, then the data; out changes only when both succeed.
LONG GetRegKeyDefault(HKEY root, LPCWSTR subKey, CString& out)
{
    HKEY key;
    LONG result = ::RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) return result;
    DWORD bytes = 0;
    result = ::RegGetValueW(key, NULL, NULL, RRF_RT_REG_SZ, NULL, NULL, &bytes);
    if (result == ERROR_SUCCESS && bytes > kMaxRegValueBytes) result = ERROR_MORE_DATA;
    if (result == ERROR_SUCCESS) {
        // RegGetValueW terminates the string; one more character covers a
        // value that grew between the two reads only up to the bound.
        std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1);
        // In bytes, not characters: a reported size of 20 gives 11 characters and 22 bytes here.
        DWORD size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        result = ::RegGetValueW(key, NULL, NULL, RRF_RT_REG_SZ, NULL, buf.data(), &size);
        if (result == ERROR_SUCCESS) out = buf.data();
    }
    ::RegCloseKey(key);
    return result;
}

// When no registered program can be looked up, the shell's own code is returned, so the error text
// describes that first failure.
int CHyperLink::OpenLink(LPCTSTR link, int showCmd)
{
    const int shell =
        static_cast<int>(reinterpret_cast<INT_PTR>(::ShellExecuteW(NULL, L"open", link, NULL, NULL, showCmd)));
    if (shell > 32) return shell;
    CString type, command;
    if (GetRegKeyDefault(HKEY_CLASSES_ROOT, L".htm", type) != ERROR_SUCCESS) return shell;
    if (GetRegKeyDefault(HKEY_CLASSES_ROOT, type + L"\\shell\\open\\command", command) != ERROR_SUCCESS)
        return shell;
    const std::wstring line = BuildLinkCommandLine(static_cast<LPCWSTR>(command), link ? link : L"");
    return StartLinkCommand(line.c_str(), showCmd);
}

int CHyperLink::StartLinkCommand(const CString& commandLine, int showCmd)
{
    // CreateProcessW may write into its command line, so it gets a modifiable copy, terminator
    // included.
    std::vector<wchar_t> line(static_cast<LPCWSTR>(commandLine),
                              static_cast<LPCWSTR>(commandLine) + commandLine.GetLength() + 1);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCmd);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        // The codes WinExec reports: file or path not found, bad format, else
        // out of resources.
        const DWORD error = ::GetLastError();
        // Errors of 32 and above become 0, so no failure can pass for a success.
        return (error > 0 && error < 32) ? static_cast<int>(error) : 0;
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // The smallest value that callers take as success.
    return 33;
}

void CHyperLink::ShowOpenError(int code)
{
    AfxMessageBox(LinkOpenErrorText(code).c_str(), MB_ICONEXCLAMATION);
}

BOOL CHyperLink::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of mouse movement only through the messages relayed here.
    if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

BOOL CHyperLink::DestroyWindow()
{
    // Stopped while the window handle is still valid.
    KillTimer(kHoverTimer);
    return CStatic::DestroyWindow();
}
