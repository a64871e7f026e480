#pragma once
// The arrow keys on the canvas: the selected nodes move by one unit, ten
// with Shift, through the designer's door (their lines follow them when
// painted). Presses that follow each other within kBurstMs make one burst,
// which the history keeps as one step.
#include <QObject>
#include <QTimer>

class CWfDesignerView;

class CStudioNudge : public QObject {
    Q_OBJECT
public:
    static constexpr int kBurstMs = 1000;

    CStudioNudge(CWfDesignerView& view, QObject* parent = nullptr);

    // False, with nothing moved, when nothing is selected, the view does
    // not edit, or the nodes are at the canvas's left or top edge.
    bool Nudge(int dx, int dy);
    // While a nudge's edit is being described: its burst (never 0);
    // otherwise 0.
    int DescribingBurst() const { return m_describing ? m_burst : 0; }

private:
    CWfDesignerView& m_view;
    QTimer m_idle;
    int m_burst = 0;
    bool m_burstOpen = false;
    bool m_describing = false;
};
