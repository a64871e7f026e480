// The report of a played script: one function per member of the report.
#include <cstdint>

#include "designer/CWfDesignerView.h"
#include "foundation/JsonTextReader.h"
#include "foundation/JsonTextWriter.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CMenu.h"
#include "replay/CDesignerScriptPlayerParts.h"

using namespace wfreplay;

namespace {

// Every allocation of the report is checked: when memory runs out the
// report throws std::bad_alloc rather than writing through null.
Value Text(const std::string& s, GenericAllocator2& alloc) {
    // Passing the allocator makes the value copy the characters, which matters because callers
    // hand in temporaries such as the result of Utf8. The explicit size keeps a string with a zero
    // character inside it whole.
    return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), alloc);
}

// Puts two integers into one array in the order given, so a point reads [x, y] and a size [width,
// height]. A size of 800 by 600 becomes [800, 600].
Value Pair(std::int64_t a, std::int64_t b, GenericAllocator2& alloc) {
    Value v(rapidjson::kArrayType);
    v.PushBack(a, alloc).PushBack(b, alloc);
    return v;
}

}  // namespace

// Builds one document from the helpers below and turns it into text at the end. Each helper takes
// this document's allocator, because the values it returns are moved into the document and must
// live in the same memory. Members appear in the order they are added here.
std::string CDesignerScriptPlayer::Report(bool pretty) const {
    GenericDocument2 report;
    report.SetObject();
    auto& alloc = report.GetAllocator();
    report.AddMember("elements", ReportElements(alloc), alloc);
    report.AddMember("selection", ReportSelection(alloc), alloc);
    report.AddMember("zoom", ReportZoom(alloc), alloc);
    report.AddMember("gesture", ReportGesture(alloc), alloc);
    report.AddMember("view_mode", ReportViewMode(alloc), alloc);
    report.AddMember("next_serial", m_view->GetNextSerial(), alloc);
    report.AddMember("notifications", ReportNotifications(alloc), alloc);
    report.AddMember("message_boxes", ReportMessageBoxes(alloc), alloc);
    report.AddMember("menus", ReportMenus(alloc), alloc);
    report.AddMember("prints", ReportPrints(alloc), alloc);
    report.AddMember("log", ReportLog(alloc), alloc);
    return wfjson::WriteText(report, pretty);
}

// Each element's record as saving writes it, with its kind.
GenericValue2 CDesignerScriptPlayer::ReportElements(GenericAllocator2& alloc) const {
    // Although the method is const, it calls PrevSave on the elements themselves. That call comes
    // before GetValue, so whatever it changes in the record is in the copy.
    Value elements(rapidjson::kArrayType);
    for (CDrawObject* element : m_view->GetProcess()->GetAllElements()) {
        element->PrevSave();
        const Value* record = element->GetValue();
        // The record is deep-copied into the report's allocator, so the change to "kind" below
        // leaves the element's own record alone. An element without an object record is reported
        // with "kind" as its only member.
        Value copy(rapidjson::kObjectType);
        if (record && record->IsObject()) copy.CopyFrom(*record, alloc);
        // AddMember doesn't look for an existing name, so a record that already had a "kind" would
        // end up with two. Removing a name that is absent does nothing.
        copy.RemoveMember("kind");
        copy.AddMember("kind", Text(AsLine(element) ? "line" : "node", alloc), alloc);
        elements.PushBack(copy, alloc);
    }
    return elements;
}

GenericValue2 CDesignerScriptPlayer::ReportSelection(GenericAllocator2& alloc) const {
    // Identifiers come in the order of the view's selection list. With nothing selected the member
    // is an empty array, not null or absent.
    Value selection(rapidjson::kArrayType);
    for (const CDrawObject* element : m_view->GetSelection())
        selection.PushBack(Text(Utf8(element->GetID()), alloc), alloc);
    return selection;
}

