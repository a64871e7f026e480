/*
 * Fills the table of questions with functions that open modal Qt dialogs. Each function captures
 * the parent by value, so the parent must outlive the returned table. Cancelling is told through
 * the returned value, not through a separate flag.
 */
#include "CStudioPrompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "CDraftDialog.h"
#include "CRouteFileWatch.h"

CStudioPrompts CStudioPrompts::Defaults(QWidget* parent) {
    CStudioPrompts p;
    p.warn = [parent](const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    p.askSave = [parent](const QString& text) {
        return QMessageBox::question(parent, CStudioPrompts::tr("未保存的修改"), text,
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    };
    // The question offers Yes and No by default, and closing it counts as No, so only a clear Yes
    // recovers.
    p.askRecover = [parent](const QString& text) {
        return QMessageBox::question(parent, CStudioPrompts::tr("恢复未保存的工作"), text) ==
               QMessageBox::Yes;
    };
    // Both file dialogs return an empty string when cancelled, which is the cancel value askPath
    // promises.
    p.askPath = [parent](bool save, const QString& filter, const QString& suggested) {
        return save ? QFileDialog::getSaveFileName(parent, QString(), suggested, filter)
                    : QFileDialog::getOpenFileName(parent, QString(), suggested, filter);
    };
    p.askScale = [parent] {
        bool ok = false;
        const double s =
            QInputDialog::getDouble(parent, CStudioPrompts::tr("导出 PNG 图片"),
                                    CStudioPrompts::tr("比例："), 1.0, 0.1, 8.0, 2, &ok);
        // The dialog accepts 0.1 to 8.0, so 0.0 cannot be a chosen scale and can stand for cancel.
        return ok ? s : 0.0;
    };
    p.askDraft = [parent](const std::vector<CRouteProblem>& problems) {
        return CDraftDialog::Ask(problems, parent);
    };
    p.askChanged = [parent](const QString& text) {
        return CRouteFileWatch::AskBeforeOverwrite(parent, text);
    };
    p.askReload = [parent](const QString& text) { return CRouteFileWatch::AskReload(parent, text); };
    return p;
}
