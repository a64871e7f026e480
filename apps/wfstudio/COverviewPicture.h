#pragma once
// The overview's small picture of the whole canvas. It is made from what
// the canvas's painter keeps of each element after its paints (the box of
// what the element drew and a line's route), not by drawing the route
// again: a node is its box filled, a line its route as a one-pixel stroke.
//
// The picture follows edits without being made anew: an edit names the
// places it removed and added, and after the canvas's next paint the kept
// elements are paired with those the picture was drawn from (skipping
// those places); every pair whose kept state changed, and every element
// removed or added, has its old and new box drawn again, and only those
// boxes' pixels change. Routes that the canvas settles over its next few
// paints are followed the same way until a check finds nothing changed.
#include <QImage>

#include <cstdint>
#include <vector>

#include "designer/CWfVisiblePainter.h"
#include "platform/Geometry.h"

class COverviewPicture {
public:
    // Fits a canvas of total logical units into room pixels (leaving a
    // margin), the picture holding ratio pixels per room pixel (the
    // screen's device-pixel ratio); true when the scale or the picture's
    // size changed, after which the picture is made anew at the next Update.
    bool Fit(CSize total, QSize room, double ratio = 1.0);
    // The canvas's route was replaced: everything is drawn anew.
    void Reset() { m_full = true; }
    // An edit removed the elements at these places (as they were before
    // it) and added those at these (as they are after it); both ascending.
    void NoteEdit(const std::vector<std::size_t>& removed, const std::vector<std::size_t>& added);
    // After a paint of the canvas: whatever the edits noted since, or
    // routes still settling, changed in the picture is drawn again. Returns
    // whether any pixel may have changed.
    bool Update(const CWfVisiblePainter& painter);

    // The picture, with the ratio as its device-pixel ratio.
    const QImage& Image() const { return m_image; }
    // Room pixels per logical unit.
    double Scale() const { return m_scale; }
    // Where the picture's logical origin lies in the room.
    QPoint Offset() const { return m_offset; }
    QPointF ToRoom(CPoint logical) const;
    CPoint ToLogical(QPointF room) const;

    // What the last Update did: elements drawn, whether it made the whole
    // picture, and the part of the picture (its pixels) drawn again.
    int LastDrawn() const { return m_lastDrawn; }
    bool LastWhole() const { return m_lastWhole; }
    QRect LastArea() const { return m_lastArea; }

private:
    struct Seen {
        const CDrawObject* element;
        CRect box;
        std::uint64_t stamp;
    };
    void Collect(const CWfVisiblePainter& painter, std::vector<Seen>& into) const;
    void DrawWhole(const CWfVisiblePainter& painter);
    // The logical boxes in dirty drawn again, each within its own pixels.
    void DrawAgain(const CWfVisiblePainter& painter, const std::vector<CRect>& dirty);
    QRect PixelsOf(const CRect& box) const;
    // Pairs the elements seen now with those drawn; false when they cannot
    // be paired (the picture is then made anew).
    bool Compare(const std::vector<Seen>& now, std::vector<CRect>& dirty) const;

    CSize m_total;
    QSize m_room;
    double m_scale = 0;
    double m_ratio = 1.0;
    double m_pixels = 0;  // the picture's pixels per logical unit
    QPoint m_offset;
    QImage m_image;
    bool m_full = true;
    // The elements the picture shows, in container order, as they were drawn.
    std::vector<Seen> m_drawn;
    std::vector<std::size_t> m_removed, m_added;
    bool m_edited = false;
    int m_settling = 0;  // paints still to check for routes that settle
    int m_lastDrawn = 0;
    bool m_lastWhole = false;
    QRect m_lastArea;
};
