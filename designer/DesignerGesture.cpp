#include "designer/DesignerGesture.h"

#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

DesignerGesture::Gesture DesignerGesture::Current() const {
    // The press cases set at most one of these groups (a band press and a
    // node press clear the others first), so one order serves the move and
    // the release handlers alike.
    if (m_bDrawLineMode && m_bNodePressed) return Gesture::LineRubber;
    if (m_bLineDrag) return Gesture::LineDragPreview;
    if (m_bLinePointDrag) return Gesture::LinePoint;
    if (m_bNodeMoveArmed && !m_bMultiMove) return Gesture::NodeMove;
    if (m_bRubberBand) return Gesture::Band;
    if (m_bMultiMove) return Gesture::GroupMove;
    return Gesture::Idle;
}

bool DesignerGesture::Clear() {
    m_bRubberBand = 0;
    m_bMultiMove = 0;
    m_bCtrlDown = 0;
    m_bLButtonDown = 0;
    m_bLineDrag = 0;
    m_bNodePressed = 0;
    m_bLinePointDrag = 0;
    m_bNodeMoveArmed = 0;
    // 1. A sticky line mode survives, unless node mode is on.
    if (m_bStickyLine && !m_bPlaceNodeMode) {
        m_bDrawLineMode = 1;
        return true;
    }
    // 2. Otherwise every mode ends.
    m_bPlaceNodeMode = 0;
    m_bDrawLineMode = 0;
    return false;
}

void DesignerGesture::Forget(const std::unordered_set<const CDrawObject*>& doomed,
                             const CDrawProcess* process) {
    if (doomed.count(m_pMoveNode)) {
        m_pMoveNode = nullptr;
        m_bNodeMoveArmed = 0;
    }
    std::erase_if(m_moveLines,
                  [&doomed](const CDrawLine* line) { return doomed.count(line) != 0; });
    // A line started on a freed node has nowhere to start from.
    if (m_bNodePressed && process && doomed.count(process->FindObjByID(m_strPressNodeID)))
        m_bNodePressed = 0;
}

void DesignerGesture::ForgetAll() {
    m_bStickyLine = 0;
    m_bDrawLineMode = 0;
    m_bPlaceNodeMode = 0;
    m_pMoveNode = nullptr;
    m_moveLines.clear();
    m_posLinePoint = -1;
    m_strPressNodeID = u"-1";
    ClearRubber();
    m_ptBandStart = m_ptBandEnd = CPoint();
}

bool DesignerGesture::PressNode(CDrawObject& node, const CDrawProcess& process) {
    m_strPressNodeID = node.GetID();
    m_bNodePressed = 1;
    m_rcPressNode = node.GetRect();
    // In line mode the press starts a line instead of a move.
    if (m_bDrawLineMode) return false;
    m_bNodeMoveArmed = 1;
    m_pMoveNode = &node;
    // Each line once per role, as the move settles them.
    CDrawProcess::ElementList lines;
    process.GetInLine(&node, lines);
    process.GetOutLine(&node, lines);
    m_moveLines.clear();
    for (CDrawObject* element : lines) m_moveLines.push_back(AsLine(element));
    return true;
}

void DesignerGesture::PressLine(CDrawLine& line, CPoint p) {
    m_bLineDrag = 1;
    int pos = -1;
    if (line.IsPointSelected(p, pos)) {
        m_posLinePoint = pos;
        m_bLinePointDrag = 1;
        m_bLineDrag = 0;
    }
}

void DesignerGesture::StartBand(CPoint p) {
    m_ptBandStart = p;
    m_ptBandEnd = CPoint();
    m_bRubberBand = 1;
    m_bLButtonDown = 1;
}

void DesignerGesture::DragLineEnds(CDrawLine& line, bool start, bool end, CPoint p) {
    if (start) line.GetStartDrag() = p;
    if (end) line.GetEndDrag() = p;
}

void DesignerGesture::ReleaseLineDrag(CDrawLine* line) {
    if (line) line->GetStartDrag() = line->GetEndDrag() = CPoint();
}

void DesignerGesture::TakeRubberPen(const CDrawLine& line) {
    // The line type is a signed 16-bit style, widened.
    m_nRubberPenStyle = static_cast<int>(static_cast<short>(line.GetLineType()));
    m_nRubberPenWidth = line.GetLineWidth();
    m_crRubberPen = line.GetLineColor();
}

void DesignerGesture::ResetRubberPen() {
    m_crRubberPen = 0;
    m_nRubberPenWidth = 1;
    m_nRubberPenStyle = 0;
}
