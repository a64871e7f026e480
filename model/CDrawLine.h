#pragma once
// A directed work line from one work node to another, routed between the
// node borders (straight or with one vertical turn).
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/CDrawObject.h"

class CDrawWorkNode;
class CNodeIdIndex;

// Route points from the start node's side to the end node's side. Positions
// handed out by the hit tests are indexes into it.
using CPointList = std::vector<CPoint>;

class CDrawLine : public CDrawObject {
    DECLARE_DYNCREATE(CDrawLine)
public:
    // Read from the record as stored: any other number is a valid value of
    // the type (drawn straight), which the fixed underlying type makes sound.
    enum WFLineDrawType : LONG {
        WFLDT_STRAIGHT = 0,
        WFLDT_VERT_FROM_TOP = 1,
        WFLDT_VERT_FROM_BOTTOM = 2
    };

    CDrawLine();
    CDrawLine(GenericDocument2* document, GenericValue2* value);
    explicit CDrawLine(JsonTake record) : CDrawObject(std::move(record)) {}
    ~CDrawLine() override = default;

    // Attach an end node: its border point becomes (0,0) and a point (0,0) is
    // added at the head (start) or tail (end) of the route. Return 0.
    LONG SetStartObj(CDrawObject* node);
    LONG SetEndObj(CDrawObject* node);
    CDrawWorkNode* GetStartObj() const { return m_pStartObj; }
    CDrawWorkNode* GetEndObj() const { return m_pEndObj; }
    CRect GetStartRect() const;
    CRect GetEndRect() const;
    // "id" of the attached node; without one, the stored "StartID"/"EndID".
    std::u16string GetStartID() const;
    std::u16string GetEndID() const;

    // The widest pen a line draws with, in logical units. A record may hold
    // any width (up to 2147483647); the pen never exceeds this one, so a
    // stroke's reach past its path and the pen scaled by the zoom stay far
    // inside the coordinate range. The record keeps what it holds.
    static constexpr int kMaxLineWidth = 100;
    void SetLineWidth(int width);
    // "LineWidth" as the pen takes it: at most kMaxLineWidth (widths below
    // 1 stay as read; the pen draws them one pixel wide).
    int GetLineWidth() const;
    void SetLineType(const short& type);
    short GetLineType() const;
    void SetLineColor(ULONG color);
    ULONG GetLineColor() const;
    void SetDrawLineType(WFLineDrawType type);
    WFLineDrawType GetDrawLineType() const;

    CPoint& GetStartPoint() { return wfmodel::NoteDrawChange(this), m_ptStart; }
    CPoint& GetEndPoint() { return wfmodel::NoteDrawChange(this), m_ptEnd; }
    void SetStartPoint(CPoint p) { wfmodel::NoteDrawChange(this), m_ptStart = p; }
    void SetEndPoint(CPoint p) { wfmodel::NoteDrawChange(this), m_ptEnd = p; }
    CPointList* GetListPoint() { return wfmodel::NoteDrawChange(this), &m_listPoint; }
    // The route points for a reader, which changes nothing (and counts no change).
    const CPointList& GetRoutePoints() const { return m_listPoint; }
    std::vector<int>* GetListMovePoint() { return wfmodel::NoteDrawChange(this), &m_listMovePoint; }
    CPoint& GetStartDrag() { return wfmodel::NoteDrawChange(this), m_ptStartDrag; }
    CPoint& GetEndDrag() { return wfmodel::NoteDrawChange(this), m_ptEndDrag; }
    // Index of the route point that ends the segment last hit; -1 when none.
    int GetHitPointPos() const { return m_posHitPoint; }

    // Resolves the stored end identifiers against the nodes (exact match; the
    // last match wins). True when both ends are attached afterwards.
    bool ParseWorkNodeFromID(const std::list<CDrawWorkNode*>& nodes);
    // The same against an index of the nodes by identifier, so that a loader
    // resolves n lines in O(n).
    bool ParseWorkNodeFromID(const CNodeIdIndex& nodesById);
    const std::u16string& GetStoredStartID() const { return m_strStartID; }
    const std::u16string& GetStoredEndID() const { return m_strEndID; }

