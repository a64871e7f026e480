#pragma once
// Editor of font rows: the font dialog, opened when editing starts; the
// chosen font goes straight to the row. A host or a test may put its own
// chooser in the dialog's place.
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

#include "platform/LogFont.h"
#include "platform/Types.h"

class CQtFontRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The font chosen starting from current (with the row's dialog flags),
    // or none when cancelled.
    using Chooser = std::function<std::optional<LOGFONTW>(const LOGFONTW& current, DWORD flags,
                                                          QWidget* parent)>;

    explicit CQtFontRowDelegate(QObject* parent = nullptr);
    // An empty chooser brings the font dialog back.
    void SetChooser(Chooser chooser);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    Chooser m_chooser;
};
