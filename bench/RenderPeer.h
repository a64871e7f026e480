#pragma once
// The render benchmark's peer: a plain QPainter program drawing the route
// the designer renders (each node's picture and caption, each line's route
// with its open arrow head and its caption) into a white image, scaled and
// scrolled as the render command's window. Its route is its own drawing
// list, taken once from the container, so that drawing reads nothing of the
// designer's model; it skips what lies outside the picture, as any program
// drawing part of a large route does.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <map>
#include <vector>

#include "CanvasScene.h"

namespace wfbench {

class RenderPeer {
public:
    explicit RenderPeer(CDrawProcess& process) {
        m_font = QFont(QString::fromLatin1(CQtDC::FallbackFace()));
        m_font.setPixelSize(13);
        std::map<const CBitmapData*, std::size_t> pictures;
        for (CDrawObject* element : process.GetAllElements()) {
            if (auto* node = AsWorkNode(element)) {
                const CBitmap& bitmap = node->GetBitmap();
                if (bitmap.IsEmpty()) continue;
                auto [it, added] = pictures.try_emplace(bitmap.GetData().get(), m_images.size());
                if (added)
                    m_images.push_back(QImage(reinterpret_cast<const uchar*>(bitmap.GetBits()),
                                              bitmap.GetWidth(), bitmap.GetHeight(),
                                              bitmap.GetWidth() * 4, QImage::Format_ARGB32)
                                           .copy());
                const QPointF at(node->GetLocation().x, node->GetLocation().y);
                const QImage& image = m_images[it->second];
                const CRect r = node->GetRect();
                const QString caption = ToQ(node->GetName());
                const qreal w = QFontMetricsF(m_font).horizontalAdvance(caption);
                const QPointF text(r.CenterPoint().x - w / 2,
                                   (node->GetTextPosition() ? r.bottom : r.top - 20) + 13);
                const QRectF bounds = QRectF(at, image.size()).united(QRectF(text.x(), text.y() - 13, w, 20));
                m_nodes.push_back({at, it->second, text, caption, bounds});
            } else if (auto* line = AsLine(element)) {
                const CPointList& points = *line->GetListPoint();
                if (points.size() < 2) continue;
                std::vector<QPointF> route;
                for (const CPoint& p : points) route.emplace_back(p.x, p.y);
                const CPoint& mid = points[points.size() / 2];
                QPainterPath path = RoutePath(route);
                const QRectF bounds = path.boundingRect().adjusted(-1, -1, 1, 1);
                m_lines.push_back({std::move(path),
                                   ToQColor(static_cast<COLORREF>(line->GetLineColor())),
                                   QPointF(mid.x, mid.y - 6 + 13), ToQ(line->GetName()), bounds});
            }
        }
    }

    // Draws what a window of image's size shows at scale, scrolled to the
    // device point from.
    void Draw(QImage& image, qreal scale, QPointF from) const {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHints(QPainter::RenderHints());
        p.translate(-from);
        p.scale(scale, scale);
        const QRectF shown(from / scale, QSizeF(image.width(), image.height()) / scale);
        p.setFont(m_font);
        for (const Node& n : m_nodes) {
            if (!shown.intersects(n.bounds)) continue;
            p.drawImage(n.at, m_images[n.image]);
            p.setPen(Qt::black);
            p.drawText(n.textAt, n.caption);
        }
        for (const Line& l : m_lines) {
            if (!shown.intersects(l.bounds)) continue;
            p.setPen(QPen(l.color, 1));
            p.drawPath(l.path);
            p.drawText(l.textAt, l.caption);
        }
    }

private:
    struct Node {
        QPointF at;
        std::size_t image;
        QPointF textAt;
        QString caption;
        QRectF bounds;
    };
    struct Line {
        QPainterPath path;
        QColor color;
        QPointF textAt;
        QString caption;
        QRectF bounds;
    };
    QFont m_font;
    std::vector<QImage> m_images;
    std::vector<Node> m_nodes;
    std::vector<Line> m_lines;
};

}  // namespace wfbench
