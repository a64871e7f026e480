#pragma once
// What the canvas needs of every element: its extent, selection state, the
// container it belongs to, drawing, hit testing and moving.
#include <cstdint>
#include <vector>

#include "model/CGeneralObject.h"
#include "platform/CBitmap.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"

class CDC;
class CDrawObject;
class CDrawProcess;

namespace wfmodel {
// The next number of CDrawObject::GetCreationSeq (thread-safe).
std::uint64_t NextCreationSeq();

// Counts the changes to what elements draw from: geometry, selection, links
// between elements, line routes, and the membership and order of a
// container. Every call that may change one of them counts, including the
// accessors that hand out a member to be changed in place, so a painter
// that sees the same count as at its last paint knows that no element
// changed. Properties kept in the JSON record (name, font, pen) are not
// counted. Elements live on the user-interface thread only.
// The last kChangeLog changes also keep the element they changed (null for
// a change of a container), so a painter a few changes behind looks at
// those elements only.
// Enough for a group of a few thousand elements dragged between two paints
// (each step notes every moved element and its lines a few times).
inline constexpr std::uint64_t kChangeLog = std::uint64_t{1} << 14;
inline std::uint64_t g_drawChanges = 0;
inline const CDrawObject* g_changedElements[kChangeLog] = {};
inline void NoteDrawChange(const CDrawObject* element = nullptr) {
    g_changedElements[g_drawChanges++ % kChangeLog] = element;
}
inline std::uint64_t DrawChanges() { return g_drawChanges; }
// The element of change number `change` (counted from 0), for one of the
// last kChangeLog changes.
inline const CDrawObject* ChangedElement(std::uint64_t change) {
    return g_changedElements[change % kChangeLog];
}
}  // namespace wfmodel
class CDrawTemplate;

class CDrawObject : public CGeneralObject {
    DECLARE_DYNCREATE(CDrawObject)
public:
    CDrawObject();
    CDrawObject(GenericDocument2* document, GenericValue2* value);
    // A record loaded from a stored one: it takes over a copy of the stored
    // record made for it, with the in-memory fields at their start values and
    // no defaults written (as default construction followed by CreateFrom of
    // the record's text).
    explicit CDrawObject(JsonTake record) : CGeneralObject(std::move(record)) {}
    ~CDrawObject() override = default;

    virtual CDrawProcess* GetBelongedProcess() const { return m_pBelongedProcess; }
    virtual void SetBelongedProcess(CDrawProcess* process) { m_pBelongedProcess = process; }
    virtual int IsSelected(CPoint) { return 1; }
    virtual void Delete(CDC*, CPoint) {}
    virtual void Draw(CDC*) {}
    virtual CRect GetRect() const { return CRect(); }
    virtual void Move(CPoint, CPoint) {}
    // Memory to JSON before saving ("Size"), JSON to memory after loading.
    virtual void PrevSave();
    virtual void CreateFromObject();

    // Caption font in "Font"; GetFont returns false (lf untouched) without it.
    bool SetFont(const LOGFONTW& lf);
    bool GetFont(LOGFONTW& lf) const;

    int GetCurSelected() const { return m_nCurSelected; }
    void SetCurSelected(int selected) {
        wfmodel::NoteDrawChange(this);
        m_nCurSelected = selected;
    }
    const CSize& GetSize() const { return m_size; }
    // Puts back the size a drawing reported, after a drawing made only to
    // measure the element.
    void RestoreSize(const CSize& size) { m_size = size; }
    // Whether the record, as CreateFromObject last read it, holds what the
    // library's PrevSave writes from the fields read: its geometry as arrays
    // of that length of 32-bit integers, a line's ends as strings. Until a
    // field changes (each change is counted, see wfmodel::DrawChanges) and
    // unless the record is written to directly, PrevSave would then write
    // the same text.
    bool StoredAsSaved() const { return m_bStoredAsSaved; }

    // Elements are numbered as they are created, across all containers. The
    // ordering walks visit related nodes in this order, which is the order of
    // their addresses where elements are allocated one after another, and
    // does not depend on where the allocator put them.
    std::uint64_t GetCreationSeq() const { return m_nCreationSeq; }

    // The four selection marks of a rectangle: 6 x 6 black squares centred
    // on its corners.
    void DrawRect(CDC* pDC, CRect rect);
    // Copies the bitmap at p, leaving out the pixels of the key colour.
    void DrawTransparentBmp(CDC* pDC, CPoint p, ULONG transparentColor, CBitmap& bitmap);

protected:
    virtual void Init();
    // What CreateFromObject reads, from the record's "Size" value found
    // already (null: none).
    void ReadSize(const GenericValue2* size);
    static GenericValue2 FontValue(const LOGFONTW& lf, GenericAllocator2& alloc);

    CSize m_size;
    int m_nCurSelected = 0;
    bool m_bStoredAsSaved = false;
    CDrawProcess* m_pBelongedProcess = nullptr;
    const std::uint64_t m_nCreationSeq = wfmodel::NextCreationSeq();
};

namespace wfmodel {

// The default caption font: height -13, weight 400, charset 134, quality 1, "宋体".
LOGFONTW DefaultFont();

// Storage the records read their geometry arrays into, kept per thread so
// that loading a route allocates no array per record.
std::vector<LONG>& ScratchInts();

}  // namespace wfmodel
