#pragma once
// The designer's left-button gesture and drawing modes in one place: the
// flags under the names hosts and tests know them by, the rubber line and
// its pen, the selection rectangle, the node being moved with its lines,
// and what the press found (a node, a line, one of its route points). The
// view holds one; its handlers read the gesture in progress from Current()
// and end it with Clear(). Points are logical unless named ...Dev.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Types.h"

class CDrawLine;
class CDrawObject;
class CDrawProcess;

struct DesignerGesture {
    // The gesture of the left button in progress, derived from the flags
    // alone (whether the button is still down is the handlers' business).
    enum class Gesture {
        Idle,             // nothing pressed, or a press that set no gesture
        LineRubber,       // a node pressed in line mode
        LineDragPreview,  // a line's body pressed
        LinePoint,        // one of a line's inner route points pressed
        NodeMove,         // a node pressed, to be moved
        Band,             // empty canvas pressed, a selection rectangle
        GroupMove,        // an element of a multiple selection pressed
    };
    Gesture Current() const;

    // Resets the interaction flags. True when a sticky line mode survived
    // (sticky and not in node mode): line mode is on again, and the view
    // shows the line cursor.
    bool Clear();
    // Drops what the gesture keeps of elements about to be freed: the node
    // being moved and its lines, and the press on a node among them.
    void Forget(const std::unordered_set<const CDrawObject*>& doomed, const CDrawProcess* process);
    // Before the whole route is replaced, after Clear(): the modes, the
    // pointers, the press and every rubber and band point.
    void ForgetAll();

    // What a press found. On a node: its identifier and rectangle, and
    // outside line mode the move armed with the node's lines (true then).
    bool PressNode(CDrawObject& node, const CDrawProcess& process);
    // On a line: its body, or one of its route points when one lies under p.
    void PressLine(CDrawLine& line, CPoint p);
    // On empty canvas, after Clear(): a selection rectangle from p.
    void StartBand(CPoint p);

    // The drag points a line's preview draws through: the start, the end,
    // or both follow p; the release puts them back to unset.
    void DragLineEnds(CDrawLine& line, bool start, bool end, CPoint p);
    void ReleaseLineDrag(CDrawLine* line);
    // The rubber pen takes the line's style, width and colour while its
    // preview shows, and is black, solid and 1 wide otherwise.
    void TakeRubberPen(const CDrawLine& line);
    void ResetRubberPen();
    void ClearRubber() { m_ptRubberStart = m_ptRubberEnd = m_ptRubberMid = CPoint(); }

    // Flags are 0 or 1.
    int m_bLButtonDown = 0;
    int m_bCtrlDown = 0;
    int m_bStickyLine = 0;
    COLORREF m_crRubberPen = 0;
    int m_nRubberPenWidth = 1;
    int m_nRubberPenStyle = 0;
    int m_bNodeMoveArmed = 0;
    CDrawObject* m_pMoveNode = nullptr;
    CRect m_rcPressNode;
    CRect m_rcReleaseNode;
    std::u16string m_strPressNodeID = u"-1";
    int m_bRubberBand = 0;
    int m_bMultiMove = 0;
    int m_bPlaceNodeMode = 0;
    int m_bDrawLineMode = 0;
    int m_posLinePoint = -1;
    int m_bLinePointDrag = 0;
    int m_bLineDrag = 0;
    int m_bNodePressed = 0;
    CPoint m_ptRubberStart;
    CPoint m_ptRubberEnd;
    CPoint m_ptRubberMid;
    CPoint m_ptPressDev;
    CPoint m_ptBandStart;
    CPoint m_ptBandEnd;
    // The lines of m_pMoveNode, gathered at the press: a node drag cannot
    // add or remove lines, so each mouse step need not look for them.
    std::vector<CDrawLine*> m_moveLines;
};
