#pragma once
// Conversions between the value types of platform/ and Qt's, the only place
// where the two meet: colours, strings, points, sizes, rectangles and
// bitmaps.
//
// A CRect's right and bottom edges are exclusive; a QRect is given by its
// top-left corner and its size, so the two hold the same pixels.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/CBitmap.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

namespace wfqt {

// COLORREF is 0x00BBGGRR; Qt's colours are opaque unless told otherwise.
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb c) {
    return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c)));
}

// Both sides hold UTF-16, so no text is lost either way.
inline QString ToQString(const CString& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline CString FromQString(const QString& text) {
    return CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

inline QPoint ToQPoint(CPoint p) { return QPoint(p.x, p.y); }
inline CPoint FromQPoint(QPoint p) { return CPoint(p.x(), p.y()); }

inline QSize ToQSize(CSize s) { return QSize(s.cx, s.cy); }
inline CSize FromQSize(QSize s) { return CSize(s.width(), s.height()); }

inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline CRect FromQRect(const QRect& r) { return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }

// A read-only image over the bitmap's pixels (0xAARRGGBB, not
// premultiplied), valid while the bitmap holds them; no copy is made.
inline QImage ImageView(const CBitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.GetBits()), bitmap.GetWidth(), bitmap.GetHeight(),
                  bitmap.GetWidth() * 4, QImage::Format_ARGB32);
}

}  // namespace wfqt
