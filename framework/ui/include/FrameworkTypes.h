// Geometry value types of the window layer: CPoint, CSize and CRect, laid out
// exactly as POINT, SIZE and RECT so that they pass wherever those are expected.
#pragma once

#include <windows.h>

// Does the arithmetic on sizes, points and rectangles that layout and hit testing need. The
// classes add no data and no virtual functions to the Win32 structures, and CRect depends on this
// when it views its own corners as CPoint objects. Operators keep the kinds apart: a point plus a
// size is a point, and a point minus a point is a size. Rectangles follow the GDI convention that
// right and bottom lie just outside, so the width is simply right - left; nothing puts swapped
// edges in order until NormalizeRect is called.
class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) noexcept { cx = initCX; cy = initCY; }
    CSize(SIZE s) noexcept { cx = s.cx; cy = s.cy; }
    // Explicit, so that a point never turns into a size unasked.
    explicit CSize(POINT p) noexcept { cx = p.x; cy = p.y; }

    bool operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const noexcept { return !(*this == s); }
    CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
};

class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = 0; y = 0; }
    CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
    CPoint(POINT p) noexcept { x = p.x; y = p.y; }
    explicit CPoint(SIZE s) noexcept { x = s.cx; y = s.cy; }
    // From a message's packed coordinates (signed 16-bit each).
    explicit CPoint(LPARAM dwPoint) noexcept
    {
        // The cast to short keeps the sign, which matters for points left of or above the origin,
        // as on a second monitor: a low word of 0xFFF6 becomes -10, not 65526.
        x = static_cast<short>(LOWORD(dwPoint));
        y = static_cast<short>(HIWORD(dwPoint));
    }

    void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
    void SetPoint(int X, int Y) noexcept { x = X; y = Y; }
    bool operator==(POINT p) const noexcept { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const noexcept { return !(*this == p); }
    CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    // The distance from p to this point: (10, 20) - (4, 5) gives (6, 15).
    CSize operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }
    CPoint& operator+=(SIZE s) noexcept { x += s.cx; y += s.cy; return *this; }
    CPoint& operator-=(SIZE s) noexcept { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& rc) noexcept { ::CopyRect(this, &rc); }
    CRect(LPCRECT prc) noexcept { ::CopyRect(this, prc); }
    // The second argument is an extent, not a corner: point (10, 20) with size (30, 40) gives
    // right 40 and bottom 60.
    CRect(POINT pt, SIZE sz) noexcept { left = pt.x; top = pt.y; right = pt.x + sz.cx; bottom = pt.y + sz.cy; }
    CRect(POINT topLeft, POINT bottomRight) noexcept
    {
        left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
    }

    // Negative when left lies beyond right.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // Views left and top as a CPoint; BottomRight steps one CPoint further, to right and bottom.
    // The reference points into the rectangle, so writing through it moves that corner.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
    CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Integer division drops the half: edges 0 and 5 give 2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty, which asks only for no width or no height: (5, 5, 5, 9) is empty
    // but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Points on the left and top edges count as inside, those on the right and bottom edges do
    // not. The edges must be in order, or no point is found inside.
    BOOL PtInRect(POINT pt) const noexcept { return ::PtInRect(this, pt); }
    BOOL EqualRect(LPCRECT prc) const noexcept { return ::EqualRect(this, prc); }
    void SetRect(int l, int t, int r, int b) noexcept { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT prc) noexcept { ::CopyRect(this, prc); }
    // Moves each edge outwards, so the width grows by twice dx: (10, 10, 20, 20) inflated by 2 and
    // 3 becomes (8, 7, 22, 23).
    void InflateRect(int dx, int dy) noexcept { ::InflateRect(this, dx, dy); }
    void InflateRect(int l, int t, int r, int b) noexcept { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int dx, int dy) noexcept { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) noexcept { left += l; top += t; right -= r; bottom -= b; }
    void OffsetRect(int dx, int dy) noexcept { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) noexcept { ::OffsetRect(this, pt.x, pt.y); }
    // Right and bottom must be shifted first, while left and top still hold the old position.
    // Moving (10, 10, 30, 20) to (0, 5) gives (0, 5, 20, 15), the same size as before.
    void MoveToXY(int x, int y) noexcept { right += x - left; bottom += y - top; left = x; top = y; }
    void NormalizeRect() noexcept
    {
        if (left > right) { int t = left; left = right; right = t; }
        if (top > bottom) { int t = top; top = bottom; bottom = t; }
    }
    // Returns FALSE and empties this rectangle when a and b do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
    // An empty source rectangle is ignored, so a union can be built up starting from an empty
    // CRect.
    BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }

    bool operator==(const RECT& rc) const noexcept { return ::EqualRect(this, &rc) != FALSE; }
    bool operator!=(const RECT& rc) const noexcept { return !(*this == rc); }
    CRect& operator=(const RECT& rc) noexcept { ::CopyRect(this, &rc); return *this; }
};
