// CHyperLink: a static text control of a dialog turned into a link. It draws
// in link colours, is underlined while the cursor is over it, shows the hand
// cursor and a tooltip with the target, and a click opens the target with the
// shell, falling back to the program registered for ".htm".
#pragma once

#include "Framework.h"

class CHyperLink : public CStatic {
public:
    CHyperLink();
    ~CHyperLink() override;

    void SetLink(LPCTSTR link);
    const CString& GetLink() const { return m_strLink; }
    // The shell's result, or the fallback's; above 32 means success.
    virtual int OpenLink(LPCTSTR link, int showCmd);
    void ShowOpenError(int code);
    void FitWindowToText();
    void LoadLinkCursor();

    BOOL IsHover() const { return m_bHover; }
    BOOL IsOpened() const { return m_bOpened; }
    HCURSOR GetLinkCursor() const { return m_hCursor; }
    COLORREF GetTextColor() const;

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    // Starts the ".htm" program with the link; a WinExec-style result.
    virtual int StartLinkCommand(const CString& commandLine, int showCmd);

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClicked();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrNormal = RGB(0, 0, 238);
    COLORREF m_clrVisited = RGB(85, 26, 139);
    COLORREF m_clrHover = RGB(255, 0, 0);
    BOOL m_bHover = FALSE;
    BOOL m_bOpened = FALSE;
    CString m_strLink;
    CFont m_fontUnderlined;
    CFont m_fontPlain;
    HCURSOR m_hCursor = NULL;
    bool m_bOwnCursor = false;  // created here, destroyed with the control
    CToolTipCtrl m_tip;
};

// The default value of a registry key, read whole with a guaranteed
// terminator; ERROR_SUCCESS or the error of the open or the read.
LONG GetRegKeyDefault(HKEY root, LPCWSTR subKey, CString& out);

// Cursor resource `id` of a module file, loaded as data: no code of the file
// runs. NULL when the file or the cursor is missing.
HCURSOR LoadCursorFromModuleData(LPCWSTR modulePath, int id);
