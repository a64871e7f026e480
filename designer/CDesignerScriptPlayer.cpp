/*
 * Drives a designer view on the headless window system from a JSON script and turns what the view,
 * its owner window and the headless services then hold into a JSON report. Play parses the script,
 * Check calls each event's verb with run false, EnsureWindows makes the windows the first time,
 * and RunEvent then calls the verbs again with run true and pumps the messages they caused. Both
 * passes take their verbs from the m_verbs table. The windows, the log and the menu records stay
 * from one Play to the next, so Report tells of all scripts played so far. A route loaded before
 * the first Play also decides how large the canvas starts.
 */
#include "designer/CDesignerScriptPlayer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CDesignerScriptPlayerParts.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonTextReader.h"
#include "foundation/JsonTextWriter.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CDC.h"
#include "platform/IMessageBox.h"
#include "platform/WindowMessages.h"
#include "platform/headless/CHeadlessServices.h"
#include "platform/headless/CHeadlessWindowSystem.h"

using namespace script_detail;

// Only the name editor's message is caught here; a message without an entry goes on to the map of
// CWfDesignerView, so the view under script otherwise behaves as the plain one.
BEGIN_MESSAGE_MAP(CDesignerScriptPlayer::CScriptDesignerView, CWfDesignerView)
ON_MESSAGE(WM_WF_NAME_EDITED, OnNameEdited)
END_MESSAGE_MAP()

CDesignerScriptPlayer::CDesignerScriptPlayer(CHeadlessWindowSystem& system)
    : m_system(system),
      m_services(std::make_unique<Services>()),
      m_owner(std::make_unique<COwnerWnd>()) {
    // Made in the body rather than in the initializer list: m_view is declared before m_owner, so
    // it would be initialized first, and the view's constructor needs the owner's notifications.
    m_view = new CScriptDesignerView(m_owner->notifications);
    RegisterVerbs();
}

// The view has two ways to go. Once it has a window, DestroyWindow makes it free itself, and a
// delete as well would free it twice; before that only the delete frees it. The view goes before
// the owner window, which it holds as its message target.
CDesignerScriptPlayer::~CDesignerScriptPlayer() {
    if (m_created) {
        if (CWnd::IsWindow(m_view->GetSafeHwnd())) m_view->DestroyWindow();
    } else {
        delete m_view;
    }
    if (CWnd::IsWindow(m_owner->GetSafeHwnd())) m_owner->DestroyWindow();
}

LONG CDesignerScriptPlayer::LoadRouteFile(const std::u16string& path) {
    // The container is emptied first, so the elements of an earlier route do not mix with the
    // loaded ones. AfterLoad then runs whatever the load returned, and the caller has to look at
    // the code to learn whether the route was read.
    m_view->ReplaceRoute({});
    CJsonObject unused;
    const LONG code = C3DWfDataAdapter(m_view->GetProcess()).LoadWFFromFile(path, unused);
    AfterLoad();
    return code;
}

LONG CDesignerScriptPlayer::LoadRouteText(const std::u16string& text) {
    // Same order as in LoadRouteFile: empty, load, settle, and hand back the load's own code.
    m_view->ReplaceRoute({});
    CJsonObject unused;
    const LONG code = C3DWfDataAdapter(m_view->GetProcess()).LoadWFFromString(text, unused);
    AfterLoad();
    return code;
}

void CDesignerScriptPlayer::AfterLoad() {
    // Lines settle their routes over repaints; a script starts from the
    // settled picture, as the render command shows it.
    CWfCanvasPainter::SettleRoutes(*m_view->GetProcess());
    // New elements take serials above every loaded identifier's leading
    // number, so placing a node never repeats an identifier of the route.
    long long top = m_view->GetNextSerial() - 1;
    // Starts from the view's own counter, so the serial never goes back. With a next serial of 5,
    // top is 4; the identifiers "12" and "7-a" read as 12 and 7, top becomes 12 and the next
    // serial 13. An identifier without a leading number reads as 0.
    for (const CDrawObject* element : m_view->GetProcess()->GetAllElements()) {
        const std::string id = Utf8(element->GetID());
        const long long n = std::strtoll(id.c_str(), nullptr, 10);
        if (n > top) top = n;
    }
    m_view->SetNextSerial(
        static_cast<int>(std::min<long long>(top + 1, std::numeric_limits<int>::max())));
}

