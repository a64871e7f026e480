// The one door every change of the route goes through: the view mode is
// asked once, the records of what the edit touches are taken before and
// after, and the edit ends with one description for the host. Also the
// one place that forgets elements before they are freed, the one path
// that replaces the whole route, and the way back and forth along
// descriptions for a history.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "designer/CWfDesignerView.h"
#include "designer/CWFItemPropertyBase.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonTextWriter.h"
#include "model/CDrawProcess.h"
#include "model/CNodeIdIndex.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace {

using Record = CWfEditChange::Record;

Record RecordOf(CDrawObject* element, std::size_t at) {
    element->PrevSave();
    return Record{element->GetID(), at, AsLine(element) != nullptr, element->ToJsonUtf8()};
}

// The record after an edit, whose text before it is known: an edit moves or
// renames, so the text's length barely changes and the text is written into
// that much room without counting it first (a longer one only grows).
Record RecordAfter(CDrawObject* element, std::size_t at, const Record& before) {
    element->PrevSave();
    return Record{element->GetID(), at, AsLine(element) != nullptr,
                  wfjson::WriteText(*element->GetValue(), false, before.text.size() + 32)};
}

bool ByPlace(const Record& a, const Record& b) { return a.at < b.at; }

// A gesture's edits fold into one: every mouse step of a drag.
bool FoldsInGesture(CWfDesignerView::EditKind kind) {
    using K = CWfDesignerView::EditKind;
    return kind == K::Move || kind == K::GroupMove;
}

}  // namespace

bool CWfDesignerView::EditAllowed(EditKind kind) const {
    // A menu procedure runs where the menus are shown (browse mode); a
    // replaced route is a document operation, not an edit of the route.
    if (kind == EditKind::Command || kind == EditKind::Replace) return true;
    return m_eViewMode == WFVM_EDIT;
}

bool CWfDesignerView::DoEdit(EditKind kind, const std::function<void()>& change) {
    if (!m_pProcess || !EditAllowed(kind)) return false;
    // Another kind, or another gesture, ends what was going on.
    if (m_edit && (m_edit->kind != kind || m_editGesture != m_nGesture)) EndEdit();
    if (!m_edit) {
        m_edit = std::make_unique<CWfEditChange>();
        m_edit->kind = kind;
        m_editGesture = m_nGesture;
    }
    try {
        change();
    } catch (...) {
        // The change did not happen as a whole: no description of it. The
        // elements it touched are taken back to their records first.
        for (std::size_t i = 0; i < m_editChanged.size(); ++i) {
            m_editChanged[i]->CreateFromUtf8(m_edit->before[i].text);
            m_editChanged[i]->CreateFromObject();
        }
        DropEdit();
        throw;
    }
    const bool going = FoldsInGesture(kind) && m_gesture.m_bLButtonDown;
    m_edit->gestureGoing = going;
    if (!going) EndEdit();
    return true;
}

void CWfDesignerView::NoteChanging(CDrawObject* element) {
    if (!m_edit || !element || !m_editNoted.insert(element).second) return;
    m_editChanged.push_back(element);
    m_edit->before.push_back(RecordOf(element, 0));
}

void CWfDesignerView::NoteChangedFrom(CDrawObject* element, std::string before) {
    if (!m_edit || !element || !m_editNoted.insert(element).second) return;
    m_editChanged.push_back(element);
    m_edit->before.push_back(Record{element->GetID(), 0, AsLine(element) != nullptr,
                                    std::move(before)});
}

void CWfDesignerView::NoteWithLines(const std::vector<CDrawObject*>& elements) {
    std::unordered_set<const CDrawObject*> nodes;
    for (CDrawObject* e : elements) {
        NoteChanging(e);
        if (AsWorkNode(e)) nodes.insert(e);
    }
    if (nodes.empty() || !m_pProcess) return;
    for (CDrawObject* e : m_pProcess->GetAllElements())
        if (const CDrawLine* line = AsLine(e))
            if (nodes.count(line->GetStartObj()) || nodes.count(line->GetEndObj()))
                NoteChanging(e);
}

void CWfDesignerView::NoteAdded(CDrawObject* element) {
    if (m_edit && element) m_editAdded.push_back(element);
}

void CWfDesignerView::DropEdit() {
    m_edit.reset();
    m_editChanged.clear();
    m_editAdded.clear();
    m_editNoted.clear();
}

