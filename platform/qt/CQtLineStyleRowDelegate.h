#pragma once
// Editor of line-style rows: a list of the pen styles, each drawn as a
// sample line beside its name; the cell shows the row's style the same way.
#include <QStyledItemDelegate>

class CQtLineStyleRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A sample line of the pen style, black on transparent, of that size.
    static QPixmap SampleLine(int style, QSize size);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
