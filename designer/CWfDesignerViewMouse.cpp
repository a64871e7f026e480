// The designer's mouse: the left-button gestures (press, move, release),
// the right press, the double click, the cursor over the canvas, and the
// wheel and scroll bars.
#include <cstdlib>

#include "designer/CWfDesignerView.h"
#include "designer/GestureMath.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CCursor.h"
#include "platform/CString.h"
#include "platform/IMessageBox.h"

namespace gesture_math = wfdesigner::gesture_math;

namespace {

// The text shown when a line would repeat a relation between two nodes.
constexpr char16_t kSameRelation[] = u"相同关系已存在";

// A line drag shows its preview once the mouse is this far from the press
// along x or y, in device units.
constexpr int kDragThreshold = 2;

// Whether a group of selected elements may move by d, in two rules:
//   1. every selected node's rectangle, moved, stays inside the extent;
//   2. every route point of a selected line picked by the band, except the
//      line's first and last point, moved, stays 2 units inside it.
class CGroupMoveCheck {
public:
    CGroupMoveCheck(CPoint d, CPoint extent) : m_d(d), m_extent(extent) {}

    bool Allows(const std::list<CDrawObject*>& selection) const {
        for (CDrawObject* element : selection) {
            if (const CDrawWorkNode* node = AsWorkNode(element)) {
                if (!Rule1(*node)) return false;
            } else if (CDrawLine* line = AsLine(element)) {
                if (!Rule2(*line)) return false;
            }
        }
        return true;
    }
    // The points of a line that move with the group: listed by the band,
    // and neither the first nor the last route point.
    static bool Moves(CDrawLine& line, int index) {
        const CPointList& points = *line.GetListPoint();
        if (index < 0 || index >= static_cast<int>(points.size())) return false;
        const CPoint p = points[static_cast<size_t>(index)];
        return p != points.front() && p != points.back();
    }

private:
    bool Rule1(const CDrawWorkNode& node) const {
        CRect r = node.GetRect();
        r.OffsetRect(m_d);
        return gesture_math::InsideExtent(r, m_extent);
    }
    bool Rule2(CDrawLine& line) const {
        for (int index : *line.GetListMovePoint()) {
            if (!Moves(line, index)) continue;
            if (!gesture_math::InsideShrunkExtent(
                    (*line.GetListPoint())[static_cast<size_t>(index)] + m_d, m_extent))
                return false;
        }
        return true;
    }

    CPoint m_d;
    CPoint m_extent;
};

}  // namespace

CPoint CWfDesignerView::ToLogical(CPoint client) {
    ViewDPtoLP(&client);
    return client;
}

void CWfDesignerView::ConfineCursor() {
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    ClipCursor(&client);
}

// ---- press -------------------------------------------------------------

bool CWfDesignerView::PlaceNodeAt(CPoint p) {
    ClearAllFlags();
    if (!EditAllowed(EditKind::Place) || !NextSerialFree()) return true;
    CDrawWorkNode* node = nullptr;
    LONG result = 0;
    // Refused outside the editing mode: the press is spent all the same.
    if (!DoEdit(EditKind::Place, [&] {
            result =
                m_pProcess->CreateDrawWorkNode(&m_activeItem, m_activeItem.GetDefaultText(), p,
                                               static_cast<UINT>(m_nNextSerial), node, CComBSTR());
            if (result >= 0 && node) node->SetObjectType(m_activeItem.GetObjectTypeForView());
            NoteAdded(node);
        }))
        return true;
    if (result < 0) return true;
    if (!node) return false;
    UseSerial();
    SetFocusOne(node);
    SelectionChanged({node});
    return true;
}

void CWfDesignerView::PressCanvas(CPoint p) {
    // 9. Nothing hit: the emptied selection is notified.
    ClearSelection();
    SelectionChanged({});
    // 10. Empty canvas starts a selection rectangle and drops the item.
    UnselectAll();
    ClearAllFlags();
    m_gesture.StartBand(p);
    ReseeActiveItem();
}

void CWfDesignerView::PressElement(CDrawObject& hit, CPoint p) {
    // 11. A node: remembered for a line, or armed to move outside line mode.
    if (AsWorkNode(&hit)) {
        if (m_gesture.PressNode(hit, *m_pProcess)) SetClassCursor(m_hCursorNode);
    } else if (CDrawLine* line = AsLine(&hit)) {
        // 12. A line: its body, or the route point under the press.
        m_gesture.PressLine(*line, p);
    }
}

