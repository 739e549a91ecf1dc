// ON_WM_* entries: each window message goes to a handler of a fixed name and
// signature (CWnd declares them all; its versions do the default processing).
// Included by MessageMap.h.
#pragma once

// Unpacks raw window messages into typed handler calls. Each entry macro yields one row of the
// message table opened by BEGIN_MESSAGE_MAP, with a thunk that casts wParam and lParam, calls the
// handler on the target object and returns TRUE, so the message counts as handled whatever the
// handler did. Where the sender expects an answer, the thunk stores it in lResult; otherwise
// lResult stays as it was before the call. The rows compile only inside a map, since AFX_THUNK
// relies on its ThisClass typedef. The body is variadic because thunk code contains commas.
#define AFX_ON_WM(message, ...) {static_cast<UINT>(message), 0, 0, 0, AFX_THUNK(__VA_ARGS__)},

// Helpers for unpacking, used inside the thunks.
#define AFX_LO(v) static_cast<int>(static_cast<short>(LOWORD(v)))
// The cast through short keeps the sign of a 16-bit half: 0xFFF6 becomes -10, where HIWORD alone
// would give 65526.
#define AFX_HI(v) static_cast<int>(static_cast<short>(HIWORD(v)))
#define AFX_WND(v) CWnd::FromHandle(reinterpret_cast<HWND>(v))

// Life cycle and painting.
#define ON_WM_CREATE()                                                                  \
    AFX_ON_WM(WM_CREATE,                                                                \
              afx_c.lResult = afx_p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(afx_c.lParam)); \
              return TRUE;)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, afx_p->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, afx_p->OnNcDestroy(); return TRUE;)
// Being handled, the message doesn't reach the default processing that destroys the window, so a
// handler that neither destroys it nor calls its base version keeps it open.
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, afx_p->OnClose(); return TRUE;)
// The handler must validate the update region, normally with BeginPaint and EndPaint or through
// the base version; otherwise Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, afx_p->OnPaint(); return TRUE;)
// The device context belongs to the sender, so the local CDC only borrows it and must detach
// before it goes out of scope. A nonzero answer tells Windows that the background has been erased.
#define ON_WM_ERASEBKGND()                                                              \
    AFX_ON_WM(WM_ERASEBKGND, CDC afx_dc; afx_dc.Attach(reinterpret_cast<HDC>(afx_c.wParam)); \
              afx_c.lResult = afx_p->OnEraseBkgnd(&afx_dc); afx_dc.Detach(); return TRUE;)
#define ON_WM_QUERYDRAGICON()                                                           \
    AFX_ON_WM(WM_QUERYDRAGICON,                                                         \
              afx_c.lResult = reinterpret_cast<LRESULT>(afx_p->OnQueryDragIcon()); return TRUE;)
// The second argument is 0 when the message comes from a ShowWindow call, and otherwise an SW_*
// reason such as the parent being minimized.
#define ON_WM_SHOWWINDOW()                                                              \
    AFX_ON_WM(WM_SHOWWINDOW,                                                            \
              afx_p->OnShowWindow(static_cast<BOOL>(afx_c.wParam),                      \
                                  static_cast<UINT>(afx_c.lParam));                     \
              return TRUE;)
#define ON_WM_ENABLE()                                                                  \
    AFX_ON_WM(WM_ENABLE, afx_p->OnEnable(static_cast<BOOL>(afx_c.wParam)); return TRUE;)
// The first argument is the control's id, or 0 when a menu item is to be drawn. The handler
// returns nothing, so the thunk itself reports TRUE for a processed message.
#define ON_WM_DRAWITEM()                                                                \
    AFX_ON_WM(WM_DRAWITEM,                                                              \
              afx_p->OnDrawItem(static_cast<int>(afx_c.wParam),                         \
                                reinterpret_cast<LPDRAWITEMSTRUCT>(afx_c.lParam));      \
              afx_c.lResult = TRUE; return TRUE;)
// The string pointer may be NULL, so handlers must test it before comparing names.
#define ON_WM_SETTINGCHANGE()                                                           \
    AFX_ON_WM(WM_SETTINGCHANGE,                                                         \
              afx_p->OnSettingChange(static_cast<UINT>(afx_c.wParam),                   \
                                     reinterpret_cast<LPCTSTR>(afx_c.lParam));          \
              return TRUE;)
