#include "model/CDrawObject.h"
#include "platform/CDC.h"

namespace {
constexpr int kMarkHalfSize = 3;
}

void CDrawObject::DrawRect(CDC* pDC, CRect rect) {
    if (!pDC) return;
    const CPoint corners[4] = {{rect.left, rect.top},
                               {rect.right, rect.top},
                               {rect.left, rect.bottom},
                               {rect.right, rect.bottom}};
    for (const CPoint& c : corners) {
        CRect mark(c.x, c.y, c.x, c.y);
        mark.InflateRect(kMarkHalfSize, kMarkHalfSize);
        pDC->FillSolidRect(mark, RGB(0, 0, 0));
    }
}

void CDrawObject::DrawTransparentBmp(CDC* pDC, CPoint p, ULONG transparentColor, CBitmap& bitmap) {
    if (!pDC || bitmap.IsEmpty()) return;
    // The mask of the key colour becomes alpha 0 in a derived picture that
    // the bitmap's buffer keeps, so the mask is built once per picture and
    // not on every paint; the context then copies every other pixel.
    pDC->DrawBitmap(p, bitmap.WithTransparentColor(transparentColor));
}
