/*
 * Runs a colour chooser in place of a cell editor: createEditor passes it the row's current
 * colour, writes any chosen colour to the model under ColorRole and returns no widget. The write
 * therefore happens inside createEditor, not when an editor closes.
 */
#include "platform/qt/CQtColorRowDelegate.h"

#include <QColorDialog>

#include "platform/qt/CQtPropertyModel.h"
#include "platform/qt/QtConvert.h"

namespace {

std::optional<COLORREF> AskColorDialog(COLORREF current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(wfqt::ToQColor(current), parent);
    // A cancelled dialog yields an invalid colour. Returning none keeps that apart from black,
    // whose COLORREF is 0.
    if (!chosen.isValid()) return std::nullopt;
    return wfqt::FromQColor(chosen);
}

}  // namespace

CQtColorRowDelegate::CQtColorRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_chooser(AskColorDialog) {}

void CQtColorRowDelegate::SetChooser(Chooser chooser) {
    m_chooser = chooser ? std::move(chooser) : AskColorDialog;
}

QWidget* CQtColorRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    const std::optional<COLORREF> chosen =
        m_chooser(static_cast<COLORREF>(index.data(CQtPropertyModel::ColorRole).toUInt()), parent);
    if (chosen)
        const_cast<QAbstractItemModel*>(index.model())
            ->setData(index, uint(*chosen), CQtPropertyModel::ColorRole);
    // The dialog was the editor; nothing stays open in the cell.
    return nullptr;
}
