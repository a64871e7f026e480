#pragma once
// The marks of a compare over the canvas (designer/CWfRouteDiffMarks.h),
// drawn by the host above what the designer painted, through the view's
// zoom and scroll; the designer's own painting is not touched.
// Transparent for the mouse: the canvas below gets every event.
#include <QWidget>

#include <vector>

#include "designer/CWfRouteDiffMarks.h"

class CWfDesignerView;

class CCompareOverlay : public QWidget {
    Q_OBJECT
public:
    CCompareOverlay(CWfDesignerView& view, QWidget* viewport);

    // Shows the marks (none: hides).
    void SetMarks(std::vector<CWfRouteDiffMarks::Mark> marks);
    const std::vector<CWfRouteDiffMarks::Mark>& Marks() const { return m_marks; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint ToViewport(CPoint logical) const;

    CWfDesignerView& m_view;
    std::vector<CWfRouteDiffMarks::Mark> m_marks;
};