GenericValue2 CDesignerScriptPlayer::ReportZoom(GenericAllocator2& alloc) const {
    Value zoom(rapidjson::kObjectType);
    zoom.AddMember("scale", static_cast<double>(m_view->GetZoomScale()), alloc);
    const CSize logical = m_view->GetTotalLogicalSize();
    const CSize device = m_view->GetTotalDeviceSize();
    const CPoint scroll = m_view->GetRecordedScrollPos();
    zoom.AddMember("total_logical", Pair(logical.cx, logical.cy, alloc), alloc);
    zoom.AddMember("total_device", Pair(device.cx, device.cy, alloc), alloc);
    zoom.AddMember("scroll", Pair(scroll.x, scroll.y, alloc), alloc);
    zoom.AddMember("mode", static_cast<int>(m_view->GetZoomMode()), alloc);
    return zoom;
}

// The gesture state, for scripts that stop in the middle of one.
GenericValue2 CDesignerScriptPlayer::ReportGesture(GenericAllocator2& alloc) const {
    // The table is indexed by the number of the gesture, so 0 gives "idle" and 4 gives
    // "node_move". A gesture added to the enumeration needs its name at the same position here.
    static const char* const kGestures[] = {"idle",      "line_rubber", "line_drag", "line_point",
                                            "node_move", "band",        "group_move"};
    Value gesture(rapidjson::kObjectType);
    gesture.AddMember("state", Text(kGestures[static_cast<int>(m_view->CurrentGesture())], alloc),
                      alloc);
    gesture.AddMember("button_down", m_view->IsLButtonDown(), alloc);
    // The three points are written whatever the gesture is, so "rubber" has the same shape in each
    // report. Read them together with "state".
    CPoint rubber[3];
    m_view->GetRubberPoints(&rubber[0], &rubber[1], &rubber[2]);
    Value points(rapidjson::kArrayType);
    for (const CPoint& p : rubber) points.PushBack(Pair(p.x, p.y, alloc), alloc);
    gesture.AddMember("rubber", points, alloc);
    gesture.AddMember("line_mode", m_view->IsDrawLineMode(), alloc);
    gesture.AddMember("sticky_line", m_view->IsStickyLine(), alloc);
    // JSON has no pointer type, so the cursor handle goes through uintptr_t to a 64-bit unsigned
    // number. It serves for comparing against a known cursor's handle.
    gesture.AddMember(
        "cursor", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(CWnd::GetCursor())),
        alloc);
    return gesture;
}

GenericValue2 CDesignerScriptPlayer::ReportViewMode(GenericAllocator2& alloc) const {
    static const char* const kModes[] = {"edit", "locked", "browse"};
    // The number is checked against the table before use. A mode of 3, for example, gives
    // "unknown" instead of a read past the last name.
    const int mode = static_cast<int>(m_view->GetMode());
    return Text(mode >= 0 && mode < 3 ? kModes[mode] : "unknown", alloc);
}

GenericValue2 CDesignerScriptPlayer::ReportNotifications(GenericAllocator2& alloc) const {
    // Entries keep their order of arrival. "message" is the numeric window message, and "ids" is
    // an empty array when the message carried no list, document or element.
    Value notifications(rapidjson::kArrayType);
    for (const auto& n : m_owner->notifications) {
        Value one(rapidjson::kObjectType), ids(rapidjson::kArrayType);
        for (const std::string& id : n.ids) ids.PushBack(Text(id, alloc), alloc);
        one.AddMember("message", n.message, alloc);
        one.AddMember("ids", ids, alloc);
        notifications.PushBack(one, alloc);
    }
    return notifications;
}

GenericValue2 CDesignerScriptPlayer::ReportMessageBoxes(GenericAllocator2& alloc) const {
    // Holds the text of each box that was shown, in order. The caption and the button returned are
    // not recorded by the script's message box, so they can't appear here.
    Value boxes(rapidjson::kArrayType);
    for (const std::u16string& text : m_services->box.shown)
        boxes.PushBack(Text(Utf8(text), alloc), alloc);
    return boxes;
}

