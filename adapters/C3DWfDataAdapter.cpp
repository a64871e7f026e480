#include "adapters/C3DWfDataAdapter.h"

#include <functional>
#include <memory>
#include <new>
#include <unordered_map>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonMemberAccess.h"
#include "model/CDrawProcess.h"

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

// Runs an exported operation: coded exceptions become their code, and no
// other exception leaves the library through an operation returning a code.
template <class F>
LONG Guarded(F&& body) {
    try {
        return body();
    } catch (const CVantorException& e) {
        return e.GetCode();
    } catch (const std::exception&) {
        return wf::kGenericFailure;
    }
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
    return Guarded([&] {
        m_pProcess->RemoveAllElement();
        CJsonObject document;
        parse(document);
        LoadWFFromObject(document);
        return wf::kOk;
    });
}

// The records are copied straight from the document's values, without views
// of them: a view would write the record defaults into the caller's document.
// A loaded record therefore holds exactly the members it was stored with.
void C3DWfDataAdapter::LoadWFFromObject(const CJsonObject& document) {
    if (!m_pProcess) return;
    m_pProcess->RemoveAllElement();
    const GenericValue2& nodes = RequireObjectArray(document, u"WorkNodes");
    const GenericValue2& lines = RequireObjectArray(document, u"WorkLines");

    // id -> the last loaded node with that id: a line resolves its ends to
    // the last match, as a walk over all loaded nodes would.
    std::unordered_map<std::u16string, CDrawWorkNode*> lastById;
    lastById.reserve(nodes.Size() * 2);
    m_pProcess->Reserve(nodes.Size() * 2 + lines.Size());
    auto loadNode = [&](const GenericValue2& record) {
        auto node = std::make_unique<CDrawWorkNode>(JsonCopy{record});
        node->CreateFromObject();
        node->SetBelongedProcess(m_pProcess);
        node->LoadCustomImage();
        CDrawWorkNode* raw = node.get();
        if (m_pProcess->AddElement(raw)) node.release();
        lastById[raw->GetID()] = raw;
    };
    for (const auto& record : nodes.GetArray()) {
        loadNode(record);
        // One level of "Next" is read; elements that are not objects yield no node.
        auto it = record.FindMember("Next");
        if (it == record.MemberEnd() || !it->value.IsArray()) continue;
        for (const auto& step : it->value.GetArray()) {
            if (step.IsObject()) loadNode(step);
        }
    }
    for (const auto& record : lines.GetArray()) {
        auto line = std::make_unique<CDrawLine>(JsonCopy{record});
        line->CreateFromObject();
        // A line that names no end is dropped, even when some node lacks an
        // "id" too: an absent identifier matches nothing.
        if (line->GetStoredStartID().empty() || line->GetStoredEndID().empty()) continue;
        if (line->ParseWorkNodeFromID(lastById) && m_pProcess->AddElement(line.get())) line.release();
    }
    m_pProcess->InitSerialNo();
}

LONG C3DWfDataAdapter::SaveWF(CJsonObject& result) {
    m_listWorkNodes.clear();
    m_listWorkLines.clear();
    const LONG code = Guarded([&] { return ValidateWF(result); });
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
