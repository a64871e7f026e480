#include "model/CDrawLine.h"

void CDrawLine::Draw(CDC*) {}
void CDrawLine::DrawTextW(CDC*) {}
void CDrawLine::DrawLineSelected(CDC*) {}
void CDrawLine::DrawPointRect(CDC*, CPoint&) {}
