/*
 * Computes where an anchored control goes when its dialog's client area changes size, one axis at
 * a time. Compute describes each direction as an Axis, ApplyAxis turns the recorded edges into new
 * ones, and the resulting Move tells Store which axes to write back to rcPos. Stretch and move
 * results build on the previous pass, so each pass needs its Store before the next Compute. Scale
 * and ratio results are not stored, because they start from the recorded rectangle each time.
 */
#include "AnchorLayout.h"

#include <climits>
#include <cmath>

int TruncToInt(double v)
{
    // NaN compares false with both limits and would reach the cast, which is undefined for it.
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

namespace {

struct Axis {
    int mode;
    bool otherNibbleScales;  // the near or far nibble is 4 or 5
    int delta;               // change since the last pass
    int growth;              // change since the initial size
    int extent;              // new client extent
    int initialExtent;
    double posRatio;
    double sizeRatio;
};

bool IsScaling(int nibble) { return nibble == ANCHOR_SCALE || nibble == ANCHOR_RATIO; }

// A mode counts only if its own edge is in the set: with EDGE_RIGHT | EDGE_BOTTOM the left mode is
// ignored. If both edges qualify, the near one wins.
int PickMode(UINT edges, UINT nearEdge, UINT farEdge, int nearMode, int farMode)
{
    if ((edges & nearEdge) && nearMode != 0) return nearMode;
    if ((edges & farEdge) && farMode != 0) return farMode;
    return 0;
}

// Applies one axis to [lo, hi]; actualLo/Hi are the control's current edges.
// Returns whether the result is to be stored.
bool ApplyAxis(const Axis& a, LONG& lo, LONG& hi, LONG actualLo, LONG actualHi)
{
    switch (a.mode) {
    case ANCHOR_KEEP:
        // On a scaling axis rcPos still holds the unscaled edges, so the control's current ones
        // are used to leave it where it stands.
        if (a.otherNibbleScales) {
            lo = actualLo;
            hi = actualHi;
            return false;
        }
        return true;
    case ANCHOR_STRETCH:
        hi += a.delta;
        return true;
    case ANCHOR_MOVE:
        lo += a.delta;
        hi += a.delta;
        return true;
    case ANCHOR_CENTER: {
        // The width is taken first and added back, so rounding cannot change it: extent 400, ratio
        // 0.25 and width 50 give 75 to 125.
        const LONG w = hi - lo;
        lo = TruncToInt(a.extent * a.posRatio - w * 0.5);
        hi = lo + w;
        return true;
    }
    case ANCHOR_SCALE:
        // Edges 10 and 50 become 15 and 75 when the extent goes from 200 to 300.
        lo = TruncToInt(static_cast<double>(lo) * a.extent / a.initialExtent);
        hi = TruncToInt(static_cast<double>(hi) * a.extent / a.initialExtent);
        return false;
    case ANCHOR_RATIO: {
        const LONG w = hi - lo;
        const double shift = a.growth * a.posRatio;
        // hi needs the old lo, so lo is changed last. Edges 10 and 50 with growth 100 and ratios
        // 0.25 and 0.5 give 35 and 125.
        hi = TruncToInt(lo + shift + w + a.growth * a.sizeRatio);
        lo = lo + TruncToInt(shift);
        return false;
    }
    default:
        return true;
    }
}

}  // namespace

LayoutItem::Move LayoutItem::Compute(UINT edges, const RECT& newClient, const RECT& lastClient,
                                     const RECT& initialClient, const RECT& actual) const
{
    const int wn = newClient.right - newClient.left, hn = newClient.bottom - newClient.top;
    const int wl = lastClient.right - lastClient.left, hl = lastClient.bottom - lastClient.top;
    const int wi = initialClient.right - initialClient.left;
    const int hi = initialClient.bottom - initialClient.top;

    Move m{};
    m.newRect = rcPos;
    const Axis h{PickMode(edges, EDGE_LEFT, EDGE_RIGHT, LeftMode(), RightMode()),
                 IsScaling(LeftMode()) || IsScaling(RightMode()),
                 wn - wl, wn - wi, wn, wi, dXRatio, dWRatio};
    const Axis v{PickMode(edges, EDGE_TOP, EDGE_BOTTOM, TopMode(), BottomMode()),
                 IsScaling(TopMode()) || IsScaling(BottomMode()),
                 hn - hl, hn - hi, hn, hi, dYRatio, dHRatio};
    m.storeH = ApplyAxis(h, m.newRect.left, m.newRect.right, actual.left, actual.right);
    m.storeV = ApplyAxis(v, m.newRect.top, m.newRect.bottom, actual.top, actual.bottom);

    // On an unstored axis rcPos is not where the control stands, so the new edges are compared
    // with the actual ones.
    m.oldRect.left = m.storeH ? rcPos.left : actual.left;
    m.oldRect.right = m.storeH ? rcPos.right : actual.right;
    m.oldRect.top = m.storeV ? rcPos.top : actual.top;
    m.oldRect.bottom = m.storeV ? rcPos.bottom : actual.bottom;
    m.moves = !EqualRect(&m.newRect, &m.oldRect);
    return m;
}

void LayoutItem::Store(const Move& m)
{
    // Writing a scaled axis back would scale it again from the initial extent on the next pass.
    if (m.storeH) {
        rcPos.left = m.newRect.left;
        rcPos.right = m.newRect.right;
    }
    if (m.storeV) {
        rcPos.top = m.newRect.top;
        rcPos.bottom = m.newRect.bottom;
    }
}

LayoutItem MakeLayoutItem(UINT nID, const RECT& rcPos, int leftMode, int rightMode, int topMode,
                          int bottomMode, UINT flags, double xRatio, double wRatio, double yRatio,
                          double hRatio, int clientWidth, int clientHeight)
{
    LayoutItem item;
    item.nID = nID;
    item.rcPos = rcPos;
    // The masks keep an oversized mode out of its neighbour's nibble. Modes 0, 2, 0, 1 without
    // flags pack to 0x1020.
    item.dwFlags = (leftMode & 0xF) | (rightMode & 0xF) << 4 | (topMode & 0xF) << 8 |
                   (bottomMode & 0xF) << 12 | (flags & 3) << 16;
    item.dXRatio = xRatio;
    item.dWRatio = wRatio;
    item.dYRatio = yRatio;
    item.dHRatio = hRatio;
    // For these modes the ratio passed in is replaced: edges 100 and 200 in a width of 600 give
    // 0.25.
    auto centres = [](int mode) { return mode == ANCHOR_CENTER || mode == ANCHOR_SCALE; };
    if (centres(item.LeftMode()) || centres(item.RightMode()))
        item.dXRatio = ((rcPos.left + rcPos.right) * 0.5) / clientWidth;
    if (centres(item.TopMode()) || centres(item.BottomMode()))
        item.dYRatio = ((rcPos.top + rcPos.bottom) * 0.5) / clientHeight;
    return item;
}

UINT EdgeSetForSize(UINT sizeType, UINT sizingEdge)
{
    if (sizeType == SIZE_RESTORED || sizeType == SIZE_MAXIMIZED) return EDGE_RIGHT | EDGE_BOTTOM;
    static const UINT byEdge[9] = {
        0,
        EDGE_LEFT,                // WMSZ_LEFT
        EDGE_RIGHT,               // WMSZ_RIGHT
        EDGE_TOP,                 // WMSZ_TOP
        EDGE_LEFT | EDGE_TOP,     // WMSZ_TOPLEFT
        EDGE_TOP | EDGE_RIGHT,    // WMSZ_TOPRIGHT
        EDGE_BOTTOM,              // WMSZ_BOTTOM
        EDGE_LEFT | EDGE_BOTTOM,  // WMSZ_BOTTOMLEFT
        EDGE_RIGHT | EDGE_BOTTOM, // WMSZ_BOTTOMRIGHT
    };
    // An edge beyond the table gives the empty set instead of a read past its end.
    return sizingEdge <= 8 ? byEdge[sizingEdge] : 0;
}