// Each context menu shown: its items, where, whether one was chosen and, for
// a chosen command, its result code and the arguments its procedure answered.
GenericValue2 CDesignerScriptPlayer::ReportMenus(GenericAllocator2& alloc) const {
    // Joins two lists by position: what the headless menu service was asked to show, and what the
    // player noted in m_menus. The two must therefore be filled in the same order, one entry per
    // menu.
    Value menus(rapidjson::kArrayType);
    const auto& asked = m_services->headless.menu.GetAsked();
    for (std::size_t i = 0; i < asked.size(); ++i) {
        Value items(rapidjson::kArrayType);
        for (const MenuItem& item : asked[i].items) items.PushBack(ReportMenuItem(item, alloc), alloc);
        Value one(rapidjson::kObjectType);
        // A menu without a matching note still gets its items and position, but its "kind" is -1
        // and it has no "result" or "answer".
        const ShownMenu* shown = i < m_menus.size() ? &m_menus[i] : nullptr;
        one.AddMember("kind", shown ? shown->kind : -1, alloc);
        one.AddMember("at", Pair(asked[i].screen.x, asked[i].screen.y, alloc), alloc);
        one.AddMember("items", items, alloc);
        one.AddMember("chosen", asked[i].chosen, alloc);
        if (shown && asked[i].chosen) {
            one.AddMember("result", static_cast<std::int64_t>(shown->result), alloc);
            GenericDocument2 answer;
            // The answer is JSON text, so it is parsed and nested as a value instead of being
            // quoted as a string. Text that doesn't parse leaves "answer" out. The parsed document
            // ends with this block, which is why its content is copied into the report's
            // allocator.
            if (wfjson::ReadText(shown->answer, answer, wf::kMaxJsonDepth).ok)
                one.AddMember("answer", Value(answer, alloc), alloc);
        }
        menus.PushBack(one, alloc);
    }
    return menus;
}

GenericValue2 CDesignerScriptPlayer::ReportMenuItem(const MenuItem& item,
                                                    GenericAllocator2& alloc) {
    Value one(rapidjson::kObjectType);
    // A separator carries only its own mark, so a reader must test for "separator" before looking
    // for "id" or "text".
    if (item.flags & MF_SEPARATOR) {
        one.AddMember("separator", true, alloc);
    } else {
        one.AddMember("id", item.id, alloc);
        one.AddMember("text", Text(Utf8(item.text), alloc), alloc);
        // Either bit is enough to disable the item. With MF_GRAYED as 1 and MF_DISABLED as 2,
        // flags of 0 give true, and flags of 1, 2 or 3 give false.
        one.AddMember("enabled", !(item.flags & (MF_GRAYED | MF_DISABLED)), alloc);
    }
    return one;
}

// Each print job: its command, the file its page went to, and how it ended.
GenericValue2 CDesignerScriptPlayer::ReportPrints(GenericAllocator2& alloc) const {
    // Both tables are indexed by the enumeration's number, so their order must follow the job's
    // mode and outcome values.
    static const char* const kModes[] = {"dialog", "direct", "preview"};
    static const char* const kOutcomes[] = {"printed", "cancelled", "failed"};
    Value prints(rapidjson::kArrayType);
    for (const CHeadlessPrintService::Asked& job : m_services->print.GetAsked()) {
        Value one(rapidjson::kObjectType);
        one.AddMember("mode", Text(kModes[static_cast<int>(job.job.mode)], alloc), alloc);
        // A job with no path has null here, so "file" is present for each job, while "error" is
        // added only when there is a message.
        one.AddMember("file", job.path.empty() ? Value() : Text(job.path, alloc), alloc);
        one.AddMember("outcome", Text(kOutcomes[static_cast<int>(job.outcome)], alloc), alloc);
        if (!job.error.empty()) one.AddMember("error", Text(job.error, alloc), alloc);
        prints.PushBack(one, alloc);
    }
    return prints;
}

GenericValue2 CDesignerScriptPlayer::ReportLog(GenericAllocator2& alloc) const {
    // The player's own log lines, in order and unchanged.
    Value log(rapidjson::kArrayType);
    for (const std::string& line : m_log) log.PushBack(Text(line, alloc), alloc);
    return log;
}