void CWfDesignerView::OnLButtonDown(UINT flags, CPoint point) {
    // A press starts a gesture: an edit of the last one is complete.
    EndEdit();
    ++m_nGesture;
    if (ZoomPress(flags, point)) return;
    // 1. The button is down; the press is kept in device and logical units.
    m_gesture.m_bLButtonDown = 1;
    m_gesture.m_ptPressDev = point;
    const CPoint p = ToLogical(point);
    g_ptLastPos = p;
    // 2. The mouse stays inside the view until the release.
    ConfineCursor();
    // 3. The single selection before, so that only a change is notified.
    CDrawObject* const prevSingle = GetFocusOne();
    // 4. Without an item, or in a locked view, nothing more.
    if (m_activeItem.IsEmpty() || m_eViewMode == WFVM_LOCKED || !m_pProcess) return;
    // 5. A node item places a node; it stays active for the next press.
    if (m_activeItem.GetLongValue(u"element_type") == 0 && PlaceNodeAt(p)) return;
    // 6. A node press not yet released is not replaced.
    if (m_gesture.m_bNodePressed) return;
    if (ModifierPress(flags, p)) return;
    // 7. The element under the press, in container order.
    CDrawObject* const hit = SelectObj(p);
    if (!hit) {
        PressCanvas(p);
        return;
    }
    // 8. Inside a multiple selection: the group moves, nothing is notified.
    if (IsInSelection(hit) && m_selection.size() > 1) {
        m_gesture.m_bMultiMove = 1;
        return;
    }
    // 9. The element becomes the only selection; a change is notified.
    SetFocusOne(hit);
    if (hit != prevSingle) SelectionChanged({hit});
    PressElement(*hit, p);
}

// ---- move --------------------------------------------------------------

void CWfDesignerView::PreviewLineDrag(CPoint p, CPoint client) {
    const CPoint press = m_gesture.m_ptPressDev;
    if (std::abs(client.x - press.x) < kDragThreshold &&
        std::abs(client.y - press.y) < kDragThreshold)
        return;
    CDrawLine* line = AsLine(GetFocusOne());
    if (!line || !line->GetStartObj() || !line->GetEndObj()) return;
    m_gesture.TakeRubberPen(*line);
    const CPointList& points = *line->GetListPoint();
    const int pos = line->GetHitPointPos();
    if (pos < 0 || pos >= static_cast<int>(points.size())) return;
    const size_t at = static_cast<size_t>(pos);
    const CPoint startB = gesture_math::BoundaryPoint(line->GetStartRect(), p);
    const CPoint endB = gesture_math::BoundaryPoint(line->GetEndRect(), p);
    DesignerGesture& g = m_gesture;
    if (points.size() == 2) {
        g.DragLineEnds(*line, true, true, p);
        g.m_ptRubberStart = startB;
        g.m_ptRubberEnd = endB;
    } else if (at == 0) {
        g.DragLineEnds(*line, true, false, p);
        g.m_ptRubberEnd = points.front();
        g.m_ptRubberStart = startB;
    } else if (at + 1 == points.size()) {
        g.DragLineEnds(*line, false, true, p);
        g.m_ptRubberEnd = endB;
        g.m_ptRubberStart = points[at - 1];
    } else {
        g.m_ptRubberEnd = points[at];
        g.m_ptRubberStart = points[at - 1];
    }
    g.m_ptRubberMid = p;
    InvalidateDrawn();
}

void CWfDesignerView::PreviewLinePoint(CPoint p) {
    // The bent route as it would be: from the point before through the
    // mouse to the point after, over the old route the painting whitens.
    CDrawLine* line = AsLine(GetFocusOne());
    const int at = m_gesture.m_posLinePoint;
    if (line) {
        const CPointList& points = *line->GetListPoint();
        if (at > 0 && at + 1 < static_cast<int>(points.size())) {
            m_gesture.m_ptRubberStart = points[static_cast<size_t>(at - 1)];
            m_gesture.m_ptRubberMid = p;
            m_gesture.m_ptRubberEnd = points[static_cast<size_t>(at + 1)];
        }
    }
    InvalidateDrawn();
}

void CWfDesignerView::MoveOneNode(CPoint p) {
    CDrawObject* node = m_gesture.m_pMoveNode;
    if (!node) return;
    const CPoint d = p - g_ptLastPos;
    CRect moved = node->GetRect();
    moved.OffsetRect(d);
    // At the edge the node waits where it is until the mouse comes back.
    if (!gesture_math::InsideExtent(moved, m_ptDrawExtent)) {
        Invalidate();
        return;
    }
    DoEdit(EditKind::Move, [&] {
        NoteChanging(node);
        for (CDrawLine* line : m_gesture.m_moveLines) {
            NoteChanging(line);
            line->UnionPoint(m_dUnionTolerance);
        }
        if (p != g_ptLastPos) node->Move(g_ptLastPos, p);
    });
    g_ptLastPos = p;
    InvalidateDrawn();
}

