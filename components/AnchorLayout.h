// The arithmetic of the resizable dialog's anchored controls: how one control's
// rectangle follows a change of the dialog's client size, without windows.
#pragma once

#include <windows.h>

// Anchor modes, one per edge nibble of LayoutItem::dwFlags.
enum {
    ANCHOR_KEEP = 0,     // keeps its extent on this axis
    ANCHOR_STRETCH = 1,  // far edge moves by the change since the last layout
    ANCHOR_MOVE = 2,     // both edges move by that change
    ANCHOR_CENTER = 3,   // centre stays at a fraction of the client extent
    ANCHOR_SCALE = 4,    // recorded rectangle scaled by new / initial extent
    ANCHOR_RATIO = 5,    // recorded rectangle moved and grown by ratios of the growth
};

// Edge set of one layout pass.
enum { EDGE_LEFT = 1, EDGE_TOP = 2, EDGE_RIGHT = 4, EDGE_BOTTOM = 8 };

// Flags of CResizeDlg::AddControl, kept in bits 16 and 17 of dwFlags.
enum { LAYOUT_CLIP_ERASE = 1, LAYOUT_REPAINT = 2 };

struct LayoutItem {
    UINT nID = 0;
    DWORD dwFlags = 0;  // left, right, top, bottom modes in nibbles 0-3; flags in bits 16-17
    RECT rcPos = {};    // in the dialog's client coordinates
    double dXRatio = 0.0;
    double dWRatio = 0.0;
    double dYRatio = 0.0;
    double dHRatio = 0.0;

    int LeftMode() const { return dwFlags & 0xF; }
    int RightMode() const { return (dwFlags >> 4) & 0xF; }
    int TopMode() const { return (dwFlags >> 8) & 0xF; }
    int BottomMode() const { return (dwFlags >> 12) & 0xF; }
    UINT LayoutFlags() const { return (dwFlags >> 16) & 3; }

    // Where one layout pass puts the control; `actual` is its current rectangle.
    struct Move {
        RECT newRect;  // where the control goes
        RECT oldRect;  // where it counts as standing now
        bool storeH;   // the horizontal result is written back to rcPos
        bool storeV;
        bool moves;    // newRect differs from oldRect
    };
    Move Compute(UINT edges, const RECT& newClient, const RECT& lastClient,
                 const RECT& initialClient, const RECT& actual) const;
    // Writes the result of a move back to rcPos, per axis.
    void Store(const Move& m);
};

// A new item for a control at rcPos in a client area of clientWidth x clientHeight;
// the centre ratios of modes 3 and 4 are taken from the rectangle itself.
LayoutItem MakeLayoutItem(UINT nID, const RECT& rcPos, int leftMode, int rightMode, int topMode,
                          int bottomMode, UINT flags, double xRatio, double wRatio, double yRatio,
                          double hRatio, int clientWidth, int clientHeight);

// The edge set of a WM_SIZE: right and bottom for restored and maximized,
// else the edges of the last WM_SIZING; 0 when there is nothing to lay out.
UINT EdgeSetForSize(UINT sizeType, UINT sizingEdge);

// Truncation toward zero; a value that is not finite (a zero reference size)
// gives 0 and values beyond int are clamped.
int TruncToInt(double v);
