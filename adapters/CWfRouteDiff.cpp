#include "adapters/CWfRouteDiff.h"

#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CJsonObject.h"
#include "foundation/FailureCode.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "foundation/ErrorCodes.h"
#include "foundation/JsonPassedValue.h"
#include "foundation/RaiseException.h"
#include "model/CDrawProcess.h"
#include "model/CNodeIdIndex.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace {

using Difference = CWfRouteDiff::Difference;
using Kind = CWfRouteDiff::Kind;

// Members a save writes from the fields (compared through the fields), or
// drawing keeps up to date (not compared).
constexpr std::array<std::string_view, 4> kNodeFieldMembers = {"Location", "RectShape", "Size",
                                                               "Next"};
constexpr std::array<std::string_view, 7> kLineFieldMembers = {
    "StartID", "EndID", "StartPoint", "EndPoint", "ListPoint", "Size", "HeldRoute"};

bool ComparedByField(std::string_view name, bool line) {
    if (line) {
        for (std::string_view m : kLineFieldMembers)
            if (m == name) return true;
    } else {
        for (std::string_view m : kNodeFieldMembers)
            if (m == name) return true;
    }
    return false;
}

std::string_view NameOf(const GenericValue2& name) {
    return std::string_view(name.GetString(), name.GetStringLength());
}

