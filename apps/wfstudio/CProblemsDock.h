#pragma once
// The problems of the route: first the failures the last save reported
// through the host's error services, then one row per problem the check
// found; each row with its code, its message and the element concerned
// (identifier and name). A double click on a row with an element asks the host
// to go to it.
#include <QDockWidget>

#include <vector>

#include "CRouteProblems.h"
#include "editor/IErrorServices.h"

class QTreeWidget;
class QTreeWidgetItem;

class CProblemsDock : public QDockWidget {
    Q_OBJECT
public:
    explicit CProblemsDock(QWidget* parent = nullptr);

    void SetProblems(const std::vector<CRouteProblem>& problems);
    void SetSaveFailures(const std::vector<CHostError>& failures);
    // A menu procedure answered "__result__" false: its message is listed
    // until the next one (empty: none).
    void SetCommandFailure(const QString& message);
    QTreeWidget* Tree() const { return m_tree; }

    // The columns and rows of a list of problems (the draft dialog's too).
    static void SetUpColumns(QTreeWidget* tree);
    static QTreeWidgetItem* AddRow(QTreeWidget* tree, const CRouteProblem& problem);

signals:
    void elementActivated(const QString& id);

private:
    void Render();

    QTreeWidget* m_tree;
    std::vector<CRouteProblem> m_problems;
    std::vector<CHostError> m_saveFailures;
    QString m_commandFailure;
};
