#pragma once
// The palette's entries as drag data: a node item's record under a type of
// wfstudio's own, so that the canvas takes only what the palette gave.
#include <QString>

class QMimeData;
class CWFItemObject;

namespace palette_mime {

// The type of the data a dragged palette entry carries.
QString ItemType();
// New drag data holding the item's record; the caller owns it.
QMimeData* Pack(const CWFItemObject& item);
// The item of drag data; false (item untouched) for data of another kind,
// text that is not a record, or an item that places no node.
bool Unpack(const QMimeData* data, CWFItemObject& item);

}  // namespace palette_mime
