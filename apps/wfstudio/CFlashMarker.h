#pragma once
// A short blink round one element on the canvas, so that the planner's eye
// finds the element a problem was about: a mouse-transparent overlay on the
// viewport that draws a thick frame a few times, then hides.
#include <QTimer>
#include <QWidget>

#include "platform/Geometry.h"

class CWfDesignerView;

class CFlashMarker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlinks = 3;
    static constexpr int kPhaseMs = 180;

    explicit CFlashMarker(QWidget* viewport);

    // Blinks round the logical rectangle as the view shows it now.
    void Flash(CWfDesignerView& view, const CRect& logical);
    bool IsFlashing() const { return m_phasesLeft > 0; }
    // The frame in viewport pixels.
    QRect Frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    QRect m_frame;
    int m_phasesLeft = 0;
};
