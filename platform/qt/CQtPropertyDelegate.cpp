/*
 * Passes the view's delegate calls on to one of four member delegates, chosen by For from the
 * row's kind. The choice depends on the index alone, so creating, filling and reading an editor
 * reach the same delegate. Cells outside the value column and group rows get the base class's
 * drawing and no editor.
 */
#include "platform/qt/CQtPropertyDelegate.h"

#include "platform/qt/CQtPropertyModel.h"

// The view listens to this object alone and no member's signals are connected here, so a
// commitData or closeEditor emitted by a member does not reach the view.
CQtPropertyDelegate::CQtPropertyDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Null means that the caller uses the base class or does nothing. A new row kind needs a case
// here, or its cells stay plain and cannot be edited.
const QStyledItemDelegate* CQtPropertyDelegate::For(const QModelIndex& index) const {
    const CPropertyRow* row = CQtPropertyModel::RowOf(index);
    if (!row || index.column() != 1) return nullptr;
    switch (row->GetKind()) {
    case CPropertyRow::Kind::Plain: return &m_plain;
    case CPropertyRow::Kind::Font: return &m_font;
    case CPropertyRow::Kind::Color: return &m_color;
    case CPropertyRow::Kind::LineStyle: return &m_lineStyle;
    case CPropertyRow::Kind::Group: break;
    }
    return nullptr;
}

QWidget* CQtPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const QStyledItemDelegate* delegate = For(index);
    // A null editor makes the view open none. Font rows return null too: their dialog has already
    // run and changed the row by then.
    return delegate ? delegate->createEditor(parent, option, index) : nullptr;
}

void CQtPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // No fallback is needed: where For gives null, createEditor made no editor to fill.
    if (const QStyledItemDelegate* delegate = For(index)) delegate->setEditorData(editor, index);
}

void CQtPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (const QStyledItemDelegate* delegate = For(index))
        delegate->setModelData(editor, model, index);
}

void CQtPropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    if (const QStyledItemDelegate* delegate = For(index))
        delegate->updateEditorGeometry(editor, option, index);
    else QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void CQtPropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (const QStyledItemDelegate* delegate = For(index)) delegate->paint(painter, option, index);
    else QStyledItemDelegate::paint(painter, option, index);
}

QSize CQtPropertyDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QStyledItemDelegate* delegate = For(index);
    return delegate ? delegate->sizeHint(option, index)
                    : QStyledItemDelegate::sizeHint(option, index);
}
