/*
 * Edits a row's value as text, in a line edit or in an editable combo box. createEditor chooses
 * the widget, and the other two methods find out which by casting, so a new editor type needs a
 * branch in both. The text passes through the model's EditRole in both directions.
 */
#include "platform/qt/CQtPlainRowDelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/qt/CQtPropertyModel.h"
#include "platform/qt/QtConvert.h"

QWidget* CQtPlainRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    const CPropertyRow* row = CQtPropertyModel::RowOf(index);
    if (!row || row->GetOptions().empty()) return new QLineEdit(parent);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // What is typed is the row's value; it is never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::u16string& option : row->GetOptions()) combo->addItem(wfqt::ToQString(option));
    return combo;
}

void CQtPlainRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Selecting a match makes the list open at the current option. With options "A" and "B"
        // and the value "C", found is -1 and setEditText alone replaces the "A" that filling the
        // list selected.
        const int found = combo->findText(text);
        if (found >= 0) combo->setCurrentIndex(found);
        combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void CQtPlainRowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // currentText() is what stands in the edit field, listed or not.
        model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    }
}
