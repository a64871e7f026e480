/*
 * Presents the result of a compare as a table, one row per difference, under a summary line. Show
 * rebuilds both from the diff and stores in each row that difference's index in
 * diff.Differences(). A double click reads the index back and emits it through
 * differenceActivated, so a receiver has to look it up in the same list that was shown. Clear
 * empties the texts and rows but leaves the dock's visibility alone.
 */
#include "CCompareDock.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The row's place in the compare's list of differences.
constexpr int kIndexRole = Qt::UserRole + 1;
}  // namespace

CCompareDock::CCompareDock(QWidget* parent) : QDockWidget(tr("比较"), parent) {
    // QMainWindow's saveState and restoreState recognise a dock by its object name.
    setObjectName(QStringLiteral("compareDock"));
    // Shown for a compare only, and gone when it ends (Escape).
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel(body);
    m_summary->setWordWrap(true);
    m_tree = new QTreeWidget(body);
    m_tree->setRootIsDecorated(false);
    m_tree->setHeaderLabels({tr("变化"), tr("标识"), tr("名称"), tr("详情")});
    m_tree->header()->setStretchLastSection(true);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree);
    setWidget(body);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        emit differenceActivated(item->data(0, kIndexRole).toInt());
    });
}

// The element word goes in through %1, so a translation can put it before or after the verb.
QString CCompareDock::KindText(CWfRouteDiff::Kind kind, bool line) {
    const QString element = line ? tr("连线") : tr("节点");
    switch (kind) {
        case CWfRouteDiff::Kind::kAdded: return tr("新增%1").arg(element);
        case CWfRouteDiff::Kind::kRemoved: return tr("删除%1").arg(element);
        case CWfRouteDiff::Kind::kChanged: return tr("修改%1").arg(element);
        case CWfRouteDiff::Kind::kMoved: return tr("移动%1").arg(element);
        case CWfRouteDiff::Kind::kReconnected: return tr("重新连接%1").arg(element);
    }
    // Reached only by a value outside the cases above; the row then names the element without a
    // change.
    return element;
}

void CCompareDock::Show(const CWfRouteDiff& diff, const QString& file) {
    // Deletes the rows of an earlier compare, so a repeated Show does not append to them.
    m_tree->clear();
    const QString other = QFileInfo(file).fileName();
    m_summary->setText(diff.Same() ? tr("与 %1 相同：%2 个节点，%3 条连线（按 Esc 结束比较）")
                                         .arg(other)
                                         .arg(diff.NewNodes())
                                         .arg(diff.NewLines())
                                   : tr("与 %1 有 %2 处不同（按 Esc 结束比较）")
                                         .arg(other)
                                         .arg(diff.Differences().size()));
    int index = 0;
    for (const CWfRouteDiff::Difference& d : diff.Differences()) {
        QStringList details;
        // A line by its ends (where it ran, for one removed).
        if (d.line) {
            const bool removed = d.kind == CWfRouteDiff::Kind::kRemoved;
            details << QStringLiteral("%1 → %2").arg(
                QString::fromStdString(removed ? d.oldStart : d.newStart),
                QString::fromStdString(removed ? d.oldEnd : d.newEnd));
        }
        // An empty value shows as (无): a member "x" going from empty to "5" reads "x: (无) → 5".
        for (const CWfRouteDiff::Member& m : d.members)
            details << QStringLiteral("%1: %2 → %3")
                           .arg(QString::fromStdString(m.name),
                                m.oldValue.empty() ? tr("(无)") : QString::fromStdString(m.oldValue),
                                m.newValue.empty() ? tr("(无)") : QString::fromStdString(m.newValue));
        // Built with the tree as parent, the row is appended to it and owned by it.
        auto* row = new QTreeWidgetItem(
            m_tree, {KindText(d.kind, d.line), QString::fromStdString(d.id),
                     QString::fromStdString(d.name), details.join(QStringLiteral("; "))});
        // Counts from 0 in step with the loop.
        row->setData(0, kIndexRole, index++);
    }
    // The fourth column is left out because the header stretches it.
    for (int c = 0; c < 3; ++c) m_tree->resizeColumnToContents(c);
}

void CCompareDock::Clear() {
    m_tree->clear();
    m_summary->clear();
}
