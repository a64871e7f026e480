/*
 * Shows property pages for the selected elements and writes edits back only on Apply. The dock is
 * in one of three states: nothing shown, one page (m_element, m_item, m_page), or several pages in
 * m_several joined by m_common; DropPages clears the old state before a new one is filled. Apply
 * passes the pages to m_saver, or saves each in turn without one, and reports by applied or
 * failed. Revert reads the rows from the elements again, for several elements by building their
 * pages anew.
 */
#include "CPropertiesDock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "CCommonPropertyRows.h"
#include "CRouteFile.h"
#include "CStudioStatusBar.h"
#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "foundation/CVantorException.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtPropertyListWidget.h"

namespace {

// Needed again after construction, since ShowSeveral puts texts of its own into the same label.
QString NoneText() { return CPropertiesDock::tr("选中一个节点或一条连线，即可查看它的属性。"); }

}  // namespace

CPropertiesDock::CPropertiesDock(ItemFor itemFor, QWidget* parent)
    : QDockWidget(tr("属性"), parent), m_itemFor(std::move(itemFor)) {
    setObjectName(QStringLiteral("properties"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(body);
    layout->addWidget(m_title);
    m_summary = new QLabel(body);
    m_summary->setWordWrap(true);
    m_summary->hide();
    layout->addWidget(m_summary);
    m_stack = new QStackedWidget(body);
    m_none = new QLabel(NoneText(), m_stack);
    m_none->setWordWrap(true);
    m_none->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_stack->addWidget(m_none);
    layout->addWidget(m_stack, 1);
    auto* buttons = new QHBoxLayout;
    m_apply = new QPushButton(tr("应用"), body);
    m_revert = new QPushButton(tr("还原"), body);
    buttons->addStretch(1);
    buttons->addWidget(m_revert);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    setWidget(body);
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_revert, &QPushButton::clicked, this, [this] { Revert(); });
    // Has to come last: it uses the title, the summary, the stack and both buttons.
    ShowElement(nullptr);
}

CPropertiesDock::~CPropertiesDock() {
    // The grid shows the pages' rows: it goes first.
    delete m_grid;
}

std::unique_ptr<CWFItemPropertyBase> CPropertiesDock::MakePage(CDrawObject& element,
                                                               CWFItemObject& item) {
    std::unique_ptr<CWFItemPropertyBase> page;
    // Whatever is not a line gets the node page, so callers let only lines and work nodes through.
    if (AsLine(&element)) page = std::make_unique<CWFItemPropertyForWorkLine>(element, item);
    else page = std::make_unique<CWFItemPropertyForWorkNode>(element, item);
    try {
        page->CreateFrom();
    } catch (const CVantorException& e) {
        // Emitted for each element that cannot be read, so showing a selection of several can
        // report more than one failure.
        emit failed(QString::fromStdString(CRouteFile::MessageOf(e.GetCode(), e.what())));
        return nullptr;
    }
    return page;
}

void CPropertiesDock::DropPages() {
    // Goes from user to used: the grid, the common rows, the pages, then the item a page was built
    // with. Deleting the grid also takes it out of the stack.
    delete m_grid;
    m_grid = nullptr;
    m_common.reset();
    m_several.clear();
    m_page.reset();
    m_item.reset();
    m_element = nullptr;
    m_summary->hide();
}

void CPropertiesDock::ShowGrid(CPropertyList* list) {
    if (!list) {
        m_stack->setCurrentWidget(m_none);
        return;
    }
    // m_grid is overwritten without deleting an earlier grid, so DropPages must have run before;
    // both callers begin with it.
    m_grid = new CQtPropertyListWidget(list, m_stack);
    m_stack->addWidget(m_grid);
    m_stack->setCurrentWidget(m_grid);
    // Made after the buttons, the grid would come last in the window's tab
    // chain: Tab goes from its rows to 还原 and 应用.
    setTabOrder(m_grid->View(), m_revert);
    setTabOrder(m_revert, m_apply);
}

void CPropertiesDock::ShowElement(CDrawObject* element) {
    DropPages();
    if (element && (AsWorkNode(element) || AsLine(element))) {
        m_item = m_itemFor(*element);
        m_page = MakePage(*element, *m_item);
        // With an unreadable page m_element stays null, and the title, the text and the buttons
        // are those of an empty selection.
        if (m_page) m_element = element;
        else m_item.reset();
    }
    ShowGrid(m_page.get());
    if (m_element) {
        const QString kind = AsLine(m_element) ? tr("连线") : tr("节点");
        m_title->setText(QStringLiteral("%1 %2  %3")
                             .arg(kind, QString::fromStdU16String(m_element->GetID()),
                                  QString::fromStdU16String(m_element->GetName())));
    } else {
        m_none->setText(NoneText());
        m_title->setText(tr("未选中元素"));
    }
    EnableButtons();
}

void CPropertiesDock::ShowSelection(const std::list<CDrawObject*>& selection) {
    if (selection.size() <= 1) {
        ShowElement(selection.empty() ? nullptr : selection.front());
        return;
    }
    ShowSeveral(selection);
}

void CPropertiesDock::ShowSeveral(const std::list<CDrawObject*>& selection) {
    DropPages();
    int nodes = 0, lines = 0;
    bool readable = true;
    // In the order they were selected, the first selected first.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        CDrawObject* element = *it;
        if (AsLine(element)) ++lines;
        else if (AsWorkNode(element)) ++nodes;
        else continue;
        // Shown declares page after item, so the page is destroyed first, in the same order
        // DropPages uses for a single page.
        Shown shown{element, m_itemFor(*element), nullptr};
        shown.page = MakePage(*element, *shown.item);
        // One unreadable page turns this false for good, and the common rows are then not built.
        readable = readable && shown.page;
        if (shown.page) m_several.push_back(std::move(shown));
    }
    // The title counts the whole selection, the summary only nodes and lines: two nodes, one line
    // and one element of another kind make 4 here, but 2 and 1 in counts.
    m_title->setText(tr("已选中 %n 个元素", nullptr, static_cast<int>(selection.size())));
    const QString counts = CStudioStatusBar::Counting(nodes, lines);
    if (readable && m_several.size() >= 2) {
        // The pages live on the heap, so these pointers hold although m_several moved its entries
        // while growing.
        std::vector<CPropertyList*> pages(m_several.size());
        for (std::size_t i = 0; i < m_several.size(); ++i) pages[i] = m_several[i].page.get();
        m_common = std::make_unique<CCommonPropertyRows>();
        m_common->Build(pages);
    }
    if (m_common && m_common->CommonCount() > 0) {
        m_summary->setText(tr("%1；下面是它们共有的属性，应用后一起修改。").arg(counts));
        m_summary->show();
        ShowGrid(m_common.get());
    } else {
        // Without a page for each, an edit could not reach them all.
        m_common.reset();
        m_several.clear();
        m_none->setText(readable ? tr("%1；它们没有共有的属性。").arg(counts) : counts);
        ShowGrid(nullptr);
    }
    EnableButtons();
}