void CWfDesignerView::EndEdit() {
    if (!m_edit) return;
    std::unique_ptr<CWfEditChange> change = std::move(m_edit);
    change->gestureGoing = false;
    if (!m_editChanged.empty() || !m_editAdded.empty()) {
        std::unordered_map<const CDrawObject*, std::size_t> places = PlacesOfEdited();
        PairChangedRecords(*change, places);
        for (CDrawObject* e : m_editAdded)
            if (places[e] != SIZE_MAX) change->added.push_back(RecordOf(e, places[e]));
        std::sort(change->added.begin(), change->added.end(), ByPlace);
        SortPairsByPlace(*change);
    } else {
        change->before.clear();
    }
    m_editChanged.clear();
    m_editAdded.clear();
    m_editNoted.clear();
    if (change->IsEmpty()) return;
    ++m_nEditRevision;
    if (m_editObserver) m_editObserver(std::move(*change));
}

std::unordered_map<const CDrawObject*, std::size_t> CWfDesignerView::PlacesOfEdited() const {
    // The places of what was added and changed, in one walk; SIZE_MAX for
    // what left the route in the same edit.
    std::unordered_map<const CDrawObject*, std::size_t> places;
    places.reserve(m_editChanged.size() + m_editAdded.size());
    for (const CDrawObject* e : m_editChanged) places.emplace(e, SIZE_MAX);
    for (const CDrawObject* e : m_editAdded) places.emplace(e, SIZE_MAX);
    const CDrawProcess::ElementList& all = m_pProcess->GetAllElements();
    std::size_t found = 0;
    const auto mark = [&](CDrawObject* e, std::size_t at) {
        if (auto it = places.find(e); it != places.end()) {
            it->second = at;
            ++found;
        }
    };
    if (m_editChanged.empty()) {
        // Added elements come at the end: found walking back from it, so
        // that repeated pastes do not walk the whole route each.
        std::size_t at = all.size();
        for (auto it = all.rbegin(); it != all.rend() && found < places.size(); ++it)
            mark(*it, --at);
    } else {
        std::size_t at = 0;
        for (auto it = all.begin(); it != all.end() && found < places.size(); ++it)
            mark(*it, at++);
    }
    return places;
}

void CWfDesignerView::PairChangedRecords(
    CWfEditChange& change, std::unordered_map<const CDrawObject*, std::size_t>& places) {
    // Painting measures what it draws into the records (a line's size grows
    // with its drawing): an element noted but unchanged so far is kept with
    // the others, so that undo puts back what painting adds after the edit.
    // An edit that changed nothing at all is none.
    std::vector<Record> before, after;
    bool anyChange = false;
    for (std::size_t i = 0; i < m_editChanged.size(); ++i) {
        CDrawObject* e = m_editChanged[i];
        const std::size_t place = places[e];
        if (place == SIZE_MAX) continue;  // left the route in the same edit
        Record now = RecordAfter(e, place, change.before[i]);
        anyChange = anyChange || now.text != change.before[i].text;
        before.push_back(std::move(change.before[i]));
        before.back().at = place;
        after.push_back(std::move(now));
        m_painter.Refresh(e);
    }
    if (!anyChange) before.clear(), after.clear();
    change.before = std::move(before);
    change.after = std::move(after);
}

void CWfDesignerView::SortPairsByPlace(CWfEditChange& change) {
    // Before and after stay pairs: sorted together by place.
    std::vector<std::size_t> order(change.after.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return change.after[a].at < change.after[b].at;
    });
    std::vector<Record> b2, a2;
    for (std::size_t i : order) {
        b2.push_back(std::move(change.before[i]));
        a2.push_back(std::move(change.after[i]));
    }
    change.before = std::move(b2);
    change.after = std::move(a2);
}

void CWfDesignerView::ForgetDoomed(const std::unordered_set<const CDrawObject*>& doomed) {
    if (doomed.empty()) return;
    for (auto it = m_selection.begin(); it != m_selection.end();) {
        if (doomed.count(*it)) {
            (*it)->SetCurSelected(0);
            it = m_selection.erase(it);
        } else {
            ++it;
        }
    }
    m_gesture.Forget(doomed, m_pProcess);
    if (doomed.count(m_pNameBoxElement)) m_pNameBoxElement = nullptr;
    for (const CDrawObject* element : doomed) m_painter.Forget(element);
    // An edit going on keeps no pointer to them either.
    std::erase_if(m_editAdded, [&doomed](const CDrawObject* e) { return doomed.count(e) != 0; });
}

