#pragma once
// The canvas benchmarks' route as a QGraphicsScene, their anchor: each
// node's picture and caption, each line's route with its open arrow head and
// its caption, as the designer's canvas draws them; and the grid the routes
// are laid out on.
#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtDC.h"

namespace wfbench {

// The grid is about as tall as it is wide.
inline int ColumnsFor(int elements) {
    const double nodes = (elements + 1) / 2.0;
    return std::max(4, static_cast<int>(std::ceil(std::sqrt(nodes * 110.0 / 150.0))));
}

inline QString ToQ(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The items that show one element of the route, so that a benchmark can
// move a node as the designer does: a node's picture and caption, a line's
// path (with its route, to be drawn again with a moved end) and caption.
struct SceneNode {
    QGraphicsItem* picture = nullptr;
    QGraphicsItem* caption = nullptr;
};
struct SceneLine {
    QGraphicsPathItem* path = nullptr;
    QGraphicsItem* caption = nullptr;
    const CDrawObject* start = nullptr;
    const CDrawObject* end = nullptr;
    std::vector<QPointF> route;
};
struct SceneItems {
    std::map<const CDrawObject*, SceneNode> nodes;
    std::vector<SceneLine> lines;
};

// A line's route with its open arrow head at the last point.
inline QPainterPath RoutePath(const std::vector<QPointF>& route) {
    QPainterPath path(route[0]);
    for (std::size_t i = 1; i < route.size(); ++i) path.lineTo(route[i]);
    const QPointF tip = route.back(), prev = route[route.size() - 2];
    const double a = std::atan2(tip.y() - prev.y(), tip.x() - prev.x());
    for (double side : {0.3, -0.3}) {
        path.moveTo(tip);
        path.lineTo(tip.x() - 10 * std::cos(a + side), tip.y() - 10 * std::sin(a + side));
    }
    return path;
}

// The same items as a scene: each node's picture and caption, each line's
// route with its open arrow head and its caption, as the canvas draws them.
inline void BuildScene(CDrawProcess& process, QGraphicsScene& scene, CSize total,
                       SceneItems* items = nullptr) {
    scene.setSceneRect(0, 0, total.cx, total.cy);
    QFont font(QString::fromLatin1(CQtDC::FallbackFace()));
    font.setPixelSize(13);
    std::map<const CBitmapData*, QPixmap> pixmaps;
    for (CDrawObject* element : process.GetAllElements()) {
        if (auto* node = AsWorkNode(element)) {
            const CBitmap& bitmap = node->GetBitmap();
            if (bitmap.IsEmpty()) continue;
            auto [it, added] = pixmaps.try_emplace(bitmap.GetData().get());
            if (added) {
                const QImage image(reinterpret_cast<const uchar*>(bitmap.GetBits()),
                                   bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetWidth() * 4,
                                   QImage::Format_ARGB32);
                it->second = QPixmap::fromImage(image.copy());
            }
            auto* picture = scene.addPixmap(it->second);
            picture->setPos(node->GetLocation().x, node->GetLocation().y);
            auto* caption = scene.addSimpleText(ToQ(node->GetName()), font);
            const CRect r = node->GetRect();
            const qreal w = caption->boundingRect().width();
            caption->setPos(r.CenterPoint().x - w / 2,
                            node->GetTextPosition() ? r.bottom : r.top - 20);
            if (items) items->nodes[node] = {picture, caption};
        } else if (auto* line = AsLine(element)) {
            const CPointList& points = *line->GetListPoint();
            if (points.size() < 2) continue;
            std::vector<QPointF> route;
            for (const CPoint& p : points) route.emplace_back(p.x, p.y);
            QPen pen(ToQColor(static_cast<COLORREF>(line->GetLineColor())), 0);
            pen.setCosmetic(true);
            auto* path = scene.addPath(RoutePath(route), pen);
            const CPoint& mid = points[points.size() / 2];
            auto* caption = scene.addSimpleText(ToQ(line->GetName()), font);
            caption->setPos(mid.x, mid.y - 6);
            if (items)
                items->lines.push_back(
                    {path, caption, line->GetStartObj(), line->GetEndObj(), std::move(route)});
        }
    }
}

}  // namespace wfbench
