/*
 * Plays scripted events on a designer view in two passes over the same verb handlers: a dry pass
 * that only checks arguments, then, once the windows exist, a pass that runs them, pumping the
 * window system after each event. Routes are loaded separately into the view's process. The canvas
 * is measured when the windows are first made, so a route should be loaded before the first script
 * plays. m_created records that step and decides who frees the view and whether there is a surface
 * to show.
 */
#include "replay/CDesignerScriptPlayer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "adapters/C3DWfDataAdapter.h"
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
#include "replay/CDesignerScriptPlayerParts.h"

using namespace wfreplay;

BEGIN_MESSAGE_MAP(CDesignerScriptPlayer::CScriptDesignerView, CWfDesignerView)
ON_MESSAGE(WM_WF_NAME_EDITED, OnNameEdited)
END_MESSAGE_MAP()

CDesignerScriptPlayer::CDesignerScriptPlayer(CHeadlessWindowSystem& system)
    : m_system(system),
      m_services(std::make_unique<Services>()),
      m_owner(std::make_unique<COwnerWnd>()) {
    // Made in the body because m_view is declared before m_owner: in the initialiser list m_owner
    // would not be constructed yet when its notifications are passed on.
    m_view = new CScriptDesignerView(m_owner->notifications);
    RegisterVerbs();
}

CDesignerScriptPlayer::~CDesignerScriptPlayer() {
    // Before its window exists the view is a plain object to delete here; afterwards it deletes
    // itself with the window, and a delete would free it twice. The owner goes last because the
    // view holds its handle as message target.
    if (m_created) {
        if (CWnd::IsWindow(m_view->GetSafeHwnd())) m_view->DestroyWindow();
    } else {
        delete m_view;
    }
    if (CWnd::IsWindow(m_owner->GetSafeHwnd())) m_owner->DestroyWindow();
}

LONG CDesignerScriptPlayer::LoadRouteFile(const std::u16string& path) {
    return LoadRoute([&path](C3DWfDataAdapter& adapter, CJsonObject& unused) {
        return adapter.LoadWFFromFile(path, unused);
    });
}

LONG CDesignerScriptPlayer::LoadRouteText(const std::u16string& text) {
    return LoadRoute([&text](C3DWfDataAdapter& adapter, CJsonObject& unused) {
        return adapter.LoadWFFromString(text, unused);
    });
}