std::unordered_set<const CDrawObject*> CWfDesignerView::WithTheirLines(
    const std::vector<CDrawObject*>& elements) const {
    std::unordered_set<const CDrawObject*> doomed(elements.begin(), elements.end());
    const bool anyNode = std::any_of(elements.begin(), elements.end(),
                                     [](const CDrawObject* e) { return AsWorkNode(e) != nullptr; });
    // A node is freed with its lines; they go with it.
    if (anyNode && m_pProcess) {
        for (CDrawObject* element : m_pProcess->GetAllElements())
            if (const CDrawLine* line = AsLine(element))
                if (doomed.count(line->GetStartObj()) || doomed.count(line->GetEndObj()))
                    doomed.insert(element);
    }
    return doomed;
}

void CWfDesignerView::ForgetElements(const std::vector<CDrawObject*>& elements) {
    if (!elements.empty()) ForgetDoomed(WithTheirLines(elements));
}

void CWfDesignerView::RemoveFromRoute(const std::vector<CDrawObject*>& elements) {
    if (!m_pProcess || elements.empty()) return;
    const std::unordered_set<const CDrawObject*> doomed = WithTheirLines(elements);
    // Their records and places before they go, in container order.
    if (m_edit) {
        std::size_t at = 0, found = 0;
        for (CDrawObject* e : m_pProcess->GetAllElements()) {
            if (found == doomed.size()) break;
            if (doomed.count(e)) {
                m_edit->removed.push_back(RecordOf(e, at));
                ++found;
            }
            ++at;
        }
    }
    ForgetDoomed(doomed);
    m_pProcess->DeleteElements(doomed);
}

void CWfDesignerView::ForgetEverything() {
    DropEdit();
    for (CDrawObject* element : m_selection) element->SetCurSelected(0);
    m_selection.clear();
    ClearAllFlags();
    m_gesture.ForgetAll();
    m_pNameBoxElement = nullptr;
    m_strNameBoxBefore.clear();
    m_painter.ForgetAll();
}

LONG CWfDesignerView::ReplaceRoute(const std::function<LONG(CDrawProcess&)>& load) {
    if (!m_pProcess) return wf::kGenericFailure;
    // The route read into a container of its own: a failure leaves the
    // canvas, the selection and the serial as they were.
    CDrawProcess trial;
    const LONG code = wf::CodeOf([&] { return load ? load(trial) : wf::kOk; });
    if (code < 0) return code;
    CWfEditChange change;
    change.kind = EditKind::Replace;
    change.replacedOld = m_pProcess->GetAllElements().size();
    change.replacedNew = trial.GetAllElements().size();
    ForgetEverything();
    m_pProcess->Adopt(trial);
    InitIDBase();
    ++m_nEditRevision;
    if (m_editObserver) m_editObserver(std::move(change));
    Invalidate(false);
    return code;
}

bool CWfDesignerView::ElementsAt(const std::vector<Record>& records,
                                 std::vector<CDrawObject*>& out) const {
    out.clear();
    out.reserve(records.size());
    std::size_t at = 0;
    auto next = records.begin();
    for (CDrawObject* e : m_pProcess->GetAllElements()) {
        if (next == records.end()) break;
        if (at++ != next->at) continue;
        if (e->GetID() != next->id) return false;
        out.push_back(e);
        ++next;
    }
    return out.size() == records.size();
}