const CDC* CDesignerScriptPlayer::Surface() const {
    return m_created ? m_view->GetBackingSurface() : nullptr;
}

void CDesignerScriptPlayer::SetPdfWriter(CHeadlessPrintService::PdfWriter writer) {
    m_services->print.SetPdfWriter(std::move(writer));
}

// A name given again replaces the earlier verb. The verb is called twice for each event that
// plays: with run false while the whole script is checked, then with run true. The first call must
// change nothing, since a later event may still refuse the script. VerbOf looks in this table
// before it asks IsModifier, so a verb named like a modifier counts as a verb.
void CDesignerScriptPlayer::AddVerb(const std::string& name, Verb verb) {
    m_verbs[name] = std::move(verb);
}

// As with AddVerb, a kind given again replaces the handler that was there.
void CDesignerScriptPlayer::AddAnswerKind(const std::string& kind, Verb verb) {
    m_answerKinds[kind] = std::move(verb);
}

bool CDesignerScriptPlayer::EnsureWindows(CSize client, std::string* error) {
    // Later scripts play on the same windows. Their "size" is still checked, but it no longer
    // changes anything.
    if (m_created) return true;
    // Both windows are made without a parent, so neither goes with the other and the destructor
    // has to destroy each. The owner is made first; if that fails, the view's creation is not
    // tried.
    if (!m_owner->Create(nullptr, u"owner", 0, CRect(0, 0, 16, 16), nullptr, 0) ||
        !m_view->Create(nullptr, u"designer", WS_VISIBLE, CRect(CPoint(0, 0), client), nullptr,
                        0)) {
        *error = "the designer window could not be created";
        return false;
    }
    m_created = true;
    // One window takes both roles, so what the view sends to its message owner and to its message
    // parent arrives at the same COwnerWnd.
    m_view->SetMessageOwnerWnd(m_owner->GetSafeHwnd());
    m_view->SetMessageParentWnd(m_owner->GetSafeHwnd());
    // The canvas holds the drawing from the start (its extent as painting
    // measures it, and at least the window), so the scroll bars are those
    // of the whole route before the first event.
    CSize canvas = client;
    // Measuring needs a surface to measure on; without one the canvas is just as large as the
    // window.
    if (const CDC* surface = m_view->GetBackingSurface())
        canvas = CWfCanvasPainter::MeasureExtent(*surface, *m_view->GetProcess(), client);
    m_view->SetZoomSizes(canvas);
    m_view->SetClientSize(client);
    m_view->SetFocus();
    m_view->Invalidate(true);
    // Works off the messages caused by creation, focus and repaint, so that the first event does
    // not find them still in the queue.
    m_system.Pump();
    return true;
}

// Finds the one member of the event that names a verb; the other members must be modifiers. The
// result points to the key inside m_verbs, not into the event, so it stays valid when the script
// is gone. On null, error says why; on success it is left alone.
const std::string* CDesignerScriptPlayer::VerbOf(const Value& event, std::string* error) const {
    if (!event.IsObject()) {
        *error = "an event is an object with one verb";
        return nullptr;
    }
    const std::string* verb = nullptr;
    for (const auto& member : event.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        const auto it = m_verbs.find(name);
        if (it != m_verbs.end()) {
            // The same verb written twice is refused too, because the JSON object keeps both
            // members and this loop meets each of them.
            if (verb) {
                *error = "more than one verb (\"" + *verb + "\", \"" + name + "\")";
                return nullptr;
            }
            verb = &it->first;
        } else if (!IsModifier(name)) {
            *error = "unknown event \"" + name + "\"";
            return nullptr;
        }
    }
    if (!verb) *error = "no verb";
    return verb;
}