std::string Text(const GenericValue2& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    value.Accept(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The record's "id" text; "" when it has none (or one that is not text),
// as GetID reads it.
std::string_view IdOf(const CDrawObject& element) {
    const GenericValue2* id = element.FindMemberValue("id");
    return id && id->IsString() ? NameOf(*id) : std::string_view();
}

std::string NameText(const CDrawObject& element) {
    const GenericValue2* name = element.FindMemberValue("name");
    return name && name->IsString() ? std::string(NameOf(*name)) : std::string();
}

// A value as the record's readers see it: a member passed through as text
// is read back first.
const GenericValue2& Readable(const CDrawObject& record, const GenericValue2& name,
                              const GenericValue2& value) {
    if (!wfjson::IsPassedValue(value)) return value;
    const GenericValue2* read = record.FindMemberValue(NameOf(name));
    return read ? *read : value;
}

// The members of the two records that differ, in the new record's order and
// then those only the old one has. The records are usually written with
// their members in the same order, so each member is first looked for at
// its own place in the other record.
void CompareMembers(const CDrawObject& oldRecord, const CDrawObject& newRecord, bool line,
                    std::vector<CWfRouteDiff::Member>& out) {
    const GenericValue2& a = *oldRecord.GetValue();
    const GenericValue2& b = *newRecord.GetValue();
    const rapidjson::SizeType oldCount = a.MemberCount();
    rapidjson::SizeType matched = 0, compared = 0;
    rapidjson::SizeType i = 0;
    for (auto m = b.MemberBegin(); m != b.MemberEnd(); ++m, ++i) {
        if (ComparedByField(NameOf(m->name), line)) continue;
        const GenericValue2* other = nullptr;
        if (i < oldCount && a.MemberBegin()[i].name == m->name) {
            other = &a.MemberBegin()[i].value;
        } else {
            const auto found = a.FindMember(m->name);
            if (found != a.MemberEnd()) other = &found->value;
        }
        if (!other) {
            out.push_back(
                {std::string(NameOf(m->name)), {}, Text(Readable(newRecord, m->name, m->value))});
            continue;
        }
        ++matched;
        // Values passed through as text are the same when their texts are
        // (one writer made both); otherwise they are read back to be compared.
        if (wfjson::IsPassedValue(*other) && wfjson::IsPassedValue(m->value) &&
            wfjson::PassedText(*other) == wfjson::PassedText(m->value))
            continue;
        const GenericValue2& before = Readable(oldRecord, m->name, *other);
        const GenericValue2& now = Readable(newRecord, m->name, m->value);
        if (!(before == now)) out.push_back({std::string(NameOf(m->name)), Text(before), Text(now)});
    }
    for (auto m = a.MemberBegin(); m != a.MemberEnd(); ++m)
        if (!ComparedByField(NameOf(m->name), line)) ++compared;
    if (compared == matched) return;
    for (auto m = a.MemberBegin(); m != a.MemberEnd(); ++m) {
        if (ComparedByField(NameOf(m->name), line) || b.FindMember(m->name) != b.MemberEnd())
            continue;
        out.push_back(
            {std::string(NameOf(m->name)), Text(Readable(oldRecord, m->name, m->value)), {}});
    }
}

std::string PointText(CPoint p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]"; }

std::string RectText(const CRect& r) {
    // As a save stores it: left, top, bottom, right.
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.bottom) + "," + std::to_string(r.right) + "]";
}

std::string EndText(const CDrawWorkNode* node) {
    return node ? std::string(IdOf(*node)) : std::string();
}

std::vector<CPoint> RouteOf(const CDrawObject& element) {
    const CDrawLine* line = AsLine(&element);
    return line ? line->GetRoutePoints() : std::vector<CPoint>();
}

Difference Describe(Kind kind, const CDrawObject& element, bool old) {
    Difference d;
    d.kind = kind;
    d.id = std::string(IdOf(element));
    d.name = NameText(element);
    if (const CDrawLine* line = AsLine(&element)) {
        d.line = true;
        (old ? d.oldStart : d.newStart) = EndText(line->GetStartObj());
        (old ? d.oldEnd : d.newEnd) = EndText(line->GetEndObj());
        if (old) d.oldRoute = RouteOf(element);
    } else {
        (old ? d.oldRect : d.newRect) = element.GetRect();
    }
    return d;
}

// The elements of a route by identifier. Identifiers are mostly the plain
// decimal numbers the designer hands out, which are filed in a table by
// number (as the load's node index files them); other texts are hashed.
class Index {
public:
    explicit Index(std::size_t elements) : m_limit(4 * elements + 1024) {
        m_byNumber.reserve(elements + 1);
    }
    // False when an element has the identifier already.
    bool Add(std::string_view id, const CDrawObject* element) {
        const std::uint32_t n = CNodeIdIndex::NumberOf(id);
        if (n == CNodeIdIndex::kNotNumbered || n >= m_limit)
            return m_others.emplace(id, element).second;
        if (n >= m_byNumber.size()) m_byNumber.resize(n + 1);
        if (m_byNumber[n]) return false;
        m_byNumber[n] = element;
        return true;
    }
    const CDrawObject* Find(std::string_view id) const {
        const std::uint32_t n = CNodeIdIndex::NumberOf(id);
        if (n == CNodeIdIndex::kNotNumbered || n >= m_limit) {
            const auto found = m_others.find(id);
            return found == m_others.end() ? nullptr : found->second;
        }
        return n < m_byNumber.size() ? m_byNumber[n] : nullptr;
    }

private:
    std::size_t m_limit;
    std::vector<const CDrawObject*> m_byNumber;
    std::unordered_map<std::string_view, const CDrawObject*> m_others;
};

// The route's elements by identifier; two with one identifier cannot be
// paired with the other route's.
Index IndexOf(const CDrawProcess& route, std::size_t& nodes, std::size_t& lines) {
    Index index(route.GetAllElements().size());
    for (const CDrawObject* e : route.GetAllElements()) {
        if (AsLine(e)) ++lines;
        else if (AsWorkNode(e)) ++nodes;
        else continue;
        const std::string_view id = IdOf(*e);
        if (!index.Add(id, e))
            RaiseVantorException(wf::kWfElementAmbiguous,
                                 u"more than one element of a route has the id \"" +
                                     platform::FromUtf8(std::string(id)) + u"\"");
    }
    return index;
}

}  // namespace

void CWfRouteDiff::CompareNodes(const CDrawObject& oldNode, const CDrawObject& newNode) {
    Difference d = Describe(Kind::kChanged, newNode, false);
    d.oldRect = oldNode.GetRect();
    CompareMembers(oldNode, newNode, false, d.members);
    const CPoint oldAt = static_cast<const CDrawWorkNode&>(oldNode).GetLocation();
    const CPoint newAt = static_cast<const CDrawWorkNode&>(newNode).GetLocation();
    const bool sameSize =
        d.oldRect.Width() == d.newRect.Width() && d.oldRect.Height() == d.newRect.Height();
    if (!sameSize) {
        d.members.push_back({"RectShape", RectText(d.oldRect), RectText(d.newRect)});
    } else if (d.oldRect != d.newRect || oldAt != newAt) {
        d.moved = true;
        d.members.push_back({"Location", PointText(oldAt), PointText(newAt)});
        if (d.members.size() == 1) d.kind = Kind::kMoved;
    }
    if (!d.members.empty()) m_differences.push_back(std::move(d));
}

