#pragma once
// Editor of colour rows: the colour dialog, opened when editing starts; the
// chosen colour goes straight to the row. The cell shows a swatch and the
// colour's text. A host or a test may put its own chooser in the dialog's
// place.
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

#include "platform/Types.h"

class CQtColorRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The colour chosen starting from current, or none when cancelled.
    using Chooser = std::function<std::optional<COLORREF>(COLORREF current, QWidget* parent)>;

    explicit CQtColorRowDelegate(QObject* parent = nullptr);
    // An empty chooser brings the colour dialog back.
    void SetChooser(Chooser chooser);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    Chooser m_chooser;
};
