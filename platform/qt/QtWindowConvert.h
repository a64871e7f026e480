#pragma once
// The value-type conversions the Qt window binding needs (strings, points,
// sizes, rectangles, pictures). Kept apart from the drawing context's
// conversions until both live in one header.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/CBitmap.h"
#include "platform/CString.h"
#include "platform/Geometry.h"

namespace wfqtwin {

inline QString ToQt(const CString& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
inline CString ToCString(const QString& s) {
    return CString(reinterpret_cast<const char16_t*>(s.utf16()),
                   static_cast<std::size_t>(s.size()));
}
inline QPoint ToQt(CPoint p) { return {p.x, p.y}; }
inline CPoint ToCPoint(QPoint p) { return {p.x(), p.y()}; }
inline QSize ToQt(CSize s) { return {s.cx, s.cy}; }
inline CSize ToCSize(QSize s) { return {s.width(), s.height()}; }
// CRect's right and bottom are exclusive, so the width is right - left.
inline QRect ToQt(const CRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
// A deep copy of the picture (0xAARRGGBB, not premultiplied).
inline QImage ToQImage(const CBitmap& b) {
    if (b.IsEmpty()) return {};
    return QImage(reinterpret_cast<const uchar*>(b.GetBits()), b.GetWidth(), b.GetHeight(),
                  b.GetWidth() * 4, QImage::Format_ARGB32)
        .copy();
}

}  // namespace wfqtwin