// One row serves all seven colour messages: it is filed under the AFX_MSG_CTLCOLOR kind, and nCode
// tells the handler which type of control is asking. Unlike the reflected form, it returns TRUE
// even for a NULL brush.
#define ON_WM_CTLCOLOR()                                                                \
    {AFX_MSG_CTLCOLOR, 0, 0, 0,                                                         \
     AFX_THUNK(CDC afx_dc; afx_dc.Attach(reinterpret_cast<HDC>(afx_c.wParam));          \
               afx_c.lResult = reinterpret_cast<LRESULT>(                               \
                   afx_p->OnCtlColor(&afx_dc, AFX_WND(afx_c.lParam), afx_c.nCode));     \
               afx_dc.Detach(); return TRUE;)},

// Size and position.
#define ON_WM_SIZE()                                                                    \
    AFX_ON_WM(WM_SIZE,                                                                  \
              afx_p->OnSize(static_cast<UINT>(afx_c.wParam), LOWORD(afx_c.lParam),      \
                            HIWORD(afx_c.lParam));                                      \
              return TRUE;)
// The rectangle is in screen coordinates and belongs to the sender; the handler changes it in
// place to constrain the drag.
#define ON_WM_SIZING()                                                                  \
    AFX_ON_WM(WM_SIZING,                                                                \
              afx_p->OnSizing(static_cast<UINT>(afx_c.wParam),                          \
                              reinterpret_cast<LPRECT>(afx_c.lParam));                  \
              afx_c.lResult = TRUE; return TRUE;)
// Coordinates are signed because a window can lie left of or above the primary monitor: a low word
// of 0xFFF6 arrives as x = -10.
#define ON_WM_MOVE()                                                                    \
    AFX_ON_WM(WM_MOVE, afx_p->OnMove(AFX_LO(afx_c.lParam), AFX_HI(afx_c.lParam)); return TRUE;)
// Windows can send this before WM_CREATE, so the handler must not rely on anything OnCreate sets
// up.
#define ON_WM_GETMINMAXINFO()                                                           \
    AFX_ON_WM(WM_GETMINMAXINFO,                                                         \
              afx_p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(afx_c.lParam)); return TRUE;)
// Default processing of this message is what sends WM_SIZE and WM_MOVE; a handler that skips its
// base version stops OnSize and OnMove from being called.
#define ON_WM_WINDOWPOSCHANGED()                                                        \
    AFX_ON_WM(WM_WINDOWPOSCHANGED,                                                      \
              afx_p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(afx_c.lParam)); return TRUE;)
// The change hasn't happened yet, so edits to the WINDOWPOS alter the position, size or flags that
// will be applied.
#define ON_WM_WINDOWPOSCHANGING()                                                       \
    AFX_ON_WM(WM_WINDOWPOSCHANGING,                                                     \
              afx_p->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(afx_c.lParam)); return TRUE;)
// The point is in screen coordinates, and the answer is an HT* code that decides how Windows
// treats the mouse there.
#define ON_WM_NCHITTEST()                                                               \
    AFX_ON_WM(WM_NCHITTEST, afx_c.lResult = afx_p->OnNcHitTest(CPoint(afx_c.lParam)); return TRUE;)

// Commands, menus, timers, activation.
#define ON_WM_TIMER()                                                                   \
    AFX_ON_WM(WM_TIMER, afx_p->OnTimer(static_cast<UINT_PTR>(afx_c.wParam)); return TRUE;)
// Windows uses the low four bits of the command itself, so handlers must mask before comparing:
// 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE. Commands not passed to the base version, such as moving
// or closing, have no effect.
#define ON_WM_SYSCOMMAND()                                                              \
    AFX_ON_WM(WM_SYSCOMMAND,                                                            \
              afx_p->OnSysCommand(static_cast<UINT>(afx_c.wParam), afx_c.lParam); return TRUE;)
// The low word is the position of the item that opens the menu; the high word is nonzero for the
// window menu.
#define ON_WM_INITMENUPOPUP()                                                           \
    AFX_ON_WM(WM_INITMENUPOPUP,                                                         \
              afx_p->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(afx_c.wParam)), \
                                     LOWORD(afx_c.lParam), HIWORD(afx_c.lParam));       \
              return TRUE;)
// The point is in screen coordinates. When the menu is asked for from the keyboard, lParam is -1
// and there is no mouse position to use.
#define ON_WM_CONTEXTMENU()                                                             \
    AFX_ON_WM(WM_CONTEXTMENU,                                                           \
              afx_p->OnContextMenu(AFX_WND(afx_c.wParam), CPoint(afx_c.lParam)); return TRUE;)
