// Wrapper of the RichEdit control (1.0 "RICHEDIT" from a dialog template, or
// 2.0 RICHEDIT_CLASS when created here). CHARFORMAT is the ANSI or wide
// record after the build's character set.
#pragma once

#include <windows.h>
#include <richedit.h>

#include "Wnd.h"

// Turns typed calls into the messages of a RichEdit control. The object keeps no text, selection
// or format of its own: each call goes to the window behind m_hWnd, so that window must exist
// first. Selection and text ranges use the EM_EX* messages and CHARRANGE, whose positions are 32
// bits wide.
class CRichEditCtrl : public CWnd {
public:
    static CRichEditCtrl* FromHandle(HWND hWnd) { return AfxTypedFromHandle<CRichEditCtrl>(hWnd); }
    // Needs AfxInitRichEdit2 first.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(RICHEDIT_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
    }

    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    long GetTextLength() const { return static_cast<long>(::GetWindowTextLength(m_hWnd)); }
    void SetSel(long nStartChar, long nEndChar)
    {
        // The range 0 to -1 selects the whole text.
        CHARRANGE cr{nStartChar, nEndChar};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    }
    void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    BOOL SetSelectionCharFormat(CHARFORMAT& cf)
    {
        // The caller must have set cbSize and, in dwMask, the attributes to change; those left out
        // of the mask keep their values.
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    }
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const
    {
        // The control needs the size to know which version of the record it is filling. The
        // returned mask marks the attributes that are uniform over the selection.
        cf.cbSize = sizeof(cf);
        return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    }
    BOOL SetDefaultCharFormat(CHARFORMAT& cf)
    {
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
    }
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    // A limit of 0 means the control's default of 64K characters, not unlimited text.
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(cr)));
    }
    // Returns the previous mask. Notifications such as EN_CHANGE aren't sent until their ENM_* bit
    // is set.
    DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask)); }
    // Copies the characters nFirst to nLast - 1 into lpszText (room for nLast - nFirst + 1).
    long GetTextRange(long nFirst, long nLast, LPTSTR lpszText) const
    {
        // With nFirst 5 and nLast 9, four characters and a terminator are written, so the buffer
        // needs room for five.
        TEXTRANGE tr{{nFirst, nLast}, lpszText};
        return static_cast<long>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)));
    }
};
