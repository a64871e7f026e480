#include "model/CDrawWorkNode.h"

IMPLEMENT_DYNCREATE(CDrawWorkNode, CDrawObject)

CDrawWorkNode::CDrawWorkNode() { CDrawWorkNode::Init(); }

CDrawWorkNode::CDrawWorkNode(GenericDocument2* document, GenericValue2* value)
    : CDrawObject(document, value) {
    CDrawWorkNode::Init();
}

void CDrawWorkNode::Init() {
    wfmodel::NoteDrawChange(this);
    m_ptLocation = CPoint(0, 0);
    // A caption position already in the record is kept; a missing one becomes TP_ABOVE.
    if (!FindMemberValue("TextPosition")) {
        GenericValue2 position(static_cast<int>(TP_ABOVE));
        SetMemberValue("TextPosition", position);
    }
    m_rect = CRect(0, 0, 36, 36);
}

void CDrawWorkNode::SetLocation(CPoint p) {
    wfmodel::NoteDrawChange(this);
    m_ptLocation = p;
    m_rect.OffsetRect(p);
}

void CDrawWorkNode::SetRect(const CRect& r) {
    wfmodel::NoteDrawChange(this);
    // Set before the reload, which requests a BMP at this width and height.
    m_rect = r;
    m_ptLocation = r.TopLeft();
    LoadCustomImage();
}

void CDrawWorkNode::Move(CPoint from, CPoint to) {
    wfmodel::NoteDrawChange(this);
    const CPoint d = to - from;
    m_ptLocation += d;
    // Rebuilt from the location rather than offset, so the top-left corner lands on it again even
    // if the two had drifted apart.
    m_rect = CRect(m_ptLocation, m_rect.Size());
}

void CDrawWorkNode::SetType(const std::u16string& type) {
    wfmodel::NoteDrawChange(this);
    CDrawObject::SetType(type);
    LoadCustomImage();
}

void CDrawWorkNode::SetTextPosition(LONG position) { SetLongValue(u"TextPosition", position); }
LONG CDrawWorkNode::GetTextPosition() const { return GetPropertyLongValue("TextPosition").second; }

void CDrawWorkNode::PrevSave() {
    CDrawObject::PrevSave();
    const LONG location[] = {m_ptLocation.x, m_ptLocation.y};
    SetIntArrayValue("Location", location, 2);
    const LONG rect[] = {m_rect.left, m_rect.top, m_rect.bottom, m_rect.right};
    SetIntArrayValue("RectShape", rect, 4);
}

void CDrawWorkNode::CreateFromObject() {
    GenericValue2* found[3];
    FindMemberValues({"Size", "Location", "RectShape"}, found);
    CreateFromMembers(found[0], found[1], found[2]);
}

void CDrawWorkNode::CreateFromMembers(const GenericValue2* size, const GenericValue2* location,
                                      const GenericValue2* rectShape) {
    ReadSize(size);  // counts the change
    std::vector<LONG>& values = wfmodel::ScratchInts();
    const bool located = ReadIntArray(location, values) && values.size() == 2;
    if (!values.empty()) m_ptLocation = CPoint(values.front(), values.back());
    // Stored as [left, top, bottom, right]; fewer than four keeps the rectangle.
    const bool rect = ReadIntArray(rectShape, values) && values.size() == 4;
    if (values.size() >= 4) m_rect = CRect(values[0], values[1], values[3], values[2]);
    m_bStoredAsSaved = m_bStoredAsSaved && located && rect;
}
