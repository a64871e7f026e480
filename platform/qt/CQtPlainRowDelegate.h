#pragma once
// Editor of plain rows: a line edit, or an editable combo box offering the
// row's options (typing any other text stays possible). The text goes to
// the row's own editor rule.
#include <QStyledItemDelegate>

class CQtPlainRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
