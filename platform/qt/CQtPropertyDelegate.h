#pragma once
// The delegate of the property view: it hands each cell to the delegate of
// its row's kind (plain, font, colour, line style). Captions and group rows
// are drawn plainly.
#include <QStyledItemDelegate>

#include "platform/CPropertyRow.h"
#include "platform/qt/CQtColorRowDelegate.h"
#include "platform/qt/CQtFontRowDelegate.h"
#include "platform/qt/CQtLineStyleRowDelegate.h"
#include "platform/qt/CQtPlainRowDelegate.h"

class CQtPropertyDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CQtPropertyDelegate(QObject* parent = nullptr);

    CQtColorRowDelegate* ColorDelegate() { return &m_color; }
    CQtFontRowDelegate* FontDelegate() { return &m_font; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The delegate of the cell's row kind; this one's base for captions and groups.
    const QStyledItemDelegate* For(const QModelIndex& index) const;

    CQtPlainRowDelegate m_plain;
    CQtFontRowDelegate m_font;
    CQtColorRowDelegate m_color;
    CQtLineStyleRowDelegate m_lineStyle;
};
