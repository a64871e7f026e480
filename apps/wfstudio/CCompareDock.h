#pragma once
// The differences of a compare with another version of the route, one row
// each: what happened (新增, 删除, 修改, 移动, 重新连接), to which element
// (identifier and name) and what changed (members with their old and new
// values). The summary stands above the rows. A double click on a row asks
// the host to go to that element.
#include <QDockWidget>

#include "adapters/CWfRouteDiff.h"

class QLabel;
class QTreeWidget;

class CCompareDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CCompareDock(QWidget* parent = nullptr);

    // Lists the differences; file names the other version in the summary.
    void Show(const CWfRouteDiff& diff, const QString& file);
    void Clear();
    QTreeWidget* Tree() const { return m_tree; }
    QLabel* Summary() const { return m_summary; }
    static QString KindText(CWfRouteDiff::Kind kind, bool line);

signals:
    // The row of the difference at that place in the compare's list.
    void differenceActivated(int index);

private:
    QLabel* m_summary;
    QTreeWidget* m_tree;
};