// Every load starts from an empty canvas.
LONG CDesignerScriptPlayer::LoadRoute(
    const std::function<LONG(C3DWfDataAdapter&, CJsonObject&)>& load) {
    // The old route is gone before the load is tried, so a failed load does not bring it back.
    // AfterLoad runs whatever code the load returned.
    m_view->ReplaceRoute({});
    CJsonObject unused;
    C3DWfDataAdapter adapter(m_view->GetProcess());
    const LONG code = load(adapter, unused);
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
    for (const CDrawObject* element : m_view->GetProcess()->GetAllElements()) {
        const std::string id = Utf8(element->GetID());
        // strtoll takes the leading digits and yields 0 when there are none: "12_3" counts as 12,
        // "abc" as 0. With a next serial of 5, top starts at 4, "12_3" raises it to 12 and the
        // next element gets 13. Starting from the current serial keeps the counter from moving
        // back.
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

void CDesignerScriptPlayer::AddVerb(const std::string& name, Verb verb) {
    // A handler added under an existing name replaces the earlier one.
    m_verbs[name] = std::move(verb);
}

void CDesignerScriptPlayer::AddAnswerKind(const std::string& kind, Verb verb) {
    m_answerKinds[kind] = std::move(verb);
}

bool CDesignerScriptPlayer::EnsureWindows(CSize client, std::string* error) {
    // Later scripts reuse the windows, so the "size" of a script counts only the first time.
    if (m_created) return true;
    if (!m_owner->Create(nullptr, u"owner", 0, CRect(0, 0, 16, 16), nullptr, 0) ||
        !m_view->Create(nullptr, u"designer", WS_VISIBLE, CRect(CPoint(0, 0), client), nullptr,
                        0)) {
        *error = "the designer window could not be created";
        return false;
    }
    m_created = true;
    m_view->SetMessageOwnerWnd(m_owner->GetSafeHwnd());
    m_view->SetMessageParentWnd(m_owner->GetSafeHwnd());
    // The canvas holds the drawing from the start (its extent as painting
    // measures it, and at least the window), so the scroll bars are those
    // of the whole route before the first event.
    CSize canvas = client;
    // Measuring needs a surface to measure on; without one the canvas stays at the window's size.
    if (const CDC* surface = m_view->GetBackingSurface())
        canvas = CWfCanvasPainter::MeasureExtent(*surface, *m_view->GetProcess(), client);
    m_view->SetZoomSizes(canvas);
    m_view->SetClientSize(client);
    m_view->SetFocus();
    m_view->Invalidate(true);
    // Works off what the set-up queued, so that it does not mix with the first event.
    m_system.Pump();
    return true;
}

// Finds the one member that names a verb; the others must be modifiers, in any order. The result
// points at the key inside m_verbs, not at the event, so it stays valid after the event is gone,
// as map nodes do not move.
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
            // Also refuses the same verb given twice in one event.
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

// Sets code only for too many events; the other refusals leave the value the caller put there, so
// it must be set to S_OK beforehand.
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
        // The order matters: the handler is looked up only once VerbOf has found the name in
        // m_verbs, so at() cannot throw. Passing false makes the handler check its arguments
        // without acting.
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

bool CDesignerScriptPlayer::Play(const std::string& script, std::string* error, HRESULT* code) {
    HRESULT unused = S_OK;
    // Points code at a local so that the steps below can write it unconditionally. error has no
    // such stand-by and must not be null.
    if (!code) code = &unused;
    *code = S_OK;
    // Tested before parsing, so an oversized text is never parsed. The limit itself, 16777216
    // bytes, still passes.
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
    // When the size cannot be read, file_size returns the largest possible value, which would pass
    // for too large; testing ec after the call rules that out and leaves the failure to the reader
    // below.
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
    if (!Check(root, &client, error, code) || !EnsureWindows(client, error)) return false;
    const Value& events = root["events"];
    for (rapidjson::SizeType i = 0; i < events.Size(); ++i) {
        std::string unused;
        // Check has accepted this event through the same lookup, so the pointer is not null.
        const std::string& verb = *VerbOf(events[i], &unused);
        // A coded failure of the library inside an event ends the script
        // there: the events after it would play on a state nobody scripted.
        try {
            // Events played before a failure keep their effect; nothing is rolled back. Exceptions
            // of other types pass through to the caller.
            RunEvent(i, events[i], verb);
        } catch (const CVantorException& e) {
            *code = e.GetCode();
            *error = "event " + std::to_string(i) + " (" + verb + "): " + Utf8(e.GetMessage());
            return false;
        }
    }
    return true;
}

void CDesignerScriptPlayer::RunEvent(std::size_t index, const Value& event,
                                     const std::string& verb) {
    // Logged before the handler runs, so an event that throws is still in the log.
    m_log.push_back(std::to_string(index) + " " + verb);
    // Menus asked for from this index on belong to this event: with 2 before and 3 after, entry 2
    // is the new one.
    const std::size_t menusBefore = m_services->headless.menu.GetAsked().size();
    std::string unused;
    m_verbs.at(verb)(event, true, &unused);
    m_system.Pump();
    // A right press shows one menu at most; its command has run in the pump.
    for (std::size_t i = menusBefore; i < m_services->headless.menu.GetAsked().size(); ++i) {
        // The view remembers only its latest menu and command, so they are copied before the next
        // event can overwrite them. A menu closed without a choice keeps the defaults, result 1
        // and an empty answer, instead of showing an earlier command's outcome.
        ShownMenu shown;
        shown.kind = m_view->GetLastMenuKind();
        if (m_services->headless.menu.GetAsked()[i].chosen) {
            shown.result = m_view->GetLastCommandResult();
            shown.answer = m_view->GetLastCommandAnswer().ToJsonUtf8();
        }
        m_menus.push_back(std::move(shown));
    }
}