void CWfDesignerView::MoveGroup(CPoint p) {
    const CPoint d = p - g_ptLastPos;
    if (!CGroupMoveCheck(d, m_ptDrawExtent).Allows(m_selection)) {
        Invalidate();
        return;
    }
    const bool first = !IsEditGoing();
    DoEdit(EditKind::GroupMove, [&] {
        // The selection and the lines of its nodes, noted at the first step.
        if (first) NoteWithLines({m_selection.begin(), m_selection.end()});
        for (CDrawObject* element : m_selection) {
            if (AsWorkNode(element)) {
                element->Move(g_ptLastPos, p);
            } else if (CDrawLine* line = AsLine(element)) {
                // Decided on the route before any of its points moves.
                std::vector<int> moving;
                for (int index : *line->GetListMovePoint())
                    if (CGroupMoveCheck::Moves(*line, index)) moving.push_back(index);
                for (int index : moving) (*line->GetListPoint())[static_cast<size_t>(index)] += d;
            }
        }
    });
    g_ptLastPos = p;
    InvalidateDrawn();
}

void CWfDesignerView::OnMouseMove(UINT flags, CPoint point) {
    if (ZoomMove(flags, point)) return;
    if (m_eViewMode != WFVM_EDIT) {
        CZoomView::OnMouseMove(flags, point);
        return;
    }
    const CPoint p = ToLogical(point);
    switch (m_gesture.m_bLButtonDown ? CurrentGesture() : Gesture::Idle) {
    case Gesture::LineRubber:  // 1. The rubber line runs from the node's centre.
        m_gesture.m_ptRubberStart = m_gesture.m_rcPressNode.CenterPoint();
        m_gesture.m_ptRubberEnd = p;
        InvalidateDrawn();
        break;
    case Gesture::LineDragPreview:  // 2. The dragged line's preview, past a threshold.
        PreviewLineDrag(p, point);
        break;
    case Gesture::LinePoint:  // 3. The bent route's preview.
        PreviewLinePoint(p);
        break;
    case Gesture::NodeMove:  // 4. The node follows, inside the extent.
        MoveOneNode(p);
        break;
    case Gesture::Band:  // 5. The band's corner follows.
        m_gesture.m_ptBandEnd = p;
        InvalidateDrawn();
        break;
    case Gesture::GroupMove:  // 6. The selection follows, when all of it may.
        MoveGroup(p);
        break;
    case Gesture::Idle:  // 7. The zoom view's own box.
        CZoomView::OnMouseMove(flags, point);
        break;
    }
}

// ---- release -----------------------------------------------------------

void CWfDesignerView::FinishLine(CDrawObject* target) {
    ClearAllFlags();
    if (!target) return;
    if (!AsWorkNode(target)) {
        // Not a node: with the flags cleared only the last release case is left.
        m_gesture.m_bNodeMoveArmed = 0;
        Invalidate();
        return;
    }
    m_gesture.m_rcReleaseNode = target->GetRect();
    // A node joined to itself, or to a node lying exactly over it.
    if (m_gesture.m_rcReleaseNode == m_gesture.m_rcPressNode) {
        OnDrawLine();
        return;
    }
    CDrawObject* start = m_pProcess->FindObjByID(m_gesture.m_strPressNodeID);
    if (!EditAllowed(EditKind::Connect) || !NextSerialFree()) {
        Invalidate();
        return;
    }
    ConnectNodes(start, target);
}

void CWfDesignerView::ConnectNodes(CDrawObject* start, CDrawObject* target) {
    // The serial is used up whatever the container answers.
    const std::u16string text = platform::FromUtf8(std::to_string(m_nNextSerial));
    UseSerial();
    CDrawLine* line = nullptr;
    LONG result = 0;
    DoEdit(EditKind::Connect, [&] {
        result =
            m_pProcess->CreateDrawLine(m_activeItem.GetDefaultText(), start, target, text, line);
        if (result < 0 || !line) return;
        line->SetObjectType(m_activeItem.GetObjectTypeForView());
        line->SetRefStationID(m_activeItem.GetStationID());
        line->SetDrawLineType(
            static_cast<CDrawLine::WFLineDrawType>(m_activeItem.GetLongValue(u"DrawLineType")));
        m_pProcess->AddElement(line);
        NoteAdded(line);
    });
    if (result < 0) return;
    if (!line) {
        MessageBox(kSameRelation, CString(), MB_OK);
        Invalidate();
        return;
    }
    SetFocusOne(line);
    SelectionChanged({line});
    Invalidate();
    OnDrawLine();
}

