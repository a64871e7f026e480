#pragma once
// The status bar of wfstudio: the zoom scale in percent, the pointer's
// logical position, the numbers of nodes and lines, the route's
// validation result with its message, and whether the route is a draft.
#include <QStatusBar>

#include "platform/Geometry.h"

class QLabel;
class CDrawProcess;

class CStudioStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CStudioStatusBar(QWidget* parent = nullptr);

    void ShowScale(float scale);
    void ShowPointer(CPoint logical);
    void ShowCounts(const CDrawProcess& process);
    // "22 个节点，21 条连线": the numbers of nodes and lines, as the status
    // bar and the properties dock show them.
    static QString Counting(int nodes, int lines);
    // code 0: the route may be saved; else message says why not.
    void ShowValidation(long code, const QString& message);
    void ShowDraft(bool draft);

    QString ScaleText() const;
    QString PointerText() const;
    QString CountsText() const;
    QString ValidationText() const;
    // "草稿" while the route is a draft, else "".
    QString DraftText() const;

private:
    QLabel* m_scale;
    QLabel* m_pointer;
    QLabel* m_counts;
    QLabel* m_validation;
    QLabel* m_draft;
};
