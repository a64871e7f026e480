#include "platform/qt/CQtFontRowDelegate.h"

#include <QFontDialog>

#include "platform/CFontPropertyRow.h"
#include "platform/qt/CQtPropertyModel.h"
#include "platform/qt/QtConvert.h"

namespace {

std::optional<LOGFONTW> AskFontDialog(const LOGFONTW& current, DWORD, QWidget* parent) {
    bool ok = false;
    // The dialog always offers the effects; only screen fonts exist here.
    const QFont chosen = QFontDialog::getFont(&ok, wfqt::ToQFont(current), parent);
    if (!ok) return std::nullopt;
    return wfqt::FromQFont(chosen, current);
}

}  // namespace

CQtFontRowDelegate::CQtFontRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_chooser(AskFontDialog) {}

void CQtFontRowDelegate::SetChooser(Chooser chooser) {
    m_chooser = chooser ? std::move(chooser) : AskFontDialog;
}

QWidget* CQtFontRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    auto* row = dynamic_cast<CFontPropertyRow*>(CQtPropertyModel::RowOf(index));
    if (!row) return nullptr;
    if (const std::optional<LOGFONTW> chosen =
            m_chooser(row->GetLogFont(), row->GetDialogFlags(), parent)) {
        // The row takes the description whole, with the fields Qt does not know.
        row->SetLogFont(*chosen);
    }
    return nullptr;
}
