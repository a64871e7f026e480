/*
 * Numbers the work nodes in product-line order and paints the numbers beside them. Each paint runs
 * Compute on the view's current elements and then Place for each badge, so no positions are kept
 * between paints. A nonzero code from the ordering replaces the badges with a note.
 */
#include "COrderBadges.h"

#include <QPainter>

#include <algorithm>
#include <list>

#include "CRouteFile.h"
#include "adapters/CWFProductLineFileParser.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

COrderBadges::COrderBadges(CWfDesignerView& view, QWidget* viewport)
    : QWidget(viewport), m_view(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // A hidden widget gets no paint events, so painting sorts nothing until this is shown.
    hide();
}

std::vector<COrderBadges::Badge> COrderBadges::Compute(CWfDesignerView& view, long* failure) {
    std::list<CDrawWorkNode*> nodes;
    std::list<CDrawLine*> lines;
    for (CDrawObject* e : view.GetProcess()->GetAllElements()) {
        if (CDrawWorkNode* n = AsWorkNode(e)) nodes.push_back(n);
        else if (CDrawLine* l = AsLine(e)) lines.push_back(l);
    }
    std::list<CDrawWorkNode*> order;
    // With no work nodes the sort is skipped and the code is 0, so an empty canvas shows neither
    // badges nor a note.
    const long code =
        nodes.empty() ? 0 : CWFProductLineFileParser::SortWorkNodes(nodes, lines, order);
    if (failure) *failure = code;
    std::vector<Badge> badges;
    int position = 0;
    for (CDrawWorkNode* n : order) {
        Badge badge{++position, n->GetRect(), n->GetID(), {}};
        // A line's last point is taken as its arrow tip; a line without points gives none.
        for (CDrawLine* line : lines)
            if (line->GetEndObj() == n && !line->GetListPoint()->empty())
                badge.arrows.push_back(line->GetListPoint()->back());
        badges.push_back(std::move(badge));
    }
    return badges;
}

QRect COrderBadges::Place(CWfDesignerView& view, const Badge& badge, int width) {
    CPoint corners[2] = {CPoint(badge.node.left, badge.node.top),
                         CPoint(badge.node.right, badge.node.bottom)};
    view.ViewLPtoDP(corners, 2);
    const QRect picture =
        QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y)).normalized();
    std::vector<QRect> arrows;
    // The tip is a copy, so the badge keeps its logical coordinates.
    for (CPoint tip : badge.arrows) {
        view.ViewLPtoDP(&tip);
        // A square of 19 pixels (2 * 9 + 1) centred on the tip.
        arrows.emplace_back(tip.x - kArrowReach, tip.y - kArrowReach, 2 * kArrowReach + 1,
                            2 * kArrowReach + 1);
    }
    // QRect::right() is the last pixel inside, hence the + 1. A picture from 100 to 139 with a
    // badge 20 wide gives left 77 and right 143.
    const int left = picture.left() - kGap - width, right = picture.right() + 1 + kGap;
    const int ys[3] = {picture.center().y() - kHeight / 2, picture.top(),
                       picture.bottom() + 1 - kHeight};
    for (int x : {left, right}) {
        for (int y : ys) {
            const QRect place(x, y, width, kHeight);
            if (std::none_of(arrows.begin(), arrows.end(),
                             [&](const QRect& a) { return a.intersects(place); }))
                return place;
        }
    }
    // All six places touch an arrowhead: the badge goes left centred regardless.
    return QRect(left, ys[0], width, kHeight);
}

void COrderBadges::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    long failure = 0;
    const std::vector<Badge> badges = Compute(m_view, &failure);
    if (failure != 0) {
        const QString note = tr("无法排出产线顺序：%1")
                                 .arg(QString::fromStdString(CRouteFile::MessageOf(failure)));
        // boundingRect is relative to the start of the text's baseline, so its top is negative;
        // the shift brings the padded box into the viewport's top left corner.
        const QRect box =
            p.fontMetrics().boundingRect(note).adjusted(-6, -3, 6, 3).translated(10 + 6, 10 + 14);
        p.fillRect(box, QColor(255, 244, 214));
        p.setPen(QColor(150, 90, 0));
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, note);
        return;
    }
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    for (const Badge& b : badges) {
        const QString text = QString::number(b.position);
        // Never narrower than high: with the corner radius of 10, a short number sits in a circle,
        // a longer one in a pill.
        const int w = std::max(kHeight, p.fontMetrics().horizontalAdvance(text) + 10);
        const QRect r = Place(m_view, b, w);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 110, 200));
        p.drawRoundedRect(r, 10, 10);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    }
}
