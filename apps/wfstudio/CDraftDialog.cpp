/*
 * Asks what to do with a route that has problems and returns the answer as an int. Ask runs the
 * dialog modally; each button passes its own Answer to Choose, which stores it and ends exec, and
 * Ask then reads it back with Chosen.
 */
#include "CDraftDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CProblemsDock.h"

CDraftDialog::CDraftDialog(const std::vector<CRouteProblem>& problems, QWidget* parent)
    : QDialog(parent), m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("draftDialog"));
    setWindowTitle(tr("路线未通过检查"));
    // %n is replaced by the number of problems.
    auto* text = new QLabel(
        tr("路线有 %n 个问题，不能保存为工艺路线。\n"
           "可以把它原样保存为草稿，以后打开草稿继续完善。",
           nullptr, static_cast<int>(problems.size())),
        this);
    CProblemsDock::SetUpColumns(m_tree);
    for (const CRouteProblem& p : problems) CProblemsDock::AddRow(m_tree, p);
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(2);

    auto* buttons = new QDialogButtonBox(this);
    m_draft = buttons->addButton(tr("保存为草稿"), QDialogButtonBox::AcceptRole);
    m_goTo = buttons->addButton(tr("转到第一个问题"), QDialogButtonBox::ActionRole);
    m_cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    m_draft->setDefault(true);
    // A failure of the route as a whole has no element to go to.
    m_goTo->setEnabled(CRouteProblems::FirstWithElement(problems) != nullptr);
    // Each button is connected by itself, since an ActionRole button triggers neither accepted nor
    // rejected of the box.
    connect(m_draft, &QPushButton::clicked, this, [this] { Choose(kSaveDraft); });
    connect(m_goTo, &QPushButton::clicked, this, [this] { Choose(kGoToFirst); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Choose(kCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(640, 320);
}

// Saving a draft and going to the problem both accept, so exec's result cannot tell them apart;
// m_answer does.
void CDraftDialog::Choose(Answer answer) {
    m_answer = answer;
    if (answer == kCancel) reject();
    else accept();
}

int CDraftDialog::Ask(const std::vector<CRouteProblem>& problems, QWidget* parent) {
    CDraftDialog dialog(problems, parent);
    dialog.exec();
    // Closed by the window's own button or Escape: nothing is done.
    return dialog.Chosen();
}
