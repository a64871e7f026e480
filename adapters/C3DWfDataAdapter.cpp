#include "adapters/C3DWfDataAdapter.h"

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/JsonMemberAccess.h"
#include "model/CDrawProcess.h"
#include "model/CNodeIdIndex.h"
#include "platform/CImageCache.h"

namespace {

// The array member of the document, checked as the nested-member accessors
// check it: absent -> 0x85040001, not an array of objects -> 0x85040002.
GenericValue2& RequireObjectArray(const CJsonObject& document, const std::u16string& key) {
    GenericValue2& v = wfjson::RequireMember(document, key);
    if (!v.IsArray()) wfjson::RaiseNotArray(key);
    for (const auto& e : v.GetArray()) {
        if (!e.IsObject()) wfjson::RaiseNotObject(key);
    }
    return v;
}

}  // namespace

const std::vector<std::string_view>& C3DWfDataAdapter::CheckedMembers() {
    // The identifiers and types the load and the rules go by, the numbers
    // the load gives, a node's picture name (a load reads it and fails on
    // one that is not an object) and the steps. The geometry is left out:
    // the load reads it without failing on any value, no rule reads it, and
    // a check leaves the records of the library's elements as loaded.
    static const std::vector<std::string_view> members = {
        "id", "__objecttype__", "SerialNo", "image", "Next", "StartID", "EndID"};
    return members;
}

const std::vector<std::string_view>& C3DWfDataAdapter::SavedMembers() {
    // The arrays and objects a load, the rules and the library's PrevSave
    // read or rewrite: the picture name, the steps and the geometry. The
    // others (the caption font, a host's own members) are only written back.
    static const std::vector<std::string_view> members = {
        "image", "Next", "Size", "Location", "RectShape", "StartPoint", "EndPoint", "ListPoint"};
    return members;
}

JsonRouteReading C3DWfDataAdapter::RouteReading(bool forSave) {
    JsonRouteReading reading;
    if (forSave) {
        reading.saveRoom = true;
        reading.readMembers = &SavedMembers();
    } else {
        reading.keptMembers = &CheckedMembers();
    }
    return reading;
}

LONG C3DWfDataAdapter::LoadWFFromFile(const std::u16string& path, CJsonObject&) {
    return LoadParsed([&path](CJsonObject& document) { document.CreateFromFile(path); });
}

LONG C3DWfDataAdapter::LoadWFFromString(const std::u16string& text, CJsonObject&) {
    return LoadParsed([&text](CJsonObject& document) { document.CreateFrom(text); });
}

LONG C3DWfDataAdapter::LoadParsed(const std::function<void(CJsonObject&)>& parse) {
    if (!m_pProcess) return wf::kNoContainer;
    return wf::CodeOf([&] {
        m_pProcess->RemoveAllElement();
        CJsonObject document;
        parse(document);
        LoadTaking(document);
        return wf::kOk;
    });
}

LONG C3DWfDataAdapter::LoadWFTakingFrom(CJsonObject& document) {
    if (!m_pProcess) return wf::kNoContainer;
    return wf::CodeOf([&] {
        if (document.IsView()) {
            LoadWFFromObject(document);
        } else {
            m_bLoadedForSaving = false;
            m_pProcess->RemoveAllElement();
            LoadTaking(document, true);
            m_bLoadedForSaving = true;
            m_nChangesAtLoad = wfmodel::DrawChanges();
        }
        return wf::kOk;
    });
}

LONG C3DWfDataAdapter::LoadWFTaking(CJsonObject& document) {
    if (!m_pProcess) return wf::kNoContainer;
    return wf::CodeOf([&] {
        m_bLoadedForSaving = false;
        if (document.IsView()) {
            LoadWFFromObject(document);
        } else {
            m_pProcess->RemoveAllElement();
            LoadTaking(document);
        }
        return wf::kOk;
    });
}

// A caller's document is left as it was: its two arrays are copied once into
// a document of the load's own, whose values the records then take.
void C3DWfDataAdapter::LoadWFFromObject(const CJsonObject& document) {
    if (!m_pProcess) return;
    m_pProcess->RemoveAllElement();
    const GenericValue2& storedNodes = RequireObjectArray(document, u"WorkNodes");
    const GenericValue2& storedLines = RequireObjectArray(document, u"WorkLines");
    CJsonObject copy;
    copy.SetMemberCopy("WorkNodes", storedNodes);
    copy.SetMemberCopy("WorkLines", storedLines);
    LoadTaking(copy);
}