// The dry run over the whole script, which decides whether anything is played. The code is set
// only for too many events; for any other malformed script it stays S_OK, so the caller must go by
// the returned bool and the error text.
bool CDesignerScriptPlayer::Check(const Value& script, CSize* client, std::string* error,
                                  HRESULT* code) {
    *client = CSize(kDefaultWidth, kDefaultHeight);
    if (const auto it = script.FindMember("size");
        it != script.MemberEnd() && !SizeOf(it->value, client, error)) {
        *error = "size: " + *error;
        return false;
    }
    const auto events = script.FindMember("events");
    if (events == script.MemberEnd() || !events->value.IsArray()) {
        *error = "a script needs \"events\", an array";
        return false;
    }
    // Tested before the loop, so an oversized script is refused without looking at its events.
    // Exactly kMaxScriptEvents still pass.
    if (events->value.Size() > kMaxScriptEvents) {
        *code = wf::kScriptTooManyEvents;
        *error = "the script has " + std::to_string(events->value.Size()) +
                 " events; at most " + std::to_string(kMaxScriptEvents) + " are played";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < events->value.Size(); ++i) {
        const Value& event = events->value[i];
        std::string why;
        const std::string* verb = VerbOf(event, &why);
        // The order matters: the verb is looked up in the table only when VerbOf found one, and
        // the flags are checked before the verb sees the event. The first test that fails fills
        // why, and the later ones do not run.
        if (!verb || !CheckFlags(event, &why) || !m_verbs.at(*verb)(event, false, &why)) {
            *error = "event " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

namespace {

// The refusal of a script that could not be read: its code and the reader's text.
bool Unread(const CVantorException& e, std::string* error, HRESULT* code) {
    *code = e.GetCode();
    *error = "the script cannot be read: " + Utf8(e.GetMessage());
    return false;
}

}  // namespace

// Only code may be null; error must point to a string. The text is measured before it is parsed,
// and the overload for a parsed document does the rest.
bool CDesignerScriptPlayer::Play(const std::string& script, std::string* error, HRESULT* code) {
    HRESULT unused = S_OK;
    if (!code) code = &unused;
    *code = S_OK;
    if (script.size() > kMaxScriptBytes) {
        *code = wf::kJsonFileTooLarge;
        *error = "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    CJsonObject document;
    try {
        document.CreateFromUtf8(script);
    } catch (const CVantorException& e) {
        return Unread(e, error, code);
    }
    return Play(document, error, code);
}

bool CDesignerScriptPlayer::ReadScriptFile(const std::u16string& path, CJsonObject& script,
                                           std::string* error, HRESULT* code) {
    *code = S_OK;
    // The size is looked at before reading; the reader itself refuses what
    // is no regular file before opening it, so a FIFO never blocks.
    std::error_code ec;
    const std::filesystem::path file(Utf8(path));
    // file_size returns the largest possible value when it fails, which would look like a file
    // over the limit. The test of ec comes after it for that reason: a failed size query falls
    // through to the reader, which then reports what is wrong with the file.
    if (std::filesystem::is_regular_file(file, ec) &&
        std::filesystem::file_size(file, ec) > kMaxScriptBytes && !ec) {
        *code = wf::kJsonFileTooLarge;
        *error = "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    try {
        script.CreateFromFile(path);
    } catch (const CVantorException& e) {
        return Unread(e, error, code);
    }
    return true;
}

bool CDesignerScriptPlayer::Play(const CJsonObject& script, std::string* error, HRESULT* code) {
    HRESULT unused = S_OK;
    if (!code) code = &unused;
    *code = S_OK;
    const Value& root = *script.GetValue();
    CSize client;
    // The windows are made only for a script that passed, so a bad first script leaves the player
    // without any.
    if (!Check(root, &client, error, code) || !EnsureWindows(client, error)) return false;
    const Value& events = root["events"];
    for (rapidjson::SizeType i = 0; i < events.Size(); ++i) {
        std::string unused;
        // Cannot be null: Check has found a verb in this same event, and verbs are only added or
        // replaced, never removed.
        const std::string& verb = *VerbOf(events[i], &unused);
        // A coded failure of the library inside an event ends the script
        // there: the events after it would play on a state nobody scripted.
        try {
            RunEvent(i, events[i], verb);
        } catch (const CVantorException& e) {
            *code = e.GetCode();
            *error = "event " + std::to_string(i) + " (" + verb + "): " + Utf8(e.GetMessage());
            return false;
        }
    }
    // Reached only when every event has run. After an exception the events before it keep their
    // effect, and Report can still be asked for the state they left.
    return true;
}

void CDesignerScriptPlayer::RunEvent(std::size_t index, const Value& event,
                                     const std::string& verb) {
    // Logged before the verb runs, so an event that throws still appears, as the last line of the
    // log.
    m_log.push_back(std::to_string(index) + " " + verb);
    const std::size_t menusBefore = m_services->headless.menu.GetAsked().size();
    std::string unused;
    // The result and the error text are dropped, as the arguments have already passed the same
    // verb's check.
    m_verbs.at(verb)(event, true, &unused);
    m_system.Pump();
    // A right press shows one menu at most; its command has run in the pump.
    for (std::size_t i = menusBefore; i < m_services->headless.menu.GetAsked().size(); ++i) {
        ShownMenu shown;
        // The view tells only of its last menu, so this is read right after the event, before
        // another one can replace it. One record per menu shown keeps m_menus in step with the
        // menu service's list, which Report joins by index.
        shown.kind = m_view->GetLastMenuKind();
        if (m_services->headless.menu.GetAsked()[i].chosen) {
            shown.result = m_view->GetLastCommandResult();
            shown.answer = m_view->GetLastCommandAnswer().ToJsonUtf8();
        }
        m_menus.push_back(std::move(shown));
    }
}

std::string CDesignerScriptPlayer::Report(bool pretty) const {
    // Every allocation of the report is checked: when memory runs out the
    // report throws std::bad_alloc rather than writing through null.
    GenericDocument2 report;
    report.SetObject();
    auto& alloc = report.GetAllocator();
    // Copies the text into the report's allocator, so temporaries such as the result of Utf8 may
    // go at once. The length is passed along, so a zero character inside does not cut the text
    // short.
    auto str = [&alloc](const std::string& s) {
        return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), alloc);
    };
    // Points and sizes become arrays of two numbers: a scroll position of x 0 and y 120 is written
    // as [0, 120].
    auto pair = [&alloc](std::int64_t a, std::int64_t b) {
        Value v(rapidjson::kArrayType);
        v.PushBack(a, alloc).PushBack(b, alloc);
        return v;
    };

    // AddMember and PushBack move the value they are given and leave it null. Each array or object
    // is therefore filled completely before it is added to the report.
    Value elements(rapidjson::kArrayType);
    for (CDrawObject* element : m_view->GetProcess()->GetAllElements()) {
        element->PrevSave();
        const Value* record = element->GetValue();
        Value copy(rapidjson::kObjectType);
        // A deep copy, so replacing "kind" below changes the report and not the element's own
        // record. An element without a record object is still listed, with "kind" alone.
        if (record && record->IsObject()) copy.CopyFrom(*record, alloc);
        copy.RemoveMember("kind");
        copy.AddMember("kind", str(AsLine(element) ? "line" : "node"), alloc);
        elements.PushBack(copy, alloc);
    }
    report.AddMember("elements", elements, alloc);

    Value selection(rapidjson::kArrayType);
    for (const CDrawObject* element : m_view->GetSelection())
        selection.PushBack(str(Utf8(element->GetID())), alloc);
    report.AddMember("selection", selection, alloc);

    Value zoom(rapidjson::kObjectType);
    zoom.AddMember("scale", static_cast<double>(m_view->GetZoomScale()), alloc);
    const CSize logical = m_view->GetTotalLogicalSize();
    const CSize device = m_view->GetTotalDeviceSize();
    const CPoint scroll = m_view->GetRecordedScrollPos();
    zoom.AddMember("total_logical", pair(logical.cx, logical.cy), alloc);
    zoom.AddMember("total_device", pair(device.cx, device.cy), alloc);
    zoom.AddMember("scroll", pair(scroll.x, scroll.y), alloc);
    zoom.AddMember("mode", static_cast<int>(m_view->GetZoomMode()), alloc);
    report.AddMember("zoom", zoom, alloc);

    // The gesture state, for scripts that stop in the middle of one.
    static const char* const kGestures[] = {"idle",      "line_rubber", "line_drag", "line_point",
                                            "node_move", "band",        "group_move"};
    Value gesture(rapidjson::kObjectType);
    // The gesture's number is used directly as an index, so the names must keep the order of the
    // view's gestures, and a new gesture needs its name at the same position.
    gesture.AddMember("state", str(kGestures[static_cast<int>(m_view->CurrentGesture())]), alloc);
    gesture.AddMember("button_down", m_view->IsLButtonDown(), alloc);
    CPoint rubber[3];
    m_view->GetRubberPoints(&rubber[0], &rubber[1], &rubber[2]);
    Value points(rapidjson::kArrayType);
    for (const CPoint& p : rubber) points.PushBack(pair(p.x, p.y), alloc);
    gesture.AddMember("rubber", points, alloc);
    gesture.AddMember("line_mode", m_view->IsDrawLineMode(), alloc);
    gesture.AddMember("sticky_line", m_view->IsStickyLine(), alloc);
    gesture.AddMember(
        "cursor", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(CWnd::GetCursor())),
        alloc);
    report.AddMember("gesture", gesture, alloc);

    static const char* const kModes[] = {"edit", "locked", "browse"};
    const int mode = static_cast<int>(m_view->GetMode());
    // A mode outside 0 to 2 is reported as "unknown" instead of being looked up in the table.
    report.AddMember("view_mode", str(mode >= 0 && mode < 3 ? kModes[mode] : "unknown"), alloc);
    report.AddMember("next_serial", m_view->GetNextSerial(), alloc);

    Value notifications(rapidjson::kArrayType);
    for (const auto& n : m_owner->notifications) {
        Value one(rapidjson::kObjectType), ids(rapidjson::kArrayType);
        for (const std::string& id : n.ids) ids.PushBack(str(id), alloc);
        one.AddMember("message", n.message, alloc);
        one.AddMember("ids", ids, alloc);
        notifications.PushBack(one, alloc);
    }
    report.AddMember("notifications", notifications, alloc);

    Value boxes(rapidjson::kArrayType);
    for (const std::u16string& text : m_services->box.shown) boxes.PushBack(str(Utf8(text)), alloc);
    report.AddMember("message_boxes", boxes, alloc);

    Value menus(rapidjson::kArrayType);
    const auto& asked = m_services->headless.menu.GetAsked();
    for (std::size_t i = 0; i < asked.size(); ++i) {
        Value items(rapidjson::kArrayType);
        for (const MenuItem& item : asked[i].items) {
            Value one(rapidjson::kObjectType);
            // A separator carries this one member only; readers must not expect an id or text on
            // it.
            if (item.flags & MF_SEPARATOR) {
                one.AddMember("separator", true, alloc);
            } else {
                one.AddMember("id", item.id, alloc);
                one.AddMember("text", str(Utf8(item.text)), alloc);
                // Either flag alone makes the item count as disabled.
                one.AddMember("enabled", !(item.flags & (MF_GRAYED | MF_DISABLED)), alloc);
            }
            items.PushBack(one, alloc);
        }
        Value one(rapidjson::kObjectType);
        // A menu of the service may have no record of the view's, as when its event threw before
        // RunEvent got to add one. Its kind is then -1, and it gets no result or answer.
        const ShownMenu* shown = i < m_menus.size() ? &m_menus[i] : nullptr;
        one.AddMember("kind", shown ? shown->kind : -1, alloc);
        one.AddMember("at", pair(asked[i].screen.x, asked[i].screen.y), alloc);
        one.AddMember("items", items, alloc);
        one.AddMember("chosen", asked[i].chosen, alloc);
        if (shown && asked[i].chosen) {
            // The command's result code and the arguments its procedure answered.
            one.AddMember("result", static_cast<std::int64_t>(shown->result), alloc);
            // The answer is parsed into a document of its own and then copied with the report's
            // allocator, because this document's memory ends with the block. Text that does not
            // parse leaves "answer" out.
            GenericDocument2 answer;
            if (wfjson::ReadText(shown->answer, answer, wf::kMaxJsonDepth).ok)
                one.AddMember("answer", Value(answer, alloc), alloc);
        }
        menus.PushBack(one, alloc);
    }
    report.AddMember("menus", menus, alloc);

    // Each print job: its command, the file its page went to, and how it ended.
    Value prints(rapidjson::kArrayType);
    for (const CHeadlessPrintService::Asked& job : m_services->print.GetAsked()) {
        static const char* const kModes[] = {"dialog", "direct", "preview"};
        static const char* const kOutcomes[] = {"printed", "cancelled", "failed"};
        Value one(rapidjson::kObjectType);
        // This kModes hides the table of view modes above. Both tables here are indexed by the
        // job's enum values and must keep their order.
        one.AddMember("mode", str(kModes[static_cast<int>(job.job.mode)]), alloc);
        // A job without a file gets null, so the member is present either way; "error" below
        // appears only when there is one.
        one.AddMember("file", job.path.empty() ? Value() : str(job.path), alloc);
        one.AddMember("outcome", str(kOutcomes[static_cast<int>(job.outcome)]), alloc);
        if (!job.error.empty()) one.AddMember("error", str(job.error), alloc);
        prints.PushBack(one, alloc);
    }
    report.AddMember("prints", prints, alloc);

    Value log(rapidjson::kArrayType);
    for (const std::string& line : m_log) log.PushBack(str(line), alloc);
    report.AddMember("log", log, alloc);

    return wfjson::WriteText(report, pretty);
}
