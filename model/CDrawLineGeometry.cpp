#include "model/CDrawLine.h"

void CDrawLine::GetCrossPoint(const CPoint&, const CPoint&, const CRect&, CPoint&) {}
double CDrawLine::GetCrossAngle(const CPoint&, const CPoint&, const CPoint&) { return 0.0; }
void CDrawLine::UnionPoint(double) {}
int CDrawLine::IsSelected(CPoint) { return 0; }
int CDrawLine::IsPointSelected(CPoint&, int&) { return 0; }
void CDrawLine::UpdateRoute() {}