    // Geometry and hit testing.
    static void GetCrossPoint(const CPoint& c, const CPoint& d, const CRect& r, CPoint& out);
    static double GetCrossAngle(const CPoint& a, const CPoint& b, const CPoint& c);
    void UnionPoint(double tolerance);
    int IsSelected(CPoint p) override;
    int IsPointSelected(CPoint& p, int& pos);
    // The route update that starts every drawing: border points from the
    // node rectangles, and one corner for orthogonal lines. A held route
    // keeps its interior points and only finds its border points again
    // (aiming at its first and last interior point, or at the other
    // node's centre when it has none), until an end node's rectangle
    // changes. A route that would not come to rest within
    // kMaxSettlingSteps further updates (possible only between degenerate
    // rectangles: upside down, overlapping, or as large as the coordinate
    // range) stays as drawn, so every later drawing shows the same route.
    // An update that starts from the same route gives the same result
    // however often it runs.
    void UpdateRoute();
    // A route between nodes as large as the coordinate range halves its
    // distance to where it rests on each update and needs about 33.
    static constexpr int kMaxSettlingSteps = 48;
    // Keeps the route as it stands now (a corner the planner released
    // somewhere): later drawings and saves keep its interior points until
    // an end node moves. Saved as "HeldRoute": true.
    void HoldRoute();
    bool IsRouteHeld() const { return m_bRouteHeld; }

    void Draw(CDC* pDC) override;
    // What drawing changes in a line (its route and what routing keeps of
    // it, its drawn size), so that a drawing made only to measure it can be
    // taken back.
    struct DrawnState {
        CPointList route;
        CPoint start, end;
        int hitPoint = -1;
        CRect routedStart, routedEnd;
        bool routed = false, held = false;
        CSize size;
    };
    DrawnState GetDrawnState() const {
        return {m_listPoint,   m_ptStart, m_ptEnd,      m_posHitPoint, m_rcRoutedStart,
                m_rcRoutedEnd, m_bRouted, m_bRouteHeld, m_size};
    }
    void SetDrawnState(const DrawnState& s) {
        m_listPoint = s.route;
        m_ptStart = s.start;
        m_ptEnd = s.end;
        m_posHitPoint = s.hitPoint;
        m_rcRoutedStart = s.routedStart;
        m_rcRoutedEnd = s.routedEnd;
        m_bRouted = s.routed;
        m_bRouteHeld = s.held;
        m_size = s.size;
    }
    void DrawLineSelected(CDC* pDC);
    void DrawPointRect(CDC* pDC, CPoint& p);

    void PrevSave() override;
    void CreateFromObject() override;

protected:
    void Init() override;

private:
    void DrawTextW(CDC* pDC);
    // One step of the routing from a route as last drawn (count points):
    // the border points aimed at its second point and at the one before its
    // last (at the other centre for a route of two points or fewer) or at
    // the drag points, and one corner for an orthogonal line. Writes 2 or 3
    // points to out and returns how many.
    std::size_t NextRoute(const CPoint* route, std::size_t count, const CRect& rs, const CRect& re,
                          CPoint out[3]) const;
    // Whether the updates from route (count points, at most 3) reach a
    // route that the next update leaves as it is, within kMaxSettlingSteps.
    bool Settles(const CPoint* route, std::size_t count, const CRect& rs, const CRect& re) const;

    CPoint m_ptStartDrag;
    CPoint m_ptEndDrag;
    CPointList m_listPoint;
    std::vector<int> m_listMovePoint;
    CPoint m_ptStart;
    CPoint m_ptEnd;
    std::u16string m_strStartID;
    std::u16string m_strEndID;
    CDrawWorkNode* m_pStartObj = nullptr;
    CDrawWorkNode* m_pEndObj = nullptr;
    int m_posHitPoint = -1;
    // The end rectangles the route was last updated with (valid once
    // m_bRouted), and whether the route is held.
    CRect m_rcRoutedStart;
    CRect m_rcRoutedEnd;
    bool m_bRouted = false;
    bool m_bRouteHeld = false;
};
