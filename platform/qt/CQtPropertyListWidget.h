#pragma once
// The property grid on Qt: a tree view of a property list with the current
// row's description in an area under it. The list must outlive the widget;
// rows rebuilt in the list (CreateFrom) show at once, expanded.
#include <QWidget>

#include "platform/CPropertyList.h"
#include "platform/qt/CQtColorRowDelegate.h"
#include "platform/qt/CQtFontRowDelegate.h"

class QLabel;
class QTreeView;
class CQtPropertyModel;
class CQtPropertyDelegate;

class CQtPropertyListWidget : public QWidget {
    Q_OBJECT
public:
    explicit CQtPropertyListWidget(CPropertyList* list, QWidget* parent = nullptr);
    ~CQtPropertyListWidget() override;

    QTreeView* View() const { return m_view; }
    CQtPropertyModel* Model() const { return m_model; }
    CQtPropertyDelegate* Delegate() const { return m_delegate; }
    // The text under the tree: the current row's caption and description.
    QString DescriptionText() const;

    // Stand-ins for the colour and font dialogs (empty: the dialogs again).
    void SetColorChooser(CQtColorRowDelegate::Chooser chooser);
    void SetFontChooser(CQtFontRowDelegate::Chooser chooser);

private:
    void ShowDescription(const QModelIndex& current);

    CQtPropertyModel* m_model;
    CQtPropertyDelegate* m_delegate;
    QTreeView* m_view;
    QLabel* m_description;
};
