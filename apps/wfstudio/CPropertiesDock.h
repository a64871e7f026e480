#pragma once
// The properties of the selected element: the node or line page of the
// library in the Qt property grid, with Apply (the page saves into the
// element) and Revert (the rows are read from the element again). For
// several elements the grid shows the rows their pages have in common
// (CCommonPropertyRows), and Apply edits every element alike, as one edit.
// Nothing is written into an element before Apply.
#include <QDockWidget>

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "items/CWFItemObject.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class CCommonPropertyRows;
class CPropertyList;
class CDrawObject;
class CQtPropertyListWidget;
class CWFItemPropertyBase;

class CPropertiesDock : public QDockWidget {
    Q_OBJECT
public:
    // The item an element's page is built with (its station's, or a built-in one).
    using ItemFor = std::function<std::unique_ptr<CWFItemObject>(CDrawObject&)>;

    CPropertiesDock(ItemFor itemFor, QWidget* parent = nullptr);
    ~CPropertiesDock() override;

    // Shows the element's page; null shows none. The element must stay in
    // the container while shown: call Clear before it is freed.
    void ShowElement(CDrawObject* element);
    void Clear() { ShowElement(nullptr); }
    // One element's page; for several, how many there are of each kind and
    // the rows they have in common. The elements must stay while shown.
    void ShowSelection(const std::list<CDrawObject*>& selection);
    // The one element shown (null for none or several).
    CDrawObject* Element() const { return m_element; }
    CWFItemPropertyBase* Page() const { return m_page.get(); }
    // The common rows of several elements (null unless several are shown).
    CCommonPropertyRows* Common() const { return m_common.get(); }
    CQtPropertyListWidget* Grid() const { return m_grid; }

    // How Apply saves the pages, all as one edit (the designer's door);
    // without one each page saves itself. A code < 0 is the failure.
    using Saver = std::function<long(const std::vector<CWFItemPropertyBase*>& pages)>;
    void SetSaver(Saver saver) { m_saver = std::move(saver); }
    // Read-only: 应用 is disabled and Apply saves nothing.
    void SetReadOnly(bool readOnly);

    // Empty on success, else the failure's message (the elements unchanged).
    QString Apply();
    void Revert();

signals:
    // After Apply saved the page into the element (null: several elements).
    void applied(CDrawObject* element);
    void failed(const QString& message);

private:
    // One selected element with its item and page.
    struct Shown {
        CDrawObject* element;
        std::unique_ptr<CWFItemObject> item;
        std::unique_ptr<CWFItemPropertyBase> page;
    };
    // The element's page, filled; null (and failed emitted) when it cannot be read.
    std::unique_ptr<CWFItemPropertyBase> MakePage(CDrawObject& element, CWFItemObject& item);
    void ShowSeveral(const std::list<CDrawObject*>& selection);
    // Drops the grid and every page, then shows the grid over list (null: the text).
    void DropPages();
    void ShowGrid(CPropertyList* list);
    std::vector<CWFItemPropertyBase*> Pages() const;
    void EnableButtons();
    Saver m_saver;
    bool m_readOnly = false;

    ItemFor m_itemFor;
    CDrawObject* m_element = nullptr;
    std::unique_ptr<CWFItemObject> m_item;
    std::unique_ptr<CWFItemPropertyBase> m_page;
    std::vector<Shown> m_several;
    std::unique_ptr<CCommonPropertyRows> m_common;
    CQtPropertyListWidget* m_grid = nullptr;
    QStackedWidget* m_stack;
    QLabel* m_none;
    QLabel* m_title;
    QLabel* m_summary;
    QPushButton* m_apply;
    QPushButton* m_revert;
};
