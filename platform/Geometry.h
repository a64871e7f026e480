/*
 * Value types for layout and hit testing, usable in constant expressions. CRect builds its edge
 * arithmetic on CPoint's Add and Sub, which saturate, so coordinates stop at the 32-bit limits
 * instead of wrapping. Nothing keeps a rectangle's edges in order: constructors and setters store
 * what they are given, and NormalizeRect has to be called where inverted edges may occur.
 */
#pragma once
// Point, size and rectangle in logical canvas units (signed 32-bit).
// Rectangles are left/top inclusive and right/bottom exclusive in hit tests.
//
// Every sum and difference is formed in 64 bits and clamped to the 32-bit
// range, so that elements at extreme coordinates (any value a record may
// hold) give saturated results instead of undefined behaviour.
#include <cstdint>

#include "platform/SafeInt.h"

struct CSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    constexpr CSize() = default;
    constexpr CSize(std::int32_t w, std::int32_t h) : cx(w), cy(h) {}
    constexpr bool operator==(const CSize&) const = default;
};

struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(const CPoint& o) const { return {Add(x, o.x), Add(y, o.y)}; }
    constexpr CPoint operator-(const CPoint& o) const { return {Sub(x, o.x), Sub(y, o.y)}; }
    constexpr CPoint& operator+=(const CPoint& o) { return *this = *this + o; }
    constexpr CPoint& operator-=(const CPoint& o) { return *this = *this - o; }
    constexpr void Offset(std::int32_t dx, std::int32_t dy) { *this += CPoint(dx, dy); }

    // The 64-bit parameters widen the operands before the sum is formed, so 2147483647 + 1 reaches
    // the clamp as 2147483648 and comes back as 2147483647.
    static constexpr std::int32_t Add(std::int64_t a, std::int64_t b) {
        return platform::Clamp32(a + b);
    }
    static constexpr std::int32_t Sub(std::int64_t a, std::int64_t b) {
        return platform::Clamp32(a - b);
    }
};

struct CRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
        : left(l), top(t), right(r), bottom(b) {}
    // A saturated far edge loses part of the size: left 2147483000 with cx 1000 gives right
    // 2147483647, and Width() then returns 647.
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x),
          top(topLeft.y),
          right(CPoint::Add(topLeft.x, size.cx)),
          bottom(CPoint::Add(topLeft.y, size.cy)) {}
    constexpr bool operator==(const CRect&) const = default;

    // Negative when the edges are inverted.
    constexpr std::int32_t Width() const { return CPoint::Sub(right, left); }
    constexpr std::int32_t Height() const { return CPoint::Sub(bottom, top); }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Centre with each division truncated toward zero.
    constexpr CPoint CenterPoint() const {
        // The sum needs 64 bits, but half of it always fits in 32, so no clamp is needed. Edges -3
        // and 0 give -1.
        return {static_cast<std::int32_t>((std::int64_t{left} + right) / 2),
                static_cast<std::int32_t>((std::int64_t{top} + bottom) / 2)};
    }
    // Inverted rectangles count as empty too, whereas IsRectNull asks for all four edges to be
    // zero.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void SetRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Each edge saturates on its own, so a move against the limit can shrink the rectangle, and
    // moving back does not restore it.
    constexpr void OffsetRect(std::int32_t dx, std::int32_t dy) {
        left = CPoint::Add(left, dx);
        right = CPoint::Add(right, dx);
        top = CPoint::Add(top, dy);
        bottom = CPoint::Add(bottom, dy);
    }
    constexpr void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    // Negative amounts shrink and can invert the rectangle: dx -6 turns left 0, right 10 into left
    // 6, right 4.
    constexpr void InflateRect(std::int32_t dx, std::int32_t dy) {
        left = CPoint::Sub(left, dx);
        right = CPoint::Add(right, dx);
        top = CPoint::Sub(top, dy);
        bottom = CPoint::Add(bottom, dy);
    }
    // Swaps each inverted pair separately. Until then PtInRect is false for every point, since no
    // value is both at or past left and below a smaller right.
    constexpr void NormalizeRect() {
        if (left > right) {
            std::int32_t t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            std::int32_t t = top;
            top = bottom;
            bottom = t;
        }
    }
};
