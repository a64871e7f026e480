#pragma once
// The questions wfstudio's window asks and the failures it must show, one
// function each, so that tests answer them; by default Qt's dialogs ask.
#include <QCoreApplication>
#include <QString>

#include <functional>
#include <vector>

#include "CRouteProblems.h"

class QWidget;

struct CStudioPrompts {
    Q_DECLARE_TR_FUNCTIONS(CStudioPrompts)

public:
    // A failure the planner must see.
    std::function<void(const QString& title, const QString& text)> warn;
    // Unsaved changes: QMessageBox::Save, Discard or Cancel.
    std::function<int(const QString& text)> askSave;
    // Whether to take up the work a recovery file holds.
    std::function<bool(const QString& text)> askRecover;
    // A file to open (save false) or to write (save true); "" to cancel.
    // The dialog opens at suggested: a folder, or a file in it to propose.
    std::function<QString(bool save, const QString& filter, const QString& suggested)> askPath;
    // The scale of a PNG picture; a value <= 0 cancels.
    std::function<double()> askScale;
    // A save the rules refuse: CDraftDialog::Answer for these problems.
    std::function<int(const std::vector<CRouteProblem>& problems)> askDraft;
    // The route file changed on disk since it was opened or saved here:
    // one of the answers below.
    enum ChangedAnswer { kOverwrite, kSaveElsewhere, kCancel };
    std::function<int(const QString& text)> askChanged;
    // The route file changed on disk while the window was idle: whether to
    // load it again.
    std::function<bool(const QString& text)> askReload;

    // Each answered by Qt's dialogs, over parent.
    static CStudioPrompts Defaults(QWidget* parent);
};
