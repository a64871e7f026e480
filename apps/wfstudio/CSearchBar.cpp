/*
 * Ties the query field, the search index and the list of matches together. A search asks the index
 * for the places that match, hands them to the list's model and works out the count; going to a
 * match passes its identifier to goTo. Edits come in through Noted: an open bar searches again at
 * once, a closed one only notes that a search is due. The current match is held both as a 1-based
 * row, for counting and stepping, and as an identifier, which still finds the element after places
 * have shifted.
 */
#include "CSearchBar.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "CSearchResults.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"

namespace {

constexpr int kWidth = 440;
constexpr int kMargin = 8;       // from the canvas's top and right edges
constexpr int kListRows = 8;     // rows the results list shows at most

QToolButton* Button(QWidget* parent, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // A click on a button leaves the keyboard where it was, so typing in the query can go on.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

CSearchBar::CSearchBar(CWfDesignerView& view,
                       std::function<CRouteSearchIndex::Captions()> captions, QWidget* canvas,
                       QWidget* viewport)
    : QFrame(canvas), m_view(view), m_captions(std::move(captions)), m_viewport(viewport) {
    setObjectName(QStringLiteral("searchBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_query = new QLineEdit(this);
    m_query->setPlaceholderText(tr("查找标识、名称、工位..."));
    m_query->setClearButtonEnabled(true);
    m_query->setAccessibleName(tr("查找"));
    m_count = new QLabel(this);
    m_count->setMinimumWidth(80);
    m_count->setAlignment(Qt::AlignCenter);
    m_up = Button(this, QStringLiteral("▲"), tr("上一个 (Shift+F3)"));
    m_down = Button(this, QStringLiteral("▼"), tr("下一个 (F3)"));
    m_close = Button(this, QStringLiteral("✕"), tr("关闭 (Esc)"));
    // The model reads its cells from m_index whenever the view asks for them, so every change of
    // the index has to be followed by new matches.
    m_results = new CSearchResults(m_index, this);
    m_list = new QTreeView(this);
    m_list->setModel(m_results);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->resizeSection(CSearchResults::KindColumn, 80);
    m_list->header()->resizeSection(CSearchResults::NameColumn, 170);
    m_list->header()->resizeSection(CSearchResults::SerialColumn, 60);
    m_list->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_query, 1);
    row->addWidget(m_count);
    row->addWidget(m_up);
    row->addWidget(m_down);
    row->addWidget(m_close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(row);
    column->addWidget(m_list);

    m_find = new QAction(tr("查找(&F)..."), this);
    m_find->setShortcut(QKeySequence::Find);
    m_next = new QAction(tr("查找下一个"), this);
    m_next->setShortcut(QKeySequence(Qt::Key_F3));
    m_previous = new QAction(tr("查找上一个"), this);
    m_previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(m_find, &QAction::triggered, this, &CSearchBar::Open);
    connect(m_next, &QAction::triggered, this, &CSearchBar::Next);
    connect(m_previous, &QAction::triggered, this, &CSearchBar::Previous);
    connect(m_up, &QToolButton::clicked, this, &CSearchBar::Previous);
    connect(m_down, &QToolButton::clicked, this, &CSearchBar::Next);
    connect(m_close, &QToolButton::clicked, this, &CSearchBar::Close);
    // A changed query starts the count at 0 again; it relies on Open having brought the index up
    // to date.
    connect(m_query, &QLineEdit::textChanged, this, [this] { Search(false); });
    connect(m_list, &QTreeView::clicked, this, [this](const QModelIndex& i) { GoTo(i.row()); });
    connect(m_list, &QTreeView::activated, this, [this](const QModelIndex& i) { GoTo(i.row()); });
    // The query and the list are watched for keys, the canvas and its viewport for changes of
    // size.
    m_query->installEventFilter(this);
    m_list->installEventFilter(this);
    canvas->installEventFilter(this);
    m_viewport->installEventFilter(this);
    hide();
}

// Captions are fetched first because Rebuild folds them into the entries. An index that is not
// stale keeps the captions it was built with.
void CSearchBar::EnsureIndex() {
    if (!m_index.IsStale()) return;
    m_index.SetCaptions(m_captions ? m_captions() : CRouteSearchIndex::Captions());
    m_index.Rebuild(*m_view.GetProcess());
}

void CSearchBar::Open() {
    EnsureIndex();
    Place();
    show();
    raise();
    m_query->setFocus(Qt::ShortcutFocusReason);
    // With the old query selected, typing replaces it, while Enter goes on with it.
    m_query->selectAll();
    // The route may have been replaced while the bar was closed.
    Search(true);
}

void CSearchBar::Close() {
    hide();
    if (toCanvas) toCanvas();
}

// A step that was not applied leaves the route in a state the change does not describe, so the
// index is marked stale instead of patched.
void CSearchBar::Noted(const CWfEditChange& change, bool undo, bool applied) {
    if (!applied) m_index.MarkStale();
    else if (!m_index.Apply(change, undo)) m_index.MarkStale();
    if (isVisible()) {
        EnsureIndex();
        Search(true);
        return;
    }
    // The matches are places of entries that may have moved: a closed bar
    // drops them, and searches again (after reading a replaced route)
    // when it opens or F3 asks for a match.
    m_results->SetMatches({});
    m_resultsDue = true;
}

// Lets F3 work while the bar is closed, by making up for the search that Noted put off.
void CSearchBar::SearchIfDue() {
    if (!m_resultsDue) return;
    EnsureIndex();
    Search(true);
}

void CSearchBar::Search(bool keepCurrent) {
    m_resultsDue = false;
    m_results->SetMatches(m_index.Find(m_query->text().toStdU16String()));
    m_current = 0;
    // The match is looked up by identifier, as its row and its place may both have changed.
    // m_currentId is kept even when it is not found, so a later search can pick the same element
    // up again.
    if (keepCurrent && !m_currentId.empty()) {
        const std::u16string& id = m_currentId;
        const auto& matches = m_results->Matches();
        for (std::size_t i = 0; i < matches.size(); ++i)
            if (m_index.At(matches[i]).id == id) {
                m_current = static_cast<int>(i) + 1;
                m_list->setCurrentIndex(m_results->index(m_current - 1, 0));
                break;
            }
    }
    const int rows = std::min(m_results->rowCount(), kListRows);
    m_list->setVisible(!m_query->text().isEmpty() && rows > 0);
    if (rows > 0) {
        // As high as its rows, so that the bar covers no more of the canvas.
        const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 4);
        m_list->setFixedHeight(m_list->header()->sizeHint().height() + rows * rowHeight +
                               2 * m_list->frameWidth());
    }
    adjustSize();
    // adjustSize lets the bar take up the list's new height; Place then sets the final width and
    // moves it back into its corner.
    Place();
    ShowCount();
}

void CSearchBar::Next() {
    SearchIfDue();
    const int n = m_results->rowCount();
    if (n == 0) return;
    // The 1-based current match is also the 0-based row after it: with 17 matches, 3 leads to row
    // 3, shown as 4, and 17 wraps to row 0. From 0 the first row is taken.
    GoTo(m_current % n);
}

void CSearchBar::Previous() {
    SearchIfDue();
    const int n = m_results->rowCount();
    if (n == 0) return;
    // Two less, since m_current is 1-based: from 3 it goes to row 1, shown as 2. From 1, or before
    // any match, it goes to the last row.
    GoTo(m_current <= 1 ? n - 1 : m_current - 2);
}

// The current match and the count are set before goTo is called, and what goTo returns does not
// change them. A row outside the matches has no identifier and is ignored.
void CSearchBar::GoTo(int row) {
    const QString id = m_results->IdAt(row);
    if (id.isEmpty()) return;
    m_current = row + 1;
    m_currentId = id.toStdU16String();
    const QModelIndex at = m_results->index(row, 0);
    m_list->setCurrentIndex(at);
    m_list->scrollTo(at);
    ShowCount();
    // The designer takes the keyboard when it selects; the planner goes on
    // from where he typed or clicked.
    QWidget* typing = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    if (goTo) goTo(id);
    if (typing) typing->setFocus(Qt::OtherFocusReason);
}

// Shows "0 / 17" when there are matches but none has been gone to, and nothing at all for an empty
// query.
QString CSearchBar::CountText() const {
    if (m_query->text().isEmpty()) return QString();
    return QStringLiteral("%1 / %2").arg(m_current).arg(m_results->rowCount());
}

void CSearchBar::ShowCount() { m_count->setText(CountText()); }

void CSearchBar::Place() {
    // Inside the viewport's corner, clear of the scroll bars.
    const QRect shown(m_viewport->mapTo(parentWidget(), QPoint(0, 0)), m_viewport->size());
    // Normally kWidth, less when the viewport is narrow: a width of 300 leaves 284, and a viewport
    // smaller than its margins gives 0.
    const int width = std::max(0, std::min(kWidth, shown.width() - 2 * kMargin));
    resize(width, sizeHint().height());
    // QRect::right() is the last pixel inside, hence the 1. For a viewport 1000 wide starting at
    // 0, x is 999 + 1 - 440 - 8 = 552, which leaves 8 pixels on the right.
    move(shown.right() + 1 - width - kMargin, shown.top() + kMargin);
}

bool CSearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() || watched == m_viewport) {
        if (event->type() == QEvent::Resize && isVisible()) Place();
        // Size changes are only observed; the event still reaches the canvas or the viewport.
        return QFrame::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        // Enter is taken over in the query field alone; in the list it is left to the view, whose
        // activated signal leads to GoTo.
        if (watched == m_query && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (key->modifiers() & Qt::ShiftModifier) Previous();
            else Next();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
