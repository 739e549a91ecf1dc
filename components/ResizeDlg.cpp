/*
 * Moves anchored child controls whenever the client area changes size. AddControl records a
 * control's place against the current client size; WM_SIZING then notes the dragged edge, and the
 * WM_SIZE after it uses that edge to compute and apply the new places. Each pass works from two
 * client rectangles in screen coordinates, one fixed at start-up and one from the previous pass,
 * so OnInitDialog has to set both before the first layout.
 */
#include "ResizeDlg.h"

IMPLEMENT_DYNAMIC(CResizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CResizeDlg, CDialog)
    ON_WM_SIZING()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizeDlg::CResizeDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CResizeDlg::~CResizeDlg() = default;

// Screen coordinates show which edge moved, which a client rectangle starting at 0,0 cannot.
// Dragging the left edge out by 50 turns {100,100,500,400} into {50,100,500,400}.
RECT CResizeDlg::ClientRectOnScreen() const
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

BOOL CResizeDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    m_rcInitialClient = ClientRectOnScreen();
    // No pass has run yet, so the first one measures its change from the initial size.
    m_rcLastClient = m_rcInitialClient;
    m_grip.CreateGrip(this, TRUE, TRUE, FALSE);
    return result;
}

// The control's present rectangle, in client coordinates, becomes its starting place, so it must
// already stand where it belongs. An id without a control is ignored.
void CResizeDlg::AddControl(UINT nID, int leftMode, int rightMode, int topMode, int bottomMode,
                            UINT flags, double xRatio, double wRatio, double yRatio, double hRatio)
{
    HWND control = ::GetDlgItem(m_hWnd, nID);
    if (!control) return;
    RECT rc;
    ::GetWindowRect(control, &rc);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const LayoutItem item =
        MakeLayoutItem(nID, rc, leftMode, rightMode, topMode, bottomMode, flags, xRatio, wRatio, yRatio,
                       hRatio, client.right - client.left, client.bottom - client.top);
    // One item per id keeps a control from being placed twice in the same batch.
    for (LayoutItem& existing : m_vecLayout) {
        if (existing.nID == nID) {
            existing = item;
            return;
        }
    }
    m_vecLayout.push_back(item);
}

void CResizeDlg::HideSizeGrip()
{
    m_grip.SetVisible(FALSE);
    m_grip.UpdatePosition(this);
}

void CResizeDlg::OnSizing(UINT fwSide, LPRECT pRect)
{
    CDialog::OnSizing(fwSide, pRect);
    // WM_SIZE does not tell which edge is being dragged, so it is kept here for OnSize.
    m_nSizingEdge = fwSide;
}

void CResizeDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_vecLayout.empty()) {
        const RECT now = ClientRectOnScreen();
        // Leaving before m_rcLastClient is updated means the restore is compared with the size
        // before minimizing, not with an empty client area.
        if (nType == SIZE_MINIMIZED) return;
        const UINT edges = EdgeSetForSize(nType, m_nSizingEdge);
        if (edges) {
            HDWP h = ::BeginDeferWindowPos(static_cast<int>(m_vecLayout.size()));
            // DeferWindowPos may return a different handle, so each call passes its result on to
            // the next; NULL means the batch was lost.
            for (LayoutItem& item : m_vecLayout) h = Reposition(item, h, edges, now);
            if (h) ::EndDeferWindowPos(h);
            // A moved control would show the bits copied from its old place,
            // and the dialog the old edges of the controls that grew.
            ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        m_rcLastClient = now;
    }
    // A later WM_SIZE that no drag caused, such as a maximize, must not inherit this edge.
    m_nSizingEdge = 0;
    m_grip.SetVisible(!IsZoomed());
    m_grip.UpdatePosition(this);
}

// Queues one control's move and returns the batch handle, unchanged when the control is gone or
// stays put.
HDWP CResizeDlg::Reposition(LayoutItem& item, HDWP h, UINT edges, const RECT& newClient)
{
    HWND control = ::GetDlgItem(m_hWnd, item.nID);
    if (!control) return h;  // the control went away
    RECT actual;
    ::GetWindowRect(control, &actual);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(&actual), 2);
    const LayoutItem::Move move = item.Compute(edges, newClient, m_rcLastClient, m_rcInitialClient, actual);
    if (!move.moves) return h;
    const bool repaint = (item.LayoutFlags() & LAYOUT_REPAINT) != 0;
    if (repaint) ::InvalidateRect(control, NULL, TRUE);
    const RECT& r = move.newRect;
    if (h) h = ::DeferWindowPos(h, control, NULL, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    if (repaint) {
        ::InvalidateRect(m_hWnd, &move.oldRect, TRUE);
        ::UpdateWindow(m_hWnd);
    }
    item.Store(move);
    return h;
}

void CResizeDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // Replaces the system's default minimum, so this class sets no lower limit on dragging.
    lpMMI->ptMinTrackSize.x = 0;
    lpMMI->ptMinTrackSize.y = 0;
}

BOOL CResizeDlg::OnEraseBkgnd(CDC* pDC)
{
    // With WS_CLIPCHILDREN the system already keeps the children out. Otherwise visible controls
    // flagged LAYOUT_CLIP_ERASE are cut from the clip region, so the background is not painted
    // over them; hidden ones stay in and their area is erased.
    if (!(GetStyle() & WS_CLIPCHILDREN)) {
        for (const LayoutItem& item : m_vecLayout) {
            if (!(item.LayoutFlags() & LAYOUT_CLIP_ERASE)) continue;
            HWND control = ::GetDlgItem(m_hWnd, item.nID);
            if (control && ::IsWindowVisible(control))
                ::ExcludeClipRect(pDC->GetSafeHdc(), item.rcPos.left, item.rcPos.top, item.rcPos.right,
                                  item.rcPos.bottom);
        }
    }
    // Passes on the current message with its own DC, so the exclusions above apply to the erase.
    Default();
    return FALSE;
}

void CResizeDlg::OnDestroy()
{
    CWnd::OnDestroy();
    if (m_strPlacementKey.IsEmpty()) return;
    // The window handle is still valid during WM_DESTROY, so the placement can be read from it
    // here.
    if (!m_placement.Save(m_hWnd, m_strPlacementKey, L"Position")) AfxMessageBox(L"Fail to Save!", MB_OK);
}
