#pragma once
// Badges over the canvas with each work node's position in the product-line
// order (1 for the first node the line passes), drawn by the host above
// what the designer painted; the designer's own painting is not touched.
// When the route has no such order the badges give way to one note saying
// why. Transparent for the mouse: the canvas below gets every event.
//
// A badge sits beside its node's picture, left or right of it: the caption
// is drawn above or below the picture, so that side covers neither. Of the
// places there (left centred, left at the top, left at the bottom, then
// the same on the right) it takes the first that covers no arrowhead of a
// line coming into the node.
#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/Geometry.h"

class CWfDesignerView;

class COrderBadges : public QWidget {
    Q_OBJECT
public:
    struct Badge {
        int position = 0;   // 1-based place in the order
        CRect node;         // the node's rectangle, logical units
        std::u16string id;  // the node's "id"
        std::vector<CPoint> arrows;  // where lines into the node end, logical
    };

    COrderBadges(CWfDesignerView& view, QWidget* viewport);

    // The badges the route gives now; failure receives the ordering's code
    // (0 when there is an order).
    static std::vector<Badge> Compute(CWfDesignerView& view, long* failure = nullptr);
    // Where a badge of that width shows in the viewport.
    static QRect Place(CWfDesignerView& view, const Badge& badge, int width);
    static constexpr int kHeight = 20;
    static constexpr int kGap = 3;  // between the badge and the picture
    // How far round its tip an arrowhead reaches, in pixels.
    static constexpr int kArrowReach = 9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CWfDesignerView& m_view;
};
