/*
 * Turns the differences between two routes into a flat list of shapes, measures that list and
 * paints it. Build walks the differences once, takes node rectangles from them and looks lines up
 * by identifier in indexes made on first need. Its list is in painting order, which Draw follows
 * as it stands, so reordering it changes what covers what. Bounds and Draw work from the marks
 * alone and need neither route any more.
 */
#include "designer/CWfRouteDiffMarks.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace {

using Mark = CWfRouteDiffMarks::Mark;
using Kind = CWfRouteDiff::Kind;
using Elements = std::unordered_map<std::string_view, const CDrawObject*>;

// The view points into the element's own value, so an index built from it must not outlive the
// route or a change to its identifiers. Elements without a string identifier all share the empty
// key, where only the first is kept.
std::string_view IdOf(const CDrawObject& element) {
    const GenericValue2* id = element.FindMemberValue("id");
    return id && id->IsString() ? std::string_view(id->GetString(), id->GetStringLength())
                                : std::string_view();
}

// The elements of a route by identifier (the first of a name wins, as the
// container's own look-up does).
Elements IndexOf(const CDrawProcess& route) {
    Elements index;
    index.reserve(route.GetAllElements().size());
    for (const CDrawObject* e : route.GetAllElements()) index.emplace(IdOf(*e), e);
    return index;
}

// Saturated at the ends of the coordinate range, as every rectangle sum is.
CRect Inflated(CRect r, int by) {
    r.InflateRect(by, by);
    return r;
}

// An odd side rounds towards the left or top: 10 to 15 gives 10 + 5 / 2 = 12.
CPoint Centre(const CRect& r) { return CPoint(r.left + r.Width() / 2, r.top + r.Height() / 2); }

// A route worth drawing: two points at least, not all at the origin (a line
// loaded from a record that was never drawn).
bool Drawable(const std::vector<CPoint>& points) {
    return points.size() >= 2 && std::any_of(points.begin(), points.end(),
                                              [](CPoint p) { return p != CPoint(0, 0); });
}

// Where a line of the old route ran: its stored route, else straight from
// the centre of its start node to the centre of its end node.
std::vector<CPoint> OldRoute(const CWfRouteDiff::Difference& d, Elements& oldIndex,
                             const CDrawProcess& oldRoute) {
    if (Drawable(d.oldRoute)) return d.oldRoute;
    // The caller hands in the same map each time, so the old route is indexed only once a line
    // without a drawable stored route turns up, and then reused.
    if (oldIndex.empty()) oldIndex = IndexOf(oldRoute);
    const auto s = oldIndex.find(d.oldStart), e = oldIndex.find(d.oldEnd);
    // With either end not found there is nothing to join; the empty result makes Build leave the
    // ghost out.
    if (s == oldIndex.end() || e == oldIndex.end()) return {};
    return {Centre(s->second->GetRect()), Centre(e->second->GetRect())};
}

Mark Box(Mark::Shape shape, COLORREF colour, int width, bool dashed, const CRect& rect,
         const std::string& id) {
    Mark m;
    m.shape = shape;
    m.colour = colour;
    m.width = width;
    m.dashed = dashed;
    m.rect = rect;
    m.id = id;
    return m;
}

// With a gap of 4, a node from 100 to 200 gets a frame from 96 to 204.
Mark Frame(const CRect& rect, COLORREF colour, const std::string& id) {
    return Box(Mark::kFrame, colour, CWfRouteDiffMarks::kFrameWidth, false,
               Inflated(rect, CWfRouteDiffMarks::kFrameGap), id);
}

Mark Route(std::vector<CPoint> points, COLORREF colour, bool dashed, const std::string& id) {
    Mark m;
    m.shape = Mark::kRoute;
    m.colour = colour;
    // A styled pen dashes only one pixel wide (a wider one draws solid).
    m.width = dashed ? 1 : CWfRouteDiffMarks::kFrameWidth;
    m.dashed = dashed;
    m.points = std::move(points);
    m.id = id;
    return m;
}

}  // namespace

