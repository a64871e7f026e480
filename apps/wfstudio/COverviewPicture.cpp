#include "COverviewPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 4;  // pixels left free round the picture in its room
// More boxes than this to draw again, and the picture is made anew: one
// pass over every element costs less than many passes.
constexpr std::size_t kMaxDirty = 64;
// An edit's lines settle their routes over the canvas's next paints.
constexpr int kSettlePaints = 8;

const QColor kNodeFill(0xC8, 0xD4, 0xE8);
const QColor kNodeEdge(0x4A, 0x6A, 0x9A);
const QColor kLine(0x70, 0x70, 0x70);

bool Meets(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool COverviewPicture::Fit(CSize total, QSize room, double ratio) {
    if (!(ratio >= 1.0 && ratio <= 8.0)) ratio = 1.0;
    if (total == m_total && room == m_room && ratio == m_ratio) return false;
    m_total = total;
    m_room = room;
    m_ratio = ratio;
    const int w = std::max(1, room.width() - 2 * kMargin);
    const int h = std::max(1, room.height() - 2 * kMargin);
    m_scale = total.cx > 0 && total.cy > 0
                  ? std::min(double(w) / total.cx, double(h) / total.cy)
                  : 0.0;
    m_pixels = m_scale * ratio;
    const QSize size(std::max(1, int(std::ceil(total.cx * m_pixels))),
                     std::max(1, int(std::ceil(total.cy * m_pixels))));
    const QSize shown(int(std::ceil(size.width() / ratio)), int(std::ceil(size.height() / ratio)));
    m_offset = QPoint((room.width() - shown.width()) / 2, (room.height() - shown.height()) / 2);
    if (m_image.size() != size) m_image = QImage(size, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_full = true;
    return true;
}

void COverviewPicture::NoteEdit(const std::vector<std::size_t>& removed,
                                const std::vector<std::size_t>& added) {
    // Places of two edits in a row would have to be composed; an edit that
    // only changed elements in place needs nothing composed.
    if (m_edited && (!removed.empty() || !added.empty() || !m_removed.empty() ||
                     !m_added.empty()))
        m_full = true;
    if (m_full) return;
    m_removed = removed;
    m_added = added;
    m_edited = true;
}

QPointF COverviewPicture::ToRoom(CPoint logical) const {
    return QPointF(m_offset.x() + logical.x * m_scale, m_offset.y() + logical.y * m_scale);
}

CPoint COverviewPicture::ToLogical(QPointF room) const {
    if (m_scale <= 0) return CPoint(0, 0);
    return CPoint(int(std::lround((room.x() - m_offset.x()) / m_scale)),
                  int(std::lround((room.y() - m_offset.y()) / m_scale)));
}

QRect COverviewPicture::PixelsOf(const CRect& box) const {
    // At least one pixel, so that no element drops out of the picture.
    const int x0 = int(std::floor(box.left * m_pixels)), y0 = int(std::floor(box.top * m_pixels));
    const int x1 = std::max(x0 + 1, int(std::ceil(box.right * m_pixels)));
    const int y1 = std::max(y0 + 1, int(std::ceil(box.bottom * m_pixels)));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void COverviewPicture::Collect(const CWfVisiblePainter& painter, std::vector<Seen>& into) const {
    into.clear();
    painter.VisitKept([&](const CWfVisiblePainter::Kept& k) {
        into.push_back(Seen{k.element, k.box, k.stamp});
    });
}

bool COverviewPicture::Update(const CWfVisiblePainter& painter) {
    m_lastDrawn = 0;
    m_lastWhole = false;
    m_lastArea = QRect();
    if (m_image.isNull() || m_pixels <= 0) return false;
    if (m_full) {
        DrawWhole(painter);
        return true;
    }
    // Nothing was edited and nothing is settling: a scroll or a zoom of the
    // canvas leaves the picture as it is.
    if (!m_edited && m_settling == 0) return false;
    std::vector<Seen> now;
    Collect(painter, now);
    std::vector<CRect> dirty;
    if (!Compare(now, dirty) || dirty.size() > kMaxDirty) {
        DrawWhole(painter);
        return true;
    }
    m_settling = m_edited ? kSettlePaints : dirty.empty() ? 0 : m_settling - 1;
    m_edited = false;
    m_removed.clear();
    m_added.clear();
    m_drawn = std::move(now);
    if (dirty.empty()) return false;
    DrawAgain(painter, dirty);
    return true;
}

bool COverviewPicture::Compare(const std::vector<Seen>& now, std::vector<CRect>& dirty) const {
    if (m_drawn.size() < m_removed.size() || now.size() < m_added.size() ||
        m_drawn.size() - m_removed.size() != now.size() - m_added.size())
        return false;
    auto removed = m_removed.begin();
    auto added = m_added.begin();
    std::size_t i = 0, j = 0;
    while (i < m_drawn.size() || j < now.size()) {
        if (removed != m_removed.end() && *removed == i) {
            dirty.push_back(m_drawn[i++].box);
            ++removed;
            continue;
        }
        if (added != m_added.end() && *added == j) {
            dirty.push_back(now[j++].box);
            ++added;
            continue;
        }
        if (i >= m_drawn.size() || j >= now.size()) return false;
        const Seen& was = m_drawn[i++];
        const Seen& is = now[j++];
        if (was.element != is.element) return false;
        if (was.stamp == is.stamp && was.box == is.box) continue;
        dirty.push_back(was.box);
        dirty.push_back(is.box);
        if (dirty.size() > kMaxDirty) return true;
    }
    return removed == m_removed.end() && added == m_added.end();
}

namespace {

// Draws one kept element on a painter whose units are the picture's pixels.
void DrawKept(QPainter& p, double scale, const CWfVisiblePainter::Kept& k, const QRect& pixels) {
    if (k.route) {
        if (k.route->size() < 2) return;
        QPolygonF path;
        path.reserve(static_cast<int>(k.route->size()));
        for (const CPoint& pt : *k.route)
            path << QPointF(pt.x * scale + 0.5, pt.y * scale + 0.5);
        p.setPen(QPen(kLine, 0));
        p.drawPolyline(path);
        return;
    }
    p.fillRect(pixels, kNodeFill);
    if (pixels.width() >= 4 && pixels.height() >= 4) {
        p.setPen(QPen(kNodeEdge, 0));
        p.drawRect(pixels.adjusted(0, 0, -1, -1));
    }
}

}  // namespace

void COverviewPicture::DrawWhole(const CWfVisiblePainter& painter) {
    m_full = false;
    m_edited = false;
    m_removed.clear();
    m_added.clear();
    m_settling = kSettlePaints;
    m_image.fill(Qt::white);
    QPainter p(&m_image);
    p.scale(1 / m_ratio, 1 / m_ratio);
    int drawn = 0;
    painter.VisitKept([&](const CWfVisiblePainter::Kept& k) {
        if (k.box.IsRectEmpty()) return;
        DrawKept(p, m_pixels, k, PixelsOf(k.box));
        ++drawn;
    });
    Collect(painter, m_drawn);
    m_lastDrawn = drawn;
    m_lastWhole = true;
    m_lastArea = m_image.rect();
}

void COverviewPicture::DrawAgain(const CWfVisiblePainter& painter,
                                 const std::vector<CRect>& dirty) {
    QPainter p(&m_image);
    // In the picture's own pixels, whatever its ratio.
    p.scale(1 / m_ratio, 1 / m_ratio);
    // Each box's pixels made white and every element meeting them drawn
    // again, clipped to them; a unit of margin for the strokes' width.
    const double unit = std::ceil(1.0 / m_pixels);
    for (const CRect& box : dirty) {
        if (box.IsRectEmpty()) continue;
        const QRect pixels = PixelsOf(box).adjusted(-1, -1, 1, 1) & m_image.rect();
        if (pixels.isEmpty()) continue;
        const CRect area(int(std::floor(pixels.left() / m_pixels - unit)),
                         int(std::floor(pixels.top() / m_pixels - unit)),
                         int(std::ceil((pixels.right() + 1) / m_pixels + unit)),
                         int(std::ceil((pixels.bottom() + 1) / m_pixels + unit)));
        p.setClipRect(pixels);
        p.fillRect(pixels, Qt::white);
        painter.VisitKept([&](const CWfVisiblePainter::Kept& k) {
            if (!Meets(k.box, area)) return;
            DrawKept(p, m_pixels, k, PixelsOf(k.box));
            ++m_lastDrawn;
        });
        m_lastArea |= pixels;
    }
}