std::vector<CWFItemPropertyBase*> CPropertiesDock::Pages() const {
    std::vector<CWFItemPropertyBase*> pages;
    if (m_page) pages.push_back(m_page.get());
    // m_several counts only together with m_common. As DropPages clears both states, the result
    // holds either the single page or those of several elements.
    if (m_common)
        for (const Shown& shown : m_several) pages.push_back(shown.page.get());
    return pages;
}

void CPropertiesDock::EnableButtons() {
    const bool shown = m_element != nullptr || m_common != nullptr;
    m_apply->setEnabled(shown && !m_readOnly);
    // Reverting only reads from the elements, so it stays available when read-only.
    m_revert->setEnabled(shown);
}

void CPropertiesDock::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    EnableButtons();
}

QString CPropertiesDock::Apply() {
    const std::vector<CWFItemPropertyBase*> pages = Pages();
    if (pages.empty()) return tr("未选中元素");
    // Apply is public, so the disabled button alone does not keep a read-only element from being
    // changed. This refusal and the one above are returned without emitting failed.
    if (m_readOnly) return tr("只读：不能修改属性");
    // Several elements change only in the rows edited here: a row left
    // alone keeps each element's own value.
    if (m_common && m_common->Distribute() == 0) return {};
    QString message;
    if (m_saver) {
        // Only a negative code is a failure; zero and above count as saved.
        if (const long code = m_saver(pages); code < 0)
            message = QString::fromStdString(CRouteFile::MessageOf(code));
    } else {
        try {
            for (CWFItemPropertyBase* page : pages) page->Save();
        } catch (const CVantorException& e) {
            message = QString::fromStdString(CRouteFile::MessageOf(e.GetCode(), e.what()));
        }
    }
    // The common rows show what the elements hold now (the same values, or
    // as they were after a failure).
    if (m_common) Revert();
    if (!message.isEmpty()) {
        emit failed(message);
        return message;
    }
    emit applied(m_element);
    return {};
}

void CPropertiesDock::Revert() {
    if (m_common) {
        // The elements are collected first because ShowSeveral empties m_several at its start.
        // They go in from last to first, since ShowSeveral walks its list backwards: pages A, B, C
        // give the list C, B, A and come out as A, B, C again.
        std::list<CDrawObject*> selection;
        for (auto it = m_several.rbegin(); it != m_several.rend(); ++it)
            selection.push_back(it->element);
        ShowSeveral(selection);
        return;
    }
    if (!m_page) return;
    try {
        m_page->CreateFrom();
    } catch (const CVantorException& e) {
        // Unlike in MakePage, a failed read here keeps the page and its grid; only the message
        // goes out.
        emit failed(QString::fromStdString(CRouteFile::MessageOf(e.GetCode(), e.what())));
    }
}
