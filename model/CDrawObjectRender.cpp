#include "model/CDrawObject.h"

void CDrawObject::DrawRect(CDC*, CRect) {}
void CDrawObject::DrawTransparentBmp(CDC*, CPoint, ULONG, CBitmap&) {}
