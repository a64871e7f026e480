/*
 * Shows a CPropertyList to Qt's views without copying it: each index carries the row's pointer,
 * and RowOf turns it back into the row. Reads ask the row through data, and edits go to the row
 * through setData. The model is also the list's observer, so a changed row comes back through
 * OnValueChanged, which tells the views. Rebuilds of the list are wrapped in a model reset,
 * counted by m_resetDepth.
 */
#include "platform/qt/CQtPropertyModel.h"

#include "platform/CColorPropertyRow.h"
#include "platform/CLineStylePropertyRow.h"
#include "platform/qt/QtConvert.h"

using wfqt::FromQString;
using wfqt::ToQString;

CQtPropertyModel::CQtPropertyModel(CPropertyList* list, QObject* parent)
    : QAbstractItemModel(parent), m_pList(list) {
    // The list is used here and again in the destructor, so it must be non-null and still alive
    // then.
    m_pList->SetObserver(this);
}

CQtPropertyModel::~CQtPropertyModel() {
    // Another observer may have taken the place since; it is left installed.
    if (m_pList->GetObserver() == this) m_pList->SetObserver(nullptr);
}

CPropertyRow* CQtPropertyModel::RowOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<CPropertyRow*>(index.internalPointer()) : nullptr;
}

// Gives an invalid index for a null row, a row of another list, or a row that has no position
// under its parent.
QModelIndex CQtPropertyModel::IndexOf(const CPropertyRow* row, int column) const {
    if (!row || row->GetList() != m_pList) return {};
    const int position = row->GetIndexInParent();
    if (position < 0) return {};
    // The cast only lets the pointer fit the index; RowOf hands it out as non-const so that
    // setData can change the row.
    return createIndex(position, column, const_cast<CPropertyRow*>(row));
}

QModelIndex CQtPropertyModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column > 1) return {};
    const CPropertyRow* parentRow = RowOf(parent);
    // An invalid parent stands for the root, whose children are the list's top-level rows.
    CPropertyRow* child = parentRow ? parentRow->GetSubItem(row) : m_pList->GetProperty(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CQtPropertyModel::parent(const QModelIndex& child) const {
    const CPropertyRow* row = RowOf(child);
    // A row without a parent gives an invalid index, which is how Qt marks a top-level item.
    // Parents are given in column 0, the column that carries the children.
    return row ? IndexOf(row->GetParent()) : QModelIndex();
}

int CQtPropertyModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children. Without this test the value cells would show the same subtree a
    // second time.
    if (parent.column() > 0) return 0;
    const CPropertyRow* row = RowOf(parent);
    return row ? row->GetSubItemsCount() : m_pList->GetPropertyCount();
}

int CQtPropertyModel::columnCount(const QModelIndex&) const { return 2; }

QVariant CQtPropertyModel::data(const QModelIndex& index, int role) const {
    const CPropertyRow* row = RowOf(index);
    if (!row) return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) return ToQString(row->GetName());
        if (row->IsMixed()) return MixedText();
        // Groups have no value text; a mixed row has already returned its placeholder above.
        return row->IsGroup() ? QVariant() : QVariant(ToQString(row->FormatValue()));
    case Qt::EditRole:
        if (index.column() != 1) return {};
        // A row of differing values opens blank: what is typed is the one value.
        return row->IsMixed() ? QString() : ToQString(row->FormatValue());
    case Qt::ToolTipRole:
        return row->GetDescription().empty() ? QVariant()
                                             : QVariant(ToQString(row->GetDescription()));
    case Qt::DecorationRole:
        // A colour as decoration makes the view draw a swatch beside the value. Differing colours
        // get none, as no single one would be right.
        if (const auto* color = dynamic_cast<const CColorPropertyRow*>(row);
            color && index.column() == 1 && !row->IsMixed())
            return wfqt::ToQColor(color->GetColor());
        return {};
    case Qt::FontRole:
        if (row->IsGroup()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (row->IsMixed() && index.column() == 1) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    // The pointer travels as a plain number, so the receiver must cast it back, and may use it
    // only while the row exists.
    case RowRole: return QVariant::fromValue(reinterpret_cast<quintptr>(row));
    // Unlike StyleRole, this gives a colour for a mixed row too.
    case ColorRole:
        if (const auto* color = dynamic_cast<const CColorPropertyRow*>(row))
            return QVariant(uint(color->GetColor()));
        return {};
    case StyleRole:
        // Differing styles have none to show or to preselect.
        if (const auto* style = dynamic_cast<const CLineStylePropertyRow*>(row);
            style && !row->IsMixed())
            return style->GetStyle();
        return {};
    default: return {};
    }
}

// Refuses groups and the caption column, matching what flags marks as editable. A text edit
// returns the row's own verdict; a colour or style returns true once handed to a row of the right
// kind.
bool CQtPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CPropertyRow* row = RowOf(index);
    if (!row || row->IsGroup() || index.column() != 1) return false;
    // The rows report their change; OnValueChanged emits dataChanged.
    switch (role) {
    case Qt::EditRole:
        // An editor closed blank on a row of differing values leaves them as they are.
        if (row->IsMixed() && value.toString().isEmpty()) return false;
        // The row parses the text by its own rule and may refuse it, in which case false goes back
        // to the view.
        return row->SetValueFromText(FromQString(value.toString()));
    case ColorRole:
        if (auto* color = dynamic_cast<CColorPropertyRow*>(row)) {
            color->SetColor(static_cast<COLORREF>(value.toUInt()));
            return true;
        }
        return false;
    case StyleRole:
        if (auto* style = dynamic_cast<CLineStylePropertyRow*>(row)) {
            style->SetStyle(value.toInt());
            return true;
        }
        return false;
    default: return false;
    }
}

Qt::ItemFlags CQtPropertyModel::flags(const QModelIndex& index) const {
    const CPropertyRow* row = RowOf(index);
    if (!row) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!row->IsGroup() && index.column() == 1) flags |= Qt::ItemIsEditable;
    return flags;
}

QString CQtPropertyModel::MixedText() { return tr("（多个值）"); }

QVariant CQtPropertyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? tr("属性") : tr("值");
}

// Changes may nest, and Qt must see one reset. Two nested changes take the depth through 0, 1, 2,
// 1, 0: beginResetModel runs on the first step and endResetModel on the last. Each call must
// therefore be paired with an OnRowsChanged.
void CQtPropertyModel::OnRowsAboutToChange() {
    if (m_resetDepth++ == 0) beginResetModel();
}

void CQtPropertyModel::OnRowsChanged() {
    if (--m_resetDepth == 0) endResetModel();
}

void CQtPropertyModel::OnValueChanged(CPropertyRow* row) {
    // During a reset the views' indexes are stale, and they read everything again at its end, so
    // single reports are dropped.
    if (m_resetDepth > 0) return;
    const QModelIndex first = IndexOf(row, 0);
    // The signal covers both columns of the row; a row outside this list has no index and is
    // passed over.
    if (first.isValid()) emit dataChanged(first, IndexOf(row, 1));
}