void CWfDesignerView::PutBack(const std::vector<Record>& records) {
    if (records.empty()) return;
    // Nodes first, so that the lines find their ends among them and the
    // nodes already there.
    std::vector<std::pair<std::size_t, CDrawObject*>> placed;
    placed.reserve(records.size());
    CNodeIdIndex nodesById;
    bool indexed = false;
    std::vector<std::pair<std::size_t, std::unique_ptr<CDrawLine>>> lines;
    for (const Record& r : records) {
        if (r.line) {
            auto line = std::make_unique<CDrawLine>();
            line->CreateFromUtf8(r.text);
            line->CreateFromObject();
            lines.emplace_back(r.at, std::move(line));
            continue;
        }
        auto node = std::make_unique<CDrawWorkNode>();
        node->CreateFromUtf8(r.text);
        node->CreateFromObject();
        node->SetBelongedProcess(m_pProcess);
        node->LoadImageW();
        placed.emplace_back(r.at, node.release());
    }
    if (!lines.empty()) {
        // The nodes made anew, and of the route's own only those a line
        // names and the new ones do not hold, found in one walk.
        for (auto& [at, e] : placed) nodesById.Add(AsWorkNode(e));
        std::unordered_set<std::string> wanted;
        for (auto& [at, line] : lines)
            for (const std::u16string* id : {&line->GetStoredStartID(), &line->GetStoredEndID()}) {
                std::string text = platform::ToUtf8(*id);
                if (!nodesById.Find(text)) wanted.insert(std::move(text));
            }
        for (CDrawObject* e : m_pProcess->GetAllElements()) {
            if (wanted.empty()) break;
            CDrawWorkNode* node = AsWorkNode(e);
            if (!node) continue;
            const auto it = wanted.find(std::string(CNodeIdIndex::IdOf(*node)));
            if (it == wanted.end()) continue;
            nodesById.Add(node);
            wanted.erase(it);
        }
        indexed = true;
    }
    for (auto& [at, line] : lines) {
        // A line whose ends are gone is not put back.
        if (indexed && line->ParseWorkNodeFromID(nodesById)) placed.emplace_back(at, line.release());
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    m_pProcess->InsertElements(placed);
}

bool CWfDesignerView::ApplyChange(const CWfEditChange& change, bool undo) {
    if (!m_pProcess || change.kind == EditKind::Replace || !EditAllowed(change.kind)) return false;
    EndEdit();
    const std::vector<Record>& toRemove = undo ? change.added : change.removed;
    const std::vector<Record>& toAdd = undo ? change.removed : change.added;
    const std::vector<Record>& records = undo ? change.before : change.after;
    std::vector<CDrawObject*> changed, gone;
    const auto putRecords = [&] {
        if (!ElementsAt(records, changed)) return false;
        for (std::size_t i = 0; i < changed.size(); ++i) {
            changed[i]->CreateFromUtf8(records[i].text);
            changed[i]->CreateFromObject();
            m_painter.Refresh(changed[i]);
        }
        return true;
    };
    const auto remove = [&] {
        if (!ElementsAt(toRemove, gone)) return false;
        const std::unordered_set<const CDrawObject*> doomed(gone.begin(), gone.end());
        ForgetDoomed(doomed);
        m_pProcess->DeleteElements(doomed);
        return true;
    };
    // The changed places are those after the edit: undo puts the records
    // back while the route is as the edit left it, redo once it is again.
    bool ok = true;
    if (undo) ok = putRecords() && remove();
    else ok = remove();
    if (ok) PutBack(toAdd);
    if (ok && !undo) ok = putRecords();
    Invalidate(false);
    return ok;
}

LONG CWfDesignerView::SavePage(CWFItemPropertyBase& page) { return SavePages({&page}); }

LONG CWfDesignerView::SavePages(const std::vector<CWFItemPropertyBase*>& pages) {
    // A page of an element outside the route saves on its own, as no edit.
    std::vector<std::pair<CWFItemPropertyBase*, CDrawObject*>> inRoute;
    for (CWFItemPropertyBase* page : pages) {
        auto* element = page ? dynamic_cast<CDrawObject*>(page->GetObject()) : nullptr;
        if (element && m_pProcess && m_pProcess->Contains(element)) {
            inRoute.emplace_back(page, element);
        } else if (page) {
            if (const LONG code = wf::CodeOf([&] {
                    page->Save();
                    return wf::kOk;
                });
                code < 0)
                return code;
        }
    }
    if (inRoute.empty()) return wf::kOk;
    if (!EditAllowed(EditKind::Property)) return wf::kEditRefused;
    // All pages in one edit: a page that fails takes every element back.
    const LONG code = wf::CodeOf([&] {
        DoEdit(EditKind::Property, [&] {
            for (auto& [page, element] : inRoute) {
                NoteChanging(element);
                page->Save();
            }
        });
        return wf::kOk;
    });
    std::vector<const CDrawObject*> elements;
    elements.reserve(inRoute.size());
    for (auto& [page, element] : inRoute) elements.push_back(element);
    RedrawElements(elements);
    if (m_hWnd) Invalidate(false);
    return code;
}

void CWfDesignerView::RedrawElements(const std::vector<const CDrawObject*>& elements) {
    if (!m_pProcess) return;
    // A node's lines are drawn from its box, which its name and font size:
    // the lines of all the nodes are found in one walk of the route.
    std::unordered_set<const CDrawObject*> nodes;
    for (const CDrawObject* e : elements) {
        if (!m_pProcess->Contains(e)) continue;
        m_painter.Refresh(e);
        if (AsWorkNode(e)) nodes.insert(e);
    }
    if (nodes.empty()) return;
    for (CDrawObject* other : m_pProcess->GetAllElements())
        if (const CDrawLine* line = AsLine(other))
            if (nodes.count(line->GetStartObj()) || nodes.count(line->GetEndObj()))
                m_painter.Refresh(line);
}

void CWfDesignerView::RedrawElement(const void* element) {
    // A pointer the route does not hold is never read.
    if (element) RedrawElements({static_cast<const CDrawObject*>(element)});
}
