/*
 * Sets up Mendrake's dialog, writes its introduction, appends coloured lines to the log and draws
 * the icon while the window is minimized. The log is attached by the data exchange inside
 * CDialog::OnInitDialog, so AppendLog may be used only after that call. AppendLog depends on its
 * order of messages: select the end, set the colour there, insert the text, then scroll.
 */
#include "MendrakeDlg.h"

BEGIN_MESSAGE_MAP(CMendrakeDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_REPAIR, &CMendrakeDlg::OnRepair)
    ON_BN_CLICKED(IDC_EXIT, &CMendrakeDlg::OnExit)
END_MESSAGE_MAP()

CMendrakeDlg::CMendrakeDlg() : CDialog(IDD_MENDRAKE_DIALOG, NULL)
{
    // A shared icon of the resource module: never destroyed.
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

void CMendrakeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_REPAIR_LOG, m_ctrlLog);
}

BOOL CMendrakeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    AppendLog("If you fail to execute the program, run this tool to fix it.", MENDRAKE_BLUE);
    AppendLog("This situation usually occurs when the installation info has been corrupted.", MENDRAKE_BLUE);
    AppendLog("You MUST run the Mendrake in the software installation directory.", MENDRAKE_BLUE);
    return TRUE; // the dialog manager focuses the first tab stop, "Repair"
}

void CMendrakeDlg::AppendLog(CString strText, COLORREF crColor)
{
    HWND hLog = m_ctrlLog.m_hWnd;
    const LRESULT nLinesBefore = ::SendMessageA(hLog, EM_GETLINECOUNT, 0, 0);

    CHARFORMATA cf;
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_COLOR;
    cf.dwEffects = 0; // CFE_AUTOCOLOR clear: the colour given counts
    cf.crTextColor = crColor;

    // Always at the very end, whatever the user selected.
    CHARRANGE cr;
    // On an empty log this gives 0 and -1, the form that selects everything, which is then
    // nothing.
    cr.cpMin = ::GetWindowTextLengthA(hLog);
    cr.cpMax = -1;
    ::SendMessageA(hLog, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    ::SendMessageA(hLog, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    // strText is the method's own copy, so the caller's string keeps its text without the break.
    strText += "\r\n";
    ::SendMessageA(hLog, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(strText.GetString()));

    // Wrapped lines count too, so a long text scrolls by all the rows it fills: 4 rows before and
    // 6 after scroll by 2.
    const LRESULT nLinesAfter = ::SendMessageA(hLog, EM_GETLINECOUNT, 0, 0);
    ::SendMessageA(hLog, EM_LINESCROLL, 0, nLinesAfter - nLinesBefore);
}

void CMendrakeDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        ::SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = ::GetSystemMetrics(SM_CXICON);
        const int cyIcon = ::GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // The added 1 rounds an odd remainder up: a width of 37 with a 32-pixel icon gives (37 -
        // 32 + 1) / 2 = 3.
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CMendrakeDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CMendrakeDlg::OnExit()
{
    // The dialog manager turns WM_CLOSE into IDCANCEL, which ends the dialog.
    ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
}
