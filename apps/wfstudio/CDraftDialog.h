#pragma once
// The question a save the rules refuse asks: every failure of the check
// (code, message, element by identifier and name), and three ways on:
// 保存为草稿 writes the route as it stands, 转到第一个问题 shows the first
// element concerned, 取消 leaves everything as it is.
#include <QDialog>

#include <vector>

#include "CRouteProblems.h"

class QPushButton;
class QTreeWidget;

class CDraftDialog : public QDialog {
    Q_OBJECT
public:
    enum Answer { kCancel = 0, kSaveDraft = 1, kGoToFirst = 2 };

    CDraftDialog(const std::vector<CRouteProblem>& problems, QWidget* parent = nullptr);

    Answer Chosen() const { return m_answer; }
    QTreeWidget* Problems() const { return m_tree; }
    QPushButton* DraftButton() const { return m_draft; }
    QPushButton* GoToButton() const { return m_goTo; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Shows the dialog and waits for the planner's answer.
    static int Ask(const std::vector<CRouteProblem>& problems, QWidget* parent);

private:
    void Choose(Answer answer);

    QTreeWidget* m_tree;
    QPushButton* m_draft;
    QPushButton* m_goTo;
    QPushButton* m_cancel;
    Answer m_answer = kCancel;
};