void CWfDesignerView::FinishLineDrag() {
    m_gesture.m_bLineDrag = 0;
    m_gesture.ReleaseLineDrag(AsLine(GetFocusOne()));
    m_gesture.ResetRubberPen();
    Invalidate();
}

void CWfDesignerView::FinishLinePoint(CPoint p) {
    // Only the editing mode commits the bent route, as every other editing
    // gesture; elsewhere the preview is dropped.
    const int at = m_gesture.m_posLinePoint;
    if (CDrawLine* line = AsLine(GetFocusOne());
        line && at >= 0 && at < static_cast<int>(line->GetListPoint()->size())) {
        DoEdit(EditKind::Bend, [&] {
            NoteChanging(line);
            (*line->GetListPoint())[static_cast<size_t>(at)] = p;
            line->UnionPoint(m_dUnionTolerance);
            line->HoldRoute();  // the corner stays where it was released
        });
    }
    m_gesture.m_bLinePointDrag = 0;
    m_gesture.ResetRubberPen();
    Invalidate();
}

void CWfDesignerView::FinishBand(CPoint p) {
    m_gesture.m_bRubberBand = 0;
    m_gesture.m_bMultiMove = 0;
    if (p == g_ptLastPos) {
        SelectionChanged(m_selection);
        return;
    }
    ClearSelection();
    const CRect band = gesture_math::BandRect(m_gesture.m_ptBandStart, m_gesture.m_ptBandEnd);
    m_gesture.m_ptBandStart = CPoint();
    m_gesture.m_ptBandEnd = CPoint();
    for (CDrawObject* element : m_pProcess->GetAllElements()) {
        if (CDrawLine* line = AsLine(element)) {
            // A line moves with the group by the points of this band only.
            std::vector<int>& moving = *line->GetListMovePoint();
            moving.clear();
            const CPointList& points = *line->GetListPoint();
            for (size_t i = 0; i < points.size(); ++i) {
                if (!band.PtInRect(points[i])) continue;
                AddToSelection(line);
                moving.insert(moving.begin(), static_cast<int>(i));
            }
        } else if (gesture_math::Intersects(element->GetRect(), band)) {
            AddToSelection(element);
        }
    }
}

void CWfDesignerView::FinishGroupMove() {
    // The union is the drag's last step, in the same edit.
    DoEdit(EditKind::GroupMove, [&] {
        for (CDrawObject* element : m_selection) {
            if (CDrawLine* line = AsLine(element)) {
                NoteChanging(line);
                line->UnionPoint(m_dUnionTolerance);
            }
        }
    });
    for (CDrawObject* element : m_selection)
        if (CDrawLine* line = AsLine(element)) line->GetListMovePoint()->clear();
    // A desktop host keeps the group it moved selected.
    if (!m_bEditorGestures) ClearSelection();
    m_gesture.m_bMultiMove = 0;
}

void CWfDesignerView::OnLButtonUp(UINT flags, CPoint point) {
    if (ZoomRelease(flags, point)) {
        m_gesture.m_bLButtonDown = 0;
        ClipCursor(nullptr);
        return;
    }
    // 1. The button is up, the rubber line gone, the mouse free again.
    Invalidate();
    m_gesture.m_bLButtonDown = 0;
    m_gesture.ClearRubber();
    const CPoint p = ToLogical(point);
    ClipCursor(nullptr);
    CDrawObject* const target = SelectObj(p);
    switch (CurrentGesture()) {
    case Gesture::LineRubber:  // 2. A line to the node under the release.
        FinishLine(target);
        break;
    case Gesture::LineDragPreview:  // 3. The preview goes, the line stays.
        FinishLineDrag();
        break;
    case Gesture::LinePoint:  // 4. The route point moves to the release, when editing.
        FinishLinePoint(p);
        break;
    case Gesture::Band:  // 5. What the band encloses becomes the selection.
        FinishBand(p);
        break;
    case Gesture::NodeMove:  // 6. The node moved during the drag.
        ClearAllFlags();
        break;
    case Gesture::GroupMove:  // 7. The lines settle, the selection empties.
        FinishGroupMove();
        break;
    case Gesture::Idle:  // 8. Nothing to finish.
        m_gesture.m_bNodeMoveArmed = 0;
        Invalidate();
        break;
    }
    // The gesture is over: its edit, if any, is described now.
    EndEdit();
}

