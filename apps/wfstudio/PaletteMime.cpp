#include "PaletteMime.h"

#include <QMimeData>

#include "foundation/CVantorException.h"
#include "items/CWFItemObject.h"

namespace palette_mime {

namespace {

// The "element_type" of an item whose press places a node.
constexpr LONG kNodeItem = 0;

}  // namespace

QString ItemType() { return QStringLiteral("application/x-wfstudio-palette-item"); }

QMimeData* Pack(const CWFItemObject& item) {
    auto* data = new QMimeData;
    data->setData(ItemType(), QByteArray::fromStdString(item.ToJsonUtf8()));
    return data;
}

bool Unpack(const QMimeData* data, CWFItemObject& item) {
    if (!data || !data->hasFormat(ItemType())) return false;
    const QByteArray text = data->data(ItemType());
    CWFItemObject read;
    try {
        read.CreateFromUtf8(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    } catch (const CVantorException&) {
        return false;  // not a record: the palette wrote none of it
    }
    if (!read.IsExist(u"element_type") ||
        read.GetLongValue(u"element_type") != kNodeItem)
        return false;
    item.CreateFromValue(*read.GetValue());
    return true;
}

}  // namespace palette_mime
