#pragma once
// The search bar over the canvas (Ctrl+F): a query field, the count of
// matches ("3 / 17": the match gone to and how many there are), buttons
// for the previous and next match and a list of the matches with each
// element's kind, name, serial and identifier. Enter and F3 go to the next
// match, Shift+Enter and Shift+F3 to the previous one (both wrap round);
// a row clicked goes to its element. Escape closes the bar and gives the
// keyboard back to the canvas.
//
// The bar sits at the top right of the canvas and follows its size. It
// looks in a CRouteSearchIndex that the window keeps in step with the
// route through Noted; every keystroke searches the whole index at once.
#include <QFrame>

#include <functional>
#include <string>
#include <vector>

#include "CRouteSearchIndex.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeView;
class CSearchResults;
class CWfDesignerView;

class CSearchBar : public QFrame {
    Q_OBJECT
public:
    // canvas: the widget the bar floats over, in the top right corner of
    // its viewport; captions: the catalogue's captions of stations, asked
    // for whenever the index is built.
    CSearchBar(CWfDesignerView& view, std::function<CRouteSearchIndex::Captions()> captions,
               QWidget* canvas, QWidget* viewport);

    // Goes to an element by its identifier (true when it was found).
    std::function<bool(const QString& id)> goTo;
    // The keyboard back to the canvas.
    std::function<void()> toCanvas;

    // Ctrl+F, F3 and Shift+F3, for the window to hold.
    QAction* FindAction() const { return m_find; }
    QAction* NextAction() const { return m_next; }
    QAction* PreviousAction() const { return m_previous; }

    void Open();
    void Close();
    void Next();
    void Previous();
    // An edit of the route as the designer described it, taken back or
    // done again (undo), or a step the history could not apply (applied
    // false): the index follows it, and an open bar searches again.
    void Noted(const CWfEditChange& change, bool undo, bool applied = true);

    QLineEdit* QueryField() const { return m_query; }
    QTreeView* ResultsView() const { return m_list; }
    const CSearchResults& Results() const { return *m_results; }
    const CRouteSearchIndex& Index() const { return m_index; }
    // 1-based place of the match gone to last; 0 before the first.
    int Current() const { return m_current; }
    QString CountText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnsureIndex();
    void SearchIfDue();
    // Searches the index for the query; keepCurrent keeps the match gone to
    // when it still matches (after an edit), else the count starts at 0.
    void Search(bool keepCurrent);
    void GoTo(int row);
    void Place();
    void ShowCount();

    CWfDesignerView& m_view;
    std::function<CRouteSearchIndex::Captions()> m_captions;
    QWidget* m_viewport;
    CRouteSearchIndex m_index;
    CSearchResults* m_results = nullptr;
    QLineEdit* m_query = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_close = nullptr;
    QTreeView* m_list = nullptr;
    QAction* m_find = nullptr;
    QAction* m_next = nullptr;
    QAction* m_previous = nullptr;
    int m_current = 0;
    std::u16string m_currentId;  // the element of the match gone to last
    // The route changed while the bar was closed: the matches were dropped.
    bool m_resultsDue = false;
};