// ---- right button, double click, cursor --------------------------------

void CWfDesignerView::OnRButtonDown(UINT flags, CPoint point) {
    const std::list<CDrawObject*> before = m_selection;
    // 1. The item is dropped; the selection too, without a notification.
    ReseeActiveItem();
    // 2. A drawing mode ends, and nothing else happens.
    if (m_gesture.m_bPlaceNodeMode || m_gesture.m_bDrawLineMode) {
        LeaveStickyLineOrClear();
        return;
    }
    // 3. Outside browse mode only the zoom mode goes off.
    if (m_eViewMode != WFVM_BROWSE) {
        ZoomModeOff();
        return;
    }
    // 4. The element under the mouse is what the menu is about; a multiple
    // selection that holds it stays selected (and shows no menu).
    if (CDrawObject* hit = SelectObj(ToLogical(point))) {
        const bool inGroup =
            before.size() > 1 && std::find(before.begin(), before.end(), hit) != before.end();
        if (inGroup) {
            for (auto it = before.rbegin(); it != before.rend(); ++it) AddToSelection(*it);
        } else {
            AddToSelection(hit);
        }
    }
    if (m_selection != before) SelectionChanged(m_selection);
    if (m_selection.size() <= 1) {
        const CDrawObject* one = GetFocusOne();
        const int kind = !one ? 2 : AsLine(one) ? 1 : 0;
        CPoint screen = point;
        ClientToScreen(&screen);
        if (const UINT command = TrackContextMenu(kind, screen))
            PostMessage(WM_COMMAND, command, 0);
    }
    CZoomView::OnRButtonDown(flags, point);
}

void CWfDesignerView::OnLButtonDblClk(UINT, CPoint) {
    if (CDrawObject* one = GetFocusOne()) OnShowPropDlg(0, reinterpret_cast<LPARAM>(one));
    Default();
}

bool CWfDesignerView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (hitTest != HTCLIENT) return CZoomView::OnSetCursor(wnd, hitTest, message);
    ResetCursor();
    return true;
}

// ---- scrolling ---------------------------------------------------------

void CWfDesignerView::RecordScrollPosition() {
    m_nScrollPosX = GetScrollPos(SB_HORZ);
    m_nScrollPosY = GetScrollPos(SB_VERT);
}

void CWfDesignerView::OnSize(UINT type, int cx, int cy) {
    CZoomView::OnSize(type, cx, cy);
    RecordScrollPosition();
}

bool CWfDesignerView::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    const CPoint before = GetDeviceScrollPosition();
    const CPoint edge = PictureEdge();
    if (flags & MK_CONTROL) {
        // Zoom a step of 1.25 a notch around the point under the mouse;
        // fractions of a notch add up until they make one.
        CPoint client = screenPoint;
        ScreenToClient(&client);
        m_nWheelZoomRest += delta;
        bool zoomed = false;
        while (m_nWheelZoomRest >= WHEEL_DELTA || m_nWheelZoomRest <= -WHEEL_DELTA) {
            const bool in = m_nWheelZoomRest > 0;
            m_nWheelZoomRest += in ? -WHEEL_DELTA : WHEEL_DELTA;
            CPoint anchor = ToLogical(client);
            m_ptClickDev = client;
            zoomed |= (in ? DoZoomIn(&anchor, kWheelZoomFactor)
                          : ZoomOutStep(&anchor, kWheelZoomFactor)) != 0;
        }
        RecordScrollPosition();
        if (zoomed) {
            // The zoom painted the new scale at once where it scrolled; a
            // second whole paint would draw the same pixels.
            Invalidate(false);
            RevalidateShown();
            UpdateWindow();
        }
        return zoomed;
    }
    if (flags & MK_SHIFT) {
        // Sideways: a notch away from the user scrolls left.
        CScrollView::OnMouseHWheel(flags, static_cast<short>(-delta), screenPoint);
    } else {
        CZoomView::OnMouseWheel(flags, delta, screenPoint);
    }
    RecordScrollPosition();
    const bool scrolled = GetDeviceScrollPosition() != before;
    if (scrolled) {
        // The kept pixels moved; the strip they uncovered is painted at once.
        InvalidateUnpainted(edge, before);
        UpdateWindow();
    }
    return scrolled;
}
