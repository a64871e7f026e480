/*
 * Turns the route's nodes and lines into JSON records and puts changed records back into the same
 * elements. Capture and Apply walk the container with the same filter, so the index of a record in
 * one is the place the other counts to.
 */
#include "CRouteRecords.h"

#include "foundation/CJsonObject.h"
#include "model/CDrawObject.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

CRouteRecords CRouteRecords::Capture(CDrawProcess& process) {
    CRouteRecords out;
    const auto& elements = process.GetAllElements();
    out.ids.reserve(elements.size());
    out.records.reserve(elements.size());
    out.lines.reserve(elements.size());
    for (CDrawObject* e : elements) {
        const bool line = AsLine(e) != nullptr;
        if (!line && !AsWorkNode(e)) continue;
        e->PrevSave();
        if (!line && e->IsExist(u"Next")) {
            // The member is taken out of a parsed copy, so the element itself keeps its "Next".
            CJsonObject copy;
            copy.CreateFromUtf8(e->ToJsonUtf8());
            copy.RemoveMember(u"Next");
            out.records.push_back(copy.ToJsonUtf8());
        } else {
            out.records.push_back(e->ToJsonUtf8());
        }
        out.ids.push_back(e->GetID());
        out.lines.push_back(line ? 1 : 0);
    }
    return out;
}

std::string CRouteRecords::Document() const {
    std::string nodes, lines;
    for (size_t i = 0; i < records.size(); ++i) {
        std::string& into = this->lines[i] ? lines : nodes;
        if (!into.empty()) into += ',';
        into += records[i];
    }
    return "{\"WorkNodes\":[" + nodes + "],\"WorkLines\":[" + lines + "]}";
}

std::size_t CRouteRecords::Bytes() const {
    std::size_t bytes = 0;
    for (size_t i = 0; i < records.size(); ++i)
        bytes += records[i].size() + ids[i].size() * sizeof(char16_t) + 1;
    return bytes;
}

std::vector<CDrawObject*> CRouteRecords::Apply(CDrawProcess& process, const Changes& changes) {
    std::vector<CDrawObject*> found;
    found.reserve(changes.size());
    std::size_t place = 0;
    auto next = changes.begin();
    for (CDrawObject* e : process.GetAllElements()) {
        if (next == changes.end()) break;
        if (!AsLine(e) && !AsWorkNode(e)) continue;
        // Elements that are neither node nor line take no place. With changes at 1 and 3, places 0
        // and 2 are passed over and the walk ends after 3.
        if (place++ != next->at) continue;
        if (e->GetID() != next->id) return {};
        found.push_back(e);
        ++next;
    }
    // Too few elements also ends here. Nothing is written until every change has found its
    // element, so a refusal leaves the route untouched.
    if (found.size() != changes.size()) return {};
    for (size_t i = 0; i < found.size(); ++i) {
        found[i]->CreateFromUtf8(changes[i].record);
        found[i]->CreateFromObject();
    }
    return found;
}
