/*
 * Draws and edits pen styles as small line samples. createEditor builds a combo box with one entry
 * per style and keeps the style number as the entry's data. setEditorData finds the entry by that
 * number and setModelData sends the picked number back, both through the model's StyleRole. The
 * cell's paint and the list share SampleLine, so a style looks the same in both places.
 */
#include "platform/qt/CQtLineStyleRowDelegate.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include "platform/CLineStylePropertyRow.h"
#include "platform/CPen.h"
#include "platform/qt/CQtPropertyModel.h"
#include "platform/qt/QtConvert.h"

namespace {

const QSize kSampleSize(48, 12);

// Any number outside the four cases is drawn as a solid line, so an unknown stored style still
// gives a visible sample.
Qt::PenStyle QtPenStyle(int style) {
    switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

}  // namespace

QPixmap CQtLineStyleRowDelegate::SampleLine(int style, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1, QtPenStyle(style)));
    const int y = size.height() / 2;
    // For the 48 by 12 sample the line runs from (1, 6) to (46, 6), leaving one pixel free at each
    // side.
    painter.drawLine(1, y, size.width() - 2, y);
    return pixmap;
}

QWidget* CQtLineStyleRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setIconSize(kSampleSize);
    for (int style : CLineStylePropertyRow::Styles()) {
        combo->addItem(QIcon(SampleLine(style, kSampleSize)),
                       wfqt::ToQString(CLineStylePropertyRow::StyleName(style)), style);
    }
    return combo;
}

void CQtLineStyleRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A stored style outside the list selects nothing, so it is kept unless one is picked.
        combo->setCurrentIndex(combo->findData(index.data(CQtPropertyModel::StyleRole)));
    }
}

void CQtLineStyleRowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    // An index of -1 means nothing was picked. Writing then would send an invalid variant, which
    // the model would turn into style 0.
    if (combo && combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(), CQtPropertyModel::StyleRole);
}

void CQtLineStyleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QVariant style = index.data(CQtPropertyModel::StyleRole);
    // Rows of another kind and rows of differing values give no style, and their cells keep the
    // standard drawing.
    if (!style.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The base paint fills its own copy of the option from the model again. The sample survives
    // that because the model gives no decoration for line-style rows.
    item.icon = QIcon(SampleLine(style.toInt(), kSampleSize));
    item.decorationSize = kSampleSize;
    item.features |= QStyleOptionViewItem::HasDecoration;
    QStyledItemDelegate::paint(painter, item, index);
}
