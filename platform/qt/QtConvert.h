#pragma once
// Conversions between the value types of platform/ and Qt's, the only place
// where the two meet: colours, strings, points, sizes, rectangles, bitmaps
// and font descriptions.
//
// A CRect's right and bottom edges are exclusive; a QRect is given by its
// top-left corner and its size, so the two hold the same pixels.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/CBitmap.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"
#include "platform/Types.h"

namespace wfqt {

// COLORREF is 0x00BBGGRR; Qt's colours are opaque unless told otherwise.
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb c) {
    return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)),
               static_cast<BYTE>(qBlue(c)));
}
inline COLORREF FromQColor(const QColor& c) { return FromQRgb(c.toRgb().rgb()); }

// Both sides hold UTF-16, so no text is lost either way.
inline QString ToQString(const CString& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline CString FromQString(const QString& text) {
    return CString(reinterpret_cast<const char16_t*>(text.utf16()),
                   static_cast<std::size_t>(text.size()));
}

inline QPoint ToQPoint(CPoint p) { return QPoint(p.x, p.y); }
inline CPoint FromQPoint(QPoint p) { return CPoint(p.x(), p.y()); }

inline QSize ToQSize(CSize s) { return QSize(s.cx, s.cy); }
inline CSize FromQSize(QSize s) { return CSize(s.width(), s.height()); }

inline QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline CRect FromQRect(const QRect& r) {
    return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// A read-only image over the bitmap's pixels (0xAARRGGBB, not
// premultiplied), valid while the bitmap holds them; no copy is made.
inline QImage ImageView(const CBitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.GetBits()), bitmap.GetWidth(),
                  bitmap.GetHeight(), bitmap.GetWidth() * 4, QImage::Format_ARGB32);
}

// The font a description asks for: heights in logical units taken as
// pixels (negative the character height, positive the cell height, zero 12
// pixels), weight, italic, underline, strike-out, antialiasing and a width
// as a stretch. With a fallback face, a face that is not installed gives way
// to it before anything is measured (the font as drawn); without one, the
// face stays as named (the font as edited).
QFont ToQFont(const LOGFONTW& lf, const QString& fallbackFace = {});

// What a font dialog changed, laid over base: the fields Qt has no notion
// of (charset, quality, width, ...) keep base's values.
LOGFONTW FromQFont(const QFont& font, const LOGFONTW& base);

}  // namespace wfqt
