#pragma once
// The problems of the route: one row per problem with its code, its
// message and the element concerned. A double click on a row with an
// element asks the host to go to it.
#include <QDockWidget>

#include <vector>

#include "CRouteProblems.h"

class QTreeWidget;

class CProblemsDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CProblemsDock(QWidget* parent = nullptr);

    void SetProblems(const std::vector<CRouteProblem>& problems);
    QTreeWidget* Tree() const { return m_tree; }

signals:
    void elementActivated(const QString& id);

private:
    QTreeWidget* m_tree;
};
