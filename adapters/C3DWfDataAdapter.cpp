#include "adapters/C3DWfDataAdapter.h"

#include <functional>
#include <memory>
#include <new>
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
const GenericValue2& RequireObjectArray(const CJsonObject& document, const std::u16string& key) {
    const GenericValue2& v = wfjson::RequireMember(document, key);
    if (!v.IsArray()) wfjson::RaiseNotArray(key);
    for (const auto& e : v.GetArray()) {
        if (!e.IsObject()) wfjson::RaiseNotObject(key);
    }
    return v;
}

}  // namespace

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
        // The document is the adapter's own and is dropped after the load, so
        // the records may take their values out of it instead of copies.
        m_pDisposableDocument = &document;
        struct Forget {
            const CJsonObject*& pointer;
            ~Forget() { pointer = nullptr; }
        } forget{m_pDisposableDocument};
        LoadWFFromObject(document);
        return wf::kOk;
    });
}

// Every record gets a copy of its stored record that nothing else uses, as if
// made from the stored record's text. The copies live in one storage that
// the records share: the disposable document's own, whose values the records
// take over where they stand, or else a fresh one the arrays are copied into,
// so that a caller's document is left as it was. A work step listed in "Next"
// is copied once more, since its operation keeps its own "Next".
void C3DWfDataAdapter::LoadWFFromObject(const CJsonObject& document) {
    if (!m_pProcess) return;
    m_pProcess->RemoveAllElement();
    const GenericValue2& storedNodes = RequireObjectArray(document, u"WorkNodes");
    const GenericValue2& storedLines = RequireObjectArray(document, u"WorkLines");

    CJsonStoragePtr storage = &document == m_pDisposableDocument ? document.GetStorage() : nullptr;
    GenericValue2 copiedNodes, copiedLines;
    GenericValue2* nodes = const_cast<GenericValue2*>(&storedNodes);
    GenericValue2* lines = const_cast<GenericValue2*>(&storedLines);
    if (!storage) {
        storage = CJsonObject::CreateStorage();
        copiedNodes = wfjson::DeepCopy(storedNodes, CJsonObject::AllocatorOf(*storage));
        copiedLines = wfjson::DeepCopy(storedLines, CJsonObject::AllocatorOf(*storage));
        nodes = &copiedNodes;
        lines = &copiedLines;
    }
    GenericAllocator2& alloc = CJsonObject::AllocatorOf(*storage);

    CNodeIdIndex nodesById;
    nodesById.Reserve(nodes->Size());
    // The nodes look at each picture file once, not once per node.
    const CImageCache::Batch pictures;
    auto loadNode = [&](GenericValue2& record) {
        auto node = std::make_unique<CDrawWorkNode>(JsonTake{storage, record});
        node->CreateFromObject();
        node->SetBelongedProcess(m_pProcess);
        node->LoadCustomImage();
        nodesById.Add(node.get());
        m_pProcess->AppendNewElement(node.release());
    };
    std::vector<GenericValue2*> steps;
    for (GenericValue2& record : nodes->GetArray()) {
        // One level of "Next" is read; elements that are not objects yield no
        // node. The steps are copied before the operation takes its record.
        steps.clear();
        if (const auto next = record.FindMember("Next"); next != record.MemberEnd() && next->value.IsArray()) {
            for (const GenericValue2& step : next->value.GetArray()) {
                if (!step.IsObject()) continue;
                GenericValue2& copy = CJsonObject::NewValue(*storage);
                copy = wfjson::DeepCopy(step, alloc);
                steps.push_back(&copy);
            }
        }
        loadNode(record);
        for (GenericValue2* step : steps) loadNode(*step);
    }
    for (GenericValue2& record : lines->GetArray()) {
        auto line = std::make_unique<CDrawLine>(JsonTake{storage, record});
        line->CreateFromObject();
        // A line that names no end is dropped, even when some node lacks an
        // "id" too: an absent identifier matches nothing.
        if (line->GetStoredStartID().empty() || line->GetStoredEndID().empty()) continue;
        if (line->ParseWorkNodeFromID(nodesById)) m_pProcess->AppendNewElement(line.release());
    }
    m_pProcess->InitSerialNo();
}

LONG C3DWfDataAdapter::SaveWF(CJsonObject& result) {
    m_listWorkNodes.clear();
    m_listWorkLines.clear();
    const LONG code = wf::CodeOf([&] { return ValidateWF(result); });
    return code < 0 ? code : wf::kOk;
}

void C3DWfDataAdapter::GetStartNodes(CDrawObject* node, CNodeList& out) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes).StartNodes(node, out);
}

void C3DWfDataAdapter::GetSiblingNodes(CDrawObject* node, CNodeList& out, const CNodeList& placed) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes)
        .SiblingNodes(node, out, CNodeMarks(placed.begin(), placed.end()));
}

void C3DWfDataAdapter::GetSerialNodes(CNodeList& starts, const CNodeList&, CNodeList& out) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes).SerialNodes(starts, out);
}

void C3DWfDataAdapter::GetStepNodes(CDrawObject* node, CNodeList& out, const CNodeRelationMap& prevNodes) const {
    CSerialOrderWalk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes).StepNodes(node, out, prevNodes);
}
