#pragma once
// The one way to ask what an element is: a work node, a line, or neither.
// Each answers the element as that kind, or null for any other element
// (and for null), through the run-time class the element was created with.
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"

inline CDrawWorkNode* AsWorkNode(CDrawObject* element) {
    return element && element->IsKindOf(RUNTIME_CLASS(CDrawWorkNode))
               ? static_cast<CDrawWorkNode*>(element)
               : nullptr;
}
inline const CDrawWorkNode* AsWorkNode(const CDrawObject* element) {
    return AsWorkNode(const_cast<CDrawObject*>(element));
}
inline CDrawLine* AsLine(CDrawObject* element) {
    return element && element->IsKindOf(RUNTIME_CLASS(CDrawLine)) ? static_cast<CDrawLine*>(element)
                                                                  : nullptr;
}
inline const CDrawLine* AsLine(const CDrawObject* element) {
    return AsLine(const_cast<CDrawObject*>(element));
}