void CWfRouteDiff::CompareLines(const CDrawObject& oldLine, const CDrawObject& newLine) {
    Difference d = Describe(Kind::kChanged, newLine, false);
    const auto& old = static_cast<const CDrawLine&>(oldLine);
    const auto& now = static_cast<const CDrawLine&>(newLine);
    d.oldStart = EndText(old.GetStartObj());
    d.oldEnd = EndText(old.GetEndObj());
    d.oldRoute = RouteOf(oldLine);
    CompareMembers(oldLine, newLine, true, d.members);
    if (old.IsRouteHeld() != now.IsRouteHeld())
        d.members.push_back({"HeldRoute", old.IsRouteHeld() ? "true" : "", now.IsRouteHeld() ? "true" : ""});
    auto quoted = [](const std::string& id) { return "\"" + id + "\""; };
    if (d.oldStart != d.newStart) {
        d.kind = Kind::kReconnected;
        d.members.push_back({"StartID", quoted(d.oldStart), quoted(d.newStart)});
    }
    if (d.oldEnd != d.newEnd) {
        d.kind = Kind::kReconnected;
        d.members.push_back({"EndID", quoted(d.oldEnd), quoted(d.newEnd)});
    }
    if (!d.members.empty()) m_differences.push_back(std::move(d));
}

long CWfRouteDiff::LoadRoute(const std::u16string& path, CDrawProcess& into) {
    CJsonObject document;
    const HRESULT read = wf::CodeOf([&]() -> HRESULT {
        // The members the load does not read (the caption font, a host's own
        // objects) stay text until a compare finds their texts differ.
        JsonRouteReading reading;
        reading.readMembers = &C3DWfDataAdapter::SavedMembers();
        document.CreateFromFile(path, reading);
        return 0;
    });
    if (read != 0) return read;
    C3DWfDataAdapter adapter(&into);
    return adapter.LoadWFTakingFrom(document);
}

CWfRouteDiff CWfRouteDiff::Compare(const CDrawProcess& oldRoute, const CDrawProcess& newRoute) {
    CWfRouteDiff diff;
    const Index oldIndex = IndexOf(oldRoute, diff.m_oldNodes, diff.m_oldLines);
    const Index newIndex = IndexOf(newRoute, diff.m_newNodes, diff.m_newLines);
    for (const CDrawObject* e : newRoute.GetAllElements()) {
        const bool line = AsLine(e) != nullptr;
        if (!line && !AsWorkNode(e)) continue;
        const CDrawObject* found = oldIndex.Find(IdOf(*e));
        // A node and a line that share an identifier are two elements.
        if (!found || (AsLine(found) != nullptr) != line) {
            diff.m_differences.push_back(Describe(Kind::kAdded, *e, false));
            continue;
        }
        if (line) diff.CompareLines(*found, *e);
        else diff.CompareNodes(*found, *e);
    }
    for (const CDrawObject* e : oldRoute.GetAllElements()) {
        const bool line = AsLine(e) != nullptr;
        if (!line && !AsWorkNode(e)) continue;
        const CDrawObject* found = newIndex.Find(IdOf(*e));
        if (!found || (AsLine(found) != nullptr) != line)
            diff.m_differences.push_back(Describe(Kind::kRemoved, *e, true));
    }
    return diff;
}

CWfRouteDiff::Counts CWfRouteDiff::CountsOf(bool lines) const {
    Counts c;
    for (const Difference& d : m_differences) {
        if (d.line != lines) continue;
        switch (d.kind) {
            case Kind::kAdded: ++c.added; break;
            case Kind::kRemoved: ++c.removed; break;
            case Kind::kChanged: ++c.changed; break;
            case Kind::kMoved: ++c.moved; break;
            case Kind::kReconnected: ++c.reconnected; break;
        }
    }
    return c;
}

CWfRouteDiff::Counts CWfRouteDiff::NodeCounts() const { return CountsOf(false); }
CWfRouteDiff::Counts CWfRouteDiff::LineCounts() const { return CountsOf(true); }

const char* CWfRouteDiff::KindName(Kind kind) {
    switch (kind) {
        case Kind::kAdded: return "added";
        case Kind::kRemoved: return "removed";
        case Kind::kChanged: return "changed";
        case Kind::kMoved: return "moved";
        case Kind::kReconnected: return "reconnected";
    }
    return "changed";
}
