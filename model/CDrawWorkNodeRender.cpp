#include "model/CDrawWorkNode.h"

void CDrawWorkNode::LoadCustomImage() {}
void CDrawWorkNode::Draw(CDC*, CDrawTemplate*, CDrawProcess*) {}
