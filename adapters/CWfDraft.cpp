/*
 * Turns a process container into draft text in two stages. Capturing walks the elements and keeps
 * each node's and line's record as a compact string; composing then copies those strings,
 * unparsed, between the members of the root document. Both Compose forms share one writer, which
 * passes chunks to a callback and stops at the first false. The strings are the only link between
 * the stages, so composing needs nothing from the container.
 */
#include "adapters/CWfDraft.h"

#include "foundation/CJsonObject.h"
#include "foundation/JsonTextWriter.h"
#include "model/CDrawObject.h"
#include "model/ElementKind.h"

namespace {

// The compact text of a node's record without its top-level "Next": the
// steps it lists are elements of their own in a draft.
std::string WithoutNext(const GenericValue2& record) {
    std::string text = "{";
    for (auto m = record.MemberBegin(); m != record.MemberEnd(); ++m) {
        if (wfjson::NameIs(m->name.GetString(), m->name.GetStringLength(), "Next")) continue;
        // Testing the text rather than the member's position keeps commas right when "Next" comes
        // first: {"Next":[],"id":"5"} becomes {"id":"5"}.
        if (text.size() > 1) text += ',';
        wfjson::AppendScalarText(m->name, text);
        text += ':';
        text += wfjson::WriteText(m->value, false);
    }
    return text + "}";
}

bool WriteArray(const std::vector<std::string>& records,
                const std::function<bool(std::string_view)>& write) {
    // One record a line keeps a draft readable and its diff small.
    if (!write("[")) return false;
    for (size_t i = 0; i < records.size(); ++i)
        if (!write(i ? ",\n" : "\n") || !write(records[i])) return false;
    // Two records a and b come out as "[", "\na", ",\nb", "\n]"; no records give "[]".
    return write(records.empty() ? "]" : "\n]");
}

}  // namespace

std::size_t CWfDraft::Records::Bytes() const {
    std::size_t bytes = 0;
    for (const auto* list : {&nodes, &lines})
        for (const std::string& r : *list) bytes += r.size();
    return bytes;
}

CWfDraft::Records CWfDraft::Capture(CDrawProcess& process) {
    Records out;
    Position at = process.GetAllElements().begin();
    CaptureSome(at, process.GetAllElements().end(), process.GetAllElements().size(), out);
    return out;
}

void CWfDraft::CaptureSome(Position& at, Position end, std::size_t count, Records& into) {
    // Elements that are neither line nor node use up count too, so it bounds the elements visited,
    // not the records added.
    for (; at != end && count > 0; ++at, --count) {
        CDrawObject* e = *at;
        const bool line = AsLine(e) != nullptr;
        if (!line && !AsWorkNode(e)) continue;
        e->PrevSave();
        if (line) into.lines.push_back(e->ToJsonUtf8());
        else if (e->FindMemberValue("Next")) into.nodes.push_back(WithoutNext(*e->GetValue()));
        else into.nodes.push_back(e->ToJsonUtf8());
    }
}

bool CWfDraft::Compose(std::string_view root, const Records& records, bool draft,
                       const std::function<bool(std::string_view)>& write) {
    CJsonObject members;
    members.CreateFromUtf8(root.empty() ? std::string_view("{}") : root);
    if (draft) members.SetBoolValue(kMember, true);
    else members.RemoveMember(kMember);
    const GenericValue2& value = *members.GetValue();
    bool nodesWritten = false, linesWritten = false;
    std::string piece;
    if (!write("{")) return false;
    bool first = true;
    auto name = [&](const GenericValue2& key) {
        piece.assign(first ? "\n" : ",\n");
        first = false;
        wfjson::AppendScalarText(key, piece);
        piece += ':';
        return write(piece);
    };
    for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
        const char* key = m->name.GetString();
        const size_t length = m->name.GetStringLength();
        const bool nodes = wfjson::NameIs(key, length, "WorkNodes");
        const bool lines = !nodes && wfjson::NameIs(key, length, "WorkLines");
        // A root naming "WorkNodes" twice keeps only the first place; filling both would list
        // every node record twice.
        if ((nodes && nodesWritten) || (lines && linesWritten)) continue;
        if (!name(m->name)) return false;
        if (nodes || lines) {
            (nodes ? nodesWritten : linesWritten) = true;
            if (!WriteArray(nodes ? records.nodes : records.lines, write)) return false;
        } else if (!write(wfjson::WriteText(m->value, false))) {
            return false;
        }
    }
    // Arrays the root lacked follow here, nodes before lines; with root "" and draft false, these
    // two are the whole document.
    for (const bool nodes : {true, false}) {
        if (nodes ? nodesWritten : linesWritten) continue;
        const GenericValue2 key(rapidjson::StringRef(nodes ? "WorkNodes" : "WorkLines"));
        if (!name(key) || !WriteArray(nodes ? records.nodes : records.lines, write)) return false;
    }
    return write("\n}\n");
}

std::string CWfDraft::Compose(std::string_view root, const Records& records, bool draft) {
    std::string text;
    // Each record is preceded by at most two bytes, ",\n", hence the factor of 2.
    text.reserve(records.Bytes() + 2 * (records.nodes.size() + records.lines.size()) + root.size() +
                 64);
    Compose(root, records, draft, [&text](std::string_view chunk) {
        text.append(chunk);
        return true;
    });
    return text;
}

bool CWfDraft::IsDraft(const CJsonObject& document) {
    // The type is tested first because GetBool asserts on a value that is not a bool; a
    // "__draft__" holding the text "true" does not count as a mark.
    const GenericValue2* mark = document.FindMemberValue(kMemberUtf8);
    return mark && mark->IsBool() && mark->GetBool();
}