std::vector<Mark> CWfRouteDiffMarks::Build(const CWfRouteDiff& diff, const CDrawProcess& oldRoute,
                                           const CDrawProcess& newRoute) {
    // Collected apart because one difference can yield both a ghost and a mark, and every ghost
    // has to come before the first mark.
    std::vector<Mark> ghosts, marks;
    Elements oldIndex, newIndex;
    for (const CWfRouteDiff::Difference& d : diff.Differences()) {
        if (d.kind == Kind::kRemoved) {
            if (d.line) {
                std::vector<CPoint> points = OldRoute(d, oldIndex, oldRoute);
                if (!points.empty()) ghosts.push_back(Route(std::move(points), kRemoved, true, d.id));
            } else {
                Mark m = Box(Mark::kGhost, kRemoved, 1, true, d.oldRect, d.id);
                m.caption = platform::FromUtf8(d.name);
                ghosts.push_back(std::move(m));
            }
            continue;
        }
        // Every kind except an added one takes the changed colour; for a node that only moved it
        // goes unused.
        const COLORREF colour = d.kind == Kind::kAdded ? kAdded : kChanged;
        if (!d.line) {
            // The moved flag is tested apart from the kind, so a node both changed and moved gets
            // its old outline and a frame.
            if (d.moved) ghosts.push_back(Box(Mark::kFrame, kOldPlace, 1, true, d.oldRect, d.id));
            // A node only moved keeps its own look; its old place tells.
            if (d.kind != Kind::kMoved) marks.push_back(Frame(d.newRect, colour, d.id));
            continue;
        }
        if (newIndex.empty()) newIndex = IndexOf(newRoute);
        const auto found = newIndex.find(d.id);
        // Null when the identifier is missing from the new route or names something other than a
        // line; the trace is then skipped.
        const CDrawLine* line = found == newIndex.end() ? nullptr : AsLine(found->second);
        if (d.kind == Kind::kReconnected) {
            std::vector<CPoint> before = OldRoute(d, oldIndex, oldRoute);
            if (!before.empty()) ghosts.push_back(Route(std::move(before), kRemoved, true, d.id));
        }
        // Unlike an old route, a new one has no fallback between node centres: without drawable
        // points the line gets no trace.
        if (line && Drawable(line->GetRoutePoints()))
            marks.push_back(Route(line->GetRoutePoints(), colour, false, d.id));
    }
    ghosts.insert(ghosts.end(), std::make_move_iterator(marks.begin()),
                  std::make_move_iterator(marks.end()));
    return ghosts;
}

CRect CWfRouteDiffMarks::Bounds(const std::vector<Mark>& marks) {
    CRect box;
    bool any = false;
    auto add = [&](const CRect& r) {
        // The first rectangle seeds the box, so marks far from the origin don't stretch it back
        // there.
        if (!any) box = r;
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
        any = true;
    };
    for (const Mark& m : marks) {
        if (m.shape != Mark::kRoute) {
            // A ghost's caption hangs below its box.
            add(Inflated(m.rect, m.width + (m.shape == Mark::kGhost ? 20 : 0)));
            continue;
        }
        // The segments are straight and stay within the extent of their ends, so the points
        // suffice. A point at 50 with width 3 covers 47 to 54.
        for (CPoint p : m.points) add(Inflated(CRect(p, CSize(1, 1)), m.width));
    }
    return box;
}

void CWfRouteDiffMarks::Draw(CDC& dc, const std::vector<Mark>& marks) {
    // Keeps the gaps of dashed pens and the ground behind captions showing what lies beneath.
    const int savedMode = dc.SetBkMode(TRANSPARENT);
    const CPen savedPen = dc.GetCurrentPen();
    for (const Mark& m : marks) {
        dc.SelectPen(CPen(m.dashed ? PS_DASH : PS_SOLID, m.width, m.colour));
        if (m.shape == Mark::kRoute) {
            dc.Polyline(m.points.data(), static_cast<int>(m.points.size()));
            continue;
        }
        // Filled before the outline, which the fill would otherwise partly cover.
        if (m.shape == Mark::kGhost) dc.FillSolidRect(m.rect, kGhostFill);
        // The fifth corner repeats the first because a polyline does not close itself.
        const CPoint corners[5] = {CPoint(m.rect.left, m.rect.top), CPoint(m.rect.right, m.rect.top),
                                   CPoint(m.rect.right, m.rect.bottom),
                                   CPoint(m.rect.left, m.rect.bottom),
                                   CPoint(m.rect.left, m.rect.top)};
        dc.Polyline(corners, 5);
        if (m.shape == Mark::kGhost && !m.caption.empty()) {
            const COLORREF savedText = dc.SetTextColor(m.colour);
            // Wider than the box by 40 on each side to give longer names room: a box from 100 to
            // 160 with its bottom at 80 gets a caption area from 60 to 200, between 82 and 100.
            const CRect below(CPoint::Sub(m.rect.left, 40), CPoint::Add(m.rect.bottom, 2),
                              CPoint::Add(m.rect.right, 40), CPoint::Add(m.rect.bottom, 20));
            dc.DrawText(m.caption, below, DT_CENTER | DT_SINGLELINE);
            dc.SetTextColor(savedText);
        }
    }
    dc.SelectPen(savedPen);
    dc.SetBkMode(savedMode);
}
