/*
 * Lists in one table what went wrong with the route, from three stored inputs: the failure of a
 * menu command, the failures of the last save and the problems of the check. Each setter replaces
 * its own input and calls Render, which builds all rows again in that order, so the setters may be
 * called in any order. A row keeps its element's identifier under kIdRole, and a double click
 * sends it out as elementActivated.
 */
#include "CProblemsDock.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "CRouteFile.h"

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

}  // namespace

CProblemsDock::CProblemsDock(QWidget* parent)
    : QDockWidget(tr("问题"), parent), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("problems"));
    SetUpColumns(m_tree);
    setWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        const QString id = row->data(0, kIdRole).toString();
        // A row without an element, such as that of a menu command, yields an empty identifier and
        // the double click does nothing.
        if (!id.isEmpty()) emit elementActivated(id);
    });
}

void CProblemsDock::SetProblems(const std::vector<CRouteProblem>& problems) {
    m_problems = problems;
    Render();
}

void CProblemsDock::SetSaveFailures(const std::vector<CHostError>& failures) {
    m_saveFailures = failures;
    Render();
}

void CProblemsDock::SetUpColumns(QTreeWidget* tree) {
    tree->setColumnCount(3);
    tree->setHeaderLabels({tr("代码"), tr("说明"), tr("元素")});
    tree->setRootIsDecorated(false);
    // The message takes the room the code and the element it names leave.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // A tree's header stretches its last section by default, which would override the fit to
    // content set for the element column.
    tree->header()->setStretchLastSection(false);
}

QTreeWidgetItem* CProblemsDock::AddRow(QTreeWidget* tree, const CRouteProblem& p) {
    const QString message = QString::fromStdString(p.message);
    // The tree owns the row; the returned pointer is valid until the tree is cleared, which Render
    // does to its own tree each time.
    auto* row = new QTreeWidgetItem(tree, {QString::fromStdString(p.CodeText()), message,
                                             QString::fromStdU16String(p.ElementText())});
    row->setData(0, kIdRole, QString::fromStdU16String(p.elementId));
    row->setToolTip(1, message);
    return row;
}

void CProblemsDock::SetCommandFailure(const QString& message) {
    m_commandFailure = message;
    Render();
}

void CProblemsDock::Render() {
    m_tree->clear();
    if (!m_commandFailure.isEmpty()) {
        // Built by hand and not by AddRow, since this failure has neither a code nor an element.
        auto* row = new QTreeWidgetItem(m_tree, {QString(), tr("菜单命令：%1").arg(m_commandFailure),
                                                 QString()});
        row->setToolTip(1, m_commandFailure);
    }
    // A save's failure names the element the check found first for its code
    // (the save stops at that one); the position the error services carry is
    // the program's, of no use to a planner.
    for (const CHostError& f : m_saveFailures) {
        // The row starts with the general text of the code and no element; if no problem with an
        // element matches the code, it stays that way.
        CRouteProblem p{f.code, CRouteFile::TextOf(f.code), {}, {}};
        if (const CRouteProblem* first = CRouteProblems::FirstWithElement(m_problems, f.code)) {
            p.elementId = first->elementId;
            p.elementName = first->elementName;
        }
        // p is a copy made for this row, so the prefix does not pile up in m_saveFailures when
        // Render runs again.
        p.message = tr("未保存：%1").arg(QString::fromStdString(p.message)).toStdString();
        AddRow(m_tree, p);
    }
    for (const CRouteProblem& p : m_problems) AddRow(m_tree, p);
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(2);
}