// The low word of wParam is the WA_* state and the high word is nonzero for a minimized window.
// The window passed is the other one in the switch, and its handle may be NULL.
#define ON_WM_ACTIVATE()                                                                \
    AFX_ON_WM(WM_ACTIVATE,                                                              \
              afx_p->OnActivate(LOWORD(afx_c.wParam), AFX_WND(afx_c.lParam),            \
                                HIWORD(afx_c.wParam));                                  \
              return TRUE;)
// The window passed is the one losing the focus, while ON_WM_KILLFOCUS passes the one gaining it;
// either handle may be NULL.
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, afx_p->OnSetFocus(AFX_WND(afx_c.wParam)); return TRUE;)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, afx_p->OnKillFocus(AFX_WND(afx_c.wParam)); return TRUE;)
#define ON_WM_GETDLGCODE() AFX_ON_WM(WM_GETDLGCODE, afx_c.lResult = afx_p->OnGetDlgCode(); return TRUE;)
// A nonzero answer ends the search for a cursor. The low word of lParam is the hit-test code, the
// high word the mouse message that caused the call.
#define ON_WM_SETCURSOR()                                                               \
    AFX_ON_WM(WM_SETCURSOR,                                                             \
              afx_c.lResult = afx_p->OnSetCursor(AFX_WND(afx_c.wParam), LOWORD(afx_c.lParam), \
                                                 HIWORD(afx_c.lParam));                 \
              return TRUE;)

// Keyboard: void fn(UINT nChar, UINT nRepCnt, UINT nFlags).
#define AFX_ON_WM_KEY(message, fn)                                                      \
    AFX_ON_WM(message,                                                                  \
              afx_p->fn(static_cast<UINT>(afx_c.wParam), LOWORD(afx_c.lParam),          \
                        HIWORD(afx_c.lParam));                                          \
              return TRUE;)
// Here nChar is a virtual-key code. Bit 14 of nFlags (0x4000) is set if the key was already down,
// which tells auto-repeat from a first press.
#define ON_WM_KEYDOWN() AFX_ON_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM_KEY(WM_KEYUP, OnKeyUp)
// Here nChar is a character code, not a virtual key; the message exists only if the message loop
// calls TranslateMessage.
#define ON_WM_CHAR() AFX_ON_WM_KEY(WM_CHAR, OnChar)
// Sent for keys pressed with Alt, and for F10. Keys the handler doesn't pass to its base version
// lose their system meaning, such as Alt+F4.
#define ON_WM_SYSKEYDOWN() AFX_ON_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)

// Mouse: void fn(UINT nFlags, CPoint point).
#define AFX_ON_WM_MOUSE(message, fn)                                                    \
    AFX_ON_WM(message, afx_p->fn(static_cast<UINT>(afx_c.wParam), CPoint(afx_c.lParam)); return TRUE;)
// The point is in client coordinates and can be negative while the window has captured the mouse.
#define ON_WM_MOUSEMOVE() AFX_ON_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ON_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
// Sent only to windows whose class has CS_DBLCLKS, in place of the second button-down message.
#define ON_WM_LBUTTONDBLCLK() AFX_ON_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ON_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ON_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_ON_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
// The point is in screen coordinates here, unlike the button and move messages. The delta is
// signed: a high word of 0xFF88 is -120, one notch towards the user.
#define ON_WM_MOUSEWHEEL()                                                              \
    AFX_ON_WM(WM_MOUSEWHEEL,                                                            \
              afx_c.lResult = afx_p->OnMouseWheel(GET_KEYSTATE_WPARAM(afx_c.wParam),    \
                                                  GET_WHEEL_DELTA_WPARAM(afx_c.wParam), \
                                                  CPoint(afx_c.lParam));                \
              return TRUE;)

// Scrolling: void fn(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar).
#define AFX_ON_WM_SCROLL(message, fn)                                                   \
    AFX_ON_WM(message,                                                                  \
              afx_p->fn(LOWORD(afx_c.wParam), static_cast<UINT>(AFX_HI(afx_c.wParam)),  \
                        CScrollBar::FromHandle(reinterpret_cast<HWND>(afx_c.lParam)));  \
              return TRUE;)
// The position is sign-extended before the cast to UINT, so a handler can cast it back to int:
// 0xFFF6 becomes 0xFFFFFFF6, again -10. It has meaning only for the thumb codes and carries just
// 16 bits; GetScrollInfo supplies larger positions. The handle in lParam is NULL for a window's
// own scroll bar.
#define ON_WM_HSCROLL() AFX_ON_WM_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_WM_SCROLL(WM_VSCROLL, OnVScroll)
