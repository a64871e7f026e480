#include "CProblemsDock.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "CRouteFile.h"

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

QString CodeText(LONG code) {
    return QStringLiteral("0x%1").arg(static_cast<quint32>(code), 8, 16, QLatin1Char('0'));
}

}  // namespace

CProblemsDock::CProblemsDock(QWidget* parent)
    : QDockWidget(tr("问题"), parent), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("problems"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({tr("代码"), tr("说明"), tr("元素")});
    m_tree->setRootIsDecorated(false);
    // The message takes the room the code and the element it names leave.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    setWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        const QString id = row->data(0, kIdRole).toString();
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

void CProblemsDock::SetCommandFailure(const QString& message) {
    m_commandFailure = message;
    Render();
}

void CProblemsDock::Render() {
    m_tree->clear();
    if (!m_commandFailure.isEmpty()) {
        auto* row = new QTreeWidgetItem(m_tree, {QString(), tr("菜单命令：%1").arg(m_commandFailure),
                                                 QString()});
        row->setToolTip(1, m_commandFailure);
    }
    for (const CHostError& f : m_saveFailures) {
        const QString message =
            tr("未保存：%1").arg(QString::fromStdString(CRouteFile::MessageOf(f.code)));
        auto* row = new QTreeWidgetItem(
            m_tree, {CodeText(f.code), message, QString::fromStdU16String(f.position)});
        row->setToolTip(1, message);
    }
    for (const CRouteProblem& p : m_problems) {
        const QString code = CodeText(p.code);
        QString element;
        if (!p.elementId.empty())
            element = QString::fromStdU16String(p.elementId) + " " +
                      QString::fromStdU16String(p.elementName);
        auto* row = new QTreeWidgetItem(
            m_tree, {code, QString::fromStdString(p.message), element.trimmed()});
        row->setData(0, kIdRole, QString::fromStdU16String(p.elementId));
        row->setToolTip(1, QString::fromStdString(p.message));
    }
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(2);
}