// Every record gets a value that nothing else uses, as if made from the
// stored record's text: the records take the values of the document's arrays
// where they stand and share its storage. A work step listed in "Next" is
// copied once more, since its operation keeps its own "Next"; for saving
// the step's value moves out instead and the operation is left an empty
// "Next", which the next save fills with the steps again. Only an
// operation's "Next" is rewritten by a save: any other node listed in
// "WorkNodes" (a work step) is saved with its record as it stands, so its
// steps are copied even for saving and its "Next" stays whole.
void C3DWfDataAdapter::LoadTaking(CJsonObject& document, bool forSaving) {
    GenericValue2& nodes = RequireObjectArray(document, u"WorkNodes");
    GenericValue2& lines = RequireObjectArray(document, u"WorkLines");
    const CJsonStoragePtr storage = document.GetStorage();
    GenericAllocator2& alloc = CJsonObject::AllocatorOf(*storage);

    // A load that fails on the way (out of memory) leaves no record behind
    // that shares a value with the document.
    struct Undo {
        CDrawProcess* process;
        bool done = false;
        ~Undo() {
            if (!done) process->RemoveAllElement();
        }
    } undo{m_pProcess};

    CNodeIdIndex nodesById;
    nodesById.Reserve(nodes.Size());
    // The nodes look at each picture file once, not once per node.
    std::optional<CImageCache::Batch> pictures;
    if (!forSaving) pictures.emplace();
    std::vector<CDrawProcess::SerialOfNode> serials;
    serials.reserve(nodes.Size());
    // Loads the node of a record. With steps (a record listed in
    // "WorkNodes"), the elements of its "Next" that are objects get values
    // of their own, appended to steps for loading after it: moved out for
    // saving when the record is an operation (a save replaces only an
    // operation's "Next", which is left empty), copied otherwise.
    auto loadNode = [&](GenericValue2& record, std::vector<GenericValue2*>* steps) {
        auto node = std::make_unique<CDrawWorkNode>(JsonTake{storage, record});
        // What the load reads of a node, in one pass over its members; the
        // values found are used before anything can add a member.
        GenericValue2* found[8];
        node->FindMemberValues(
            {"Size", "Location", "RectShape", "id", "__objecttype__", "SerialNo", "image", "Next"},
            found);
        serials.push_back(CDrawProcess::ReadSerialOf(node.get(), found[4], found[5]));
        if (GenericValue2* next = found[7]; steps && next && next->IsArray() && !next->Empty()) {
            const bool take = forSaving && serials.back().type == 0;
            for (GenericValue2& step : next->GetArray()) {
                if (!step.IsObject()) continue;
                GenericValue2& own = CJsonObject::NewValue(*storage);
                if (take) {
                    own = step;  // moves
                } else {
                    own = wfjson::DeepCopy(step, alloc);
                }
                steps->push_back(&own);
            }
            // The pool frees nothing, so dropping the moved-from elements
            // costs no write to them.
            if (take) new (next) GenericValue2(rapidjson::kArrayType);
        }
        node->CreateFromMembers(found[0], found[1], found[2]);
        nodesById.Add(node.get(), found[3]);
        node->SetBelongedProcess(m_pProcess);
        if (forSaving) {
            node->CheckImage(found[6]);
        } else {
            node->LoadCustomImage();
        }
        m_pProcess->AppendNewElement(node.release());
    };
    std::vector<GenericValue2*> steps;
    for (GenericValue2& record : nodes.GetArray()) {
        // One level of "Next" is read; elements that are not objects yield no
        // node.
        steps.clear();
        loadNode(record, &steps);
        for (GenericValue2* step : steps) loadNode(*step, nullptr);
    }
    for (GenericValue2& record : lines.GetArray()) {
        auto line = std::make_unique<CDrawLine>(JsonTake{storage, record});
        line->CreateFromObject();
        // A line that names no end is dropped, even when some node lacks an
        // "id" too: an absent identifier matches nothing.
        if (line->GetStoredStartID().empty() || line->GetStoredEndID().empty()) continue;
        if (line->ParseWorkNodeFromID(nodesById)) m_pProcess->AppendNewElement(line.release());
    }
    // The records own the elements now, which stay where they are in the
    // storage; the document's two members let go of them without a write to
    // the arrays (the pool frees nothing on its own).
    new (&nodes) GenericValue2();
    new (&lines) GenericValue2();
    undo.done = true;
    m_pProcess->InitSerialNo(serials);
}

LONG C3DWfDataAdapter::SaveWF(CJsonObject& result) {
    m_listWorkNodes.clear();
    m_listWorkLines.clear();
    const LONG code = wf::CodeOf([&] { return ValidateWF(result); });
    return code < 0 ? code : wf::kOk;
}

LONG C3DWfDataAdapter::SaveWFTakingRecords(CJsonObject& result) {
    m_listWorkNodes.clear();
    m_listWorkLines.clear();
    const bool unchanged = m_bLoadedForSaving && m_nChangesAtLoad == wfmodel::DrawChanges();
    m_bLoadedForSaving = false;
    const LONG code = wf::CodeOf([&] {
        return Validate(&result, true,
                        unchanged ? RecordUpdate::kChangedSinceLoad : RecordUpdate::kAll);
    });
    return code < 0 ? code : wf::kOk;
}

void C3DWfDataAdapter::GetStartNodes(CDrawObject* node, CNodeList& out) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes).StartNodes(node, out);
}

void C3DWfDataAdapter::GetSiblingNodes(CDrawObject* node, CNodeList& out,
                                       const CNodeList& placed) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes)
        .SiblingNodes(node, out, CNodeMarks(placed.begin(), placed.end()));
}

void C3DWfDataAdapter::GetSerialNodes(CNodeList& starts, const CNodeList&, CNodeList& out) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes).SerialNodes(starts, out);
}

void C3DWfDataAdapter::GetStepNodes(CDrawObject* node, CNodeList& out,
                                    const CNodeRelationMap& prevNodes) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes).StepNodes(node, out, prevNodes);
}
