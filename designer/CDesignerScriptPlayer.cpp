#include "designer/CDesignerScriptPlayer.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "items/CWFItemObject.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CDC.h"
#include "platform/IMessageBox.h"
#include "platform/WindowMessages.h"
#include "platform/headless/CHeadlessServices.h"
#include "platform/headless/CHeadlessWindowSystem.h"

namespace {

using rapidjson::Value;

// The modifiers an event may carry beside its verb.
const char* const kModifiers[] = {"ctrl", "shift", "at", "factor", "rect", "down"};

bool IsModifier(const std::string& name) {
    for (const char* m : kModifiers)
        if (name == m) return true;
    return false;
}

bool IntArray(const Value& v, std::size_t n, int* out) {
    if (!v.IsArray() || v.Size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[static_cast<rapidjson::SizeType>(i)].IsInt()) return false;
        out[i] = v[static_cast<rapidjson::SizeType>(i)].GetInt();
    }
    return true;
}

bool PointOf(const Value& v, CPoint* p, std::string* error) {
    int xy[2];
    if (!IntArray(v, 2, xy)) {
        *error = "a point is two integers [x, y]";
        return false;
    }
    *p = CPoint(xy[0], xy[1]);
    return true;
}

bool SizeOf(const Value& v, CSize* size, std::string* error) {
    int wh[2];
    if (!IntArray(v, 2, wh) || wh[0] < 1 || wh[1] < 1 || wh[0] > CDC::kMaxSurfaceSide || wh[1] > CDC::kMaxSurfaceSide) {
        *error = "a size is two integers [w, h], each 1 to " + std::to_string(CDC::kMaxSurfaceSide);
        return false;
    }
    *size = CSize(wh[0], wh[1]);
    return true;
}

bool Flag(const Value& event, const char* name) {
    const auto it = event.FindMember(name);
    return it != event.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

bool CheckFlags(const Value& event, std::string* error) {
    for (const char* name : {"ctrl", "shift", "down"}) {
        const auto it = event.FindMember(name);
        if (it != event.MemberEnd() && !it->value.IsBool()) {
            *error = std::string("\"") + name + "\" is true or false";
            return false;
        }
    }
    return true;
}

UINT MouseFlags(const Value& event) {
    return (Flag(event, "ctrl") ? MK_CONTROL : 0u) | (Flag(event, "shift") ? MK_SHIFT : 0u);
}

// Key names of the script: a letter or digit stands for itself.
bool KeyOf(const std::string& name, UINT* vk) {
    static const std::map<std::string, UINT> named = {
        {"Delete", VK_DELETE}, {"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"Ctrl", VK_CONTROL},
        {"Control", VK_CONTROL}, {"Shift", VK_SHIFT}, {"Tab", VK_TAB}, {"Space", VK_SPACE},
        {"Backspace", VK_BACK}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP},
        {"Down", VK_DOWN}, {"Home", VK_HOME}, {"End", VK_END}, {"Insert", VK_INSERT}};
    if (const auto it = named.find(name); it != named.end()) {
        *vk = it->second;
        return true;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    return false;
}

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

}  // namespace

// The owner window: it keeps every selection-changed notification with
// the identifiers of the list, which lives only for the call.
class CDesignerScriptPlayer::COwnerWnd : public CWnd {
public:
    struct Notification {
        UINT message;
        std::vector<std::string> ids;
    };
    std::vector<Notification> notifications;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WF_SELECTION_CHANGED) {
            Notification n{message, {}};
            if (const auto* list = reinterpret_cast<const std::list<CDrawObject*>*>(lParam))
                for (const CDrawObject* element : *list) n.ids.push_back(Utf8(element->GetID()));
            notifications.push_back(std::move(n));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Message boxes answered from the script, the first button when nothing is
// queued; every text is kept.
class CDesignerScriptPlayer::CScriptMessageBox : public IMessageBox {
public:
    std::deque<int> answers;
    std::vector<std::u16string> shown;

    int ShowMessage(const std::u16string& text, const std::u16string&, UINT type) override {
        shown.push_back(text);
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
};

struct CDesignerScriptPlayer::Services {
    CScopedHeadlessServices headless;
    CScriptMessageBox box;
    IMessageBox* boxBefore = nullptr;
    Services() : boxBefore(IMessageBox::Install(&box)) {}
    ~Services() { IMessageBox::Install(boxBefore); }
};

CDesignerScriptPlayer::CDesignerScriptPlayer(CHeadlessWindowSystem& system)
    : m_system(system), m_services(std::make_unique<Services>()), m_view(new CWfDesignerView),
      m_owner(std::make_unique<COwnerWnd>()) {
    RegisterVerbs();
}

CDesignerScriptPlayer::~CDesignerScriptPlayer() {
    if (m_created) {
        if (CWnd::IsWindow(m_view->GetSafeHwnd())) m_view->DestroyWindow();
    } else {
        delete m_view;
    }
    if (CWnd::IsWindow(m_owner->GetSafeHwnd())) m_owner->DestroyWindow();
}

LONG CDesignerScriptPlayer::LoadRouteFile(const std::u16string& path) {
    m_view->ForgetAllElements();
    CJsonObject unused;
    const LONG code = C3DWfDataAdapter(m_view->GetProcess()).LoadWFFromFile(path, unused);
    AfterLoad();
    return code;
}

LONG CDesignerScriptPlayer::LoadRouteText(const std::u16string& text) {
    m_view->ForgetAllElements();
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
    for (const CDrawObject* element : m_view->GetProcess()->GetAllElements()) {
        const std::string id = Utf8(element->GetID());
        const long long n = std::strtoll(id.c_str(), nullptr, 10);
        if (n > top) top = n;
    }
    m_view->SetNextSerial(static_cast<int>(std::min<long long>(top + 1, std::numeric_limits<int>::max())));
}

const CDC* CDesignerScriptPlayer::Surface() const { return m_created ? m_view->GetBackingSurface() : nullptr; }

void CDesignerScriptPlayer::AddVerb(const std::string& name, Verb verb) { m_verbs[name] = std::move(verb); }

void CDesignerScriptPlayer::AddAnswerKind(const std::string& kind, Verb verb) {
    m_answerKinds[kind] = std::move(verb);
}

bool CDesignerScriptPlayer::EnsureWindows(CSize client, std::string* error) {
    if (m_created) return true;
    if (!m_owner->Create(nullptr, u"owner", 0, CRect(0, 0, 16, 16), nullptr, 0) ||
        !m_view->Create(nullptr, u"designer", WS_VISIBLE, CRect(CPoint(0, 0), client), nullptr, 0)) {
        *error = "the designer window could not be created";
        return false;
    }
    m_created = true;
    m_view->SetMessageOwnerWnd(m_owner->GetSafeHwnd());
    // The canvas holds the drawing from the start (its extent as painting
    // measures it, and at least the window), so the scroll bars are those
    // of the whole route before the first event.
    CSize canvas = client;
    if (const CDC* surface = m_view->GetBackingSurface())
        canvas = CWfCanvasPainter::MeasureExtent(*surface, *m_view->GetProcess(), client);
    m_view->SetZoomSizes(canvas);
    m_view->SetClientSize(client);
    m_view->SetFocus();
    m_view->Invalidate(true);
    m_system.Pump();
    return true;
}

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

bool CDesignerScriptPlayer::Check(const Value& script, CSize* client, std::string* error) {
    if (!script.IsObject()) {
        *error = "a script is an object {\"size\": [w, h], \"events\": [...]}";
        return false;
    }
    *client = CSize(kDefaultWidth, kDefaultHeight);
    if (const auto it = script.FindMember("size"); it != script.MemberEnd() && !SizeOf(it->value, client, error)) {
        *error = "size: " + *error;
        return false;
    }
    const auto events = script.FindMember("events");
    if (events == script.MemberEnd() || !events->value.IsArray()) {
        *error = "a script needs \"events\", an array";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < events->value.Size(); ++i) {
        const Value& event = events->value[i];
        std::string why;
        const std::string* verb = VerbOf(event, &why);
        if (!verb || !CheckFlags(event, &why) || !m_verbs.at(*verb)(event, false, &why)) {
            *error = "event " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

bool CDesignerScriptPlayer::Play(const std::string& script, std::string* error) {
    rapidjson::Document document;
    document.Parse(script.c_str(), script.size());
    if (document.HasParseError()) {
        *error = "the script is not JSON (at offset " + std::to_string(document.GetErrorOffset()) + ")";
        return false;
    }
    CSize client;
    if (!Check(document, &client, error) || !EnsureWindows(client, error)) return false;
    const Value& events = document["events"];
    for (rapidjson::SizeType i = 0; i < events.Size(); ++i) {
        std::string unused;
        RunEvent(i, events[i], *VerbOf(events[i], &unused));
    }
    return true;
}

void CDesignerScriptPlayer::RunEvent(std::size_t index, const Value& event, const std::string& verb) {
    m_log.push_back(std::to_string(index) + " " + verb);
    const std::size_t menusBefore = m_services->headless.menu.GetAsked().size();
    std::string unused;
    m_verbs.at(verb)(event, true, &unused);
    m_system.Pump();
    // A right press shows one menu at most; its command has run in the pump.
    for (std::size_t i = menusBefore; i < m_services->headless.menu.GetAsked().size(); ++i) {
        ShownMenu shown;
        shown.kind = m_view->GetLastMenuKind();
        if (m_services->headless.menu.GetAsked()[i].chosen) {
            shown.result = m_view->GetLastCommandResult();
            shown.answer = m_view->GetLastCommandAnswer().ToJsonUtf8();
        }
        m_menus.push_back(std::move(shown));
    }
}

void CDesignerScriptPlayer::RegisterVerbs() {
    // The mouse: every verb takes a client point; presses outside the
    // client area are delivered as they come, as a captured mouse would.
    using Button = void (CHeadlessWindowSystem::*)(CWnd&, CPoint, UINT);
    const std::pair<const char*, Button> buttons[] = {
        {"press", &CHeadlessWindowSystem::LButtonDown},   {"move", &CHeadlessWindowSystem::MouseMove},
        {"release", &CHeadlessWindowSystem::LButtonUp},   {"dblclick", &CHeadlessWindowSystem::LButtonDblClk},
        {"rpress", &CHeadlessWindowSystem::RButtonDown}, {"rrelease", &CHeadlessWindowSystem::RButtonUp}};
    for (const auto& [name, action] : buttons) {
        const std::string verb = name;
        const Button act = action;
        AddVerb(verb, [this, verb, act](const Value& e, bool run, std::string* error) {
            CPoint p;
            if (!PointOf(e[verb.c_str()], &p, error)) return false;
            if (run && CWnd::IsWindow(m_view->GetSafeHwnd())) (m_system.*act)(*m_view, p, MouseFlags(e));
            return true;
        });
    }
    AddVerb("wheel", [this](const Value& e, bool run, std::string* error) {
        int v[3];
        if (!IntArray(e["wheel"], 3, v) || v[2] < std::numeric_limits<short>::min() ||
            v[2] > std::numeric_limits<short>::max()) {
            *error = "a wheel is [x, y, delta], delta a 16-bit integer";
            return false;
        }
        if (run) m_system.Wheel(*m_view, CPoint(v[0], v[1]), static_cast<short>(v[2]), MouseFlags(e));
        return true;
    });
    AddVerb("key", [this](const Value& e, bool run, std::string* error) {
        UINT vk = 0;
        if (!e["key"].IsString() || !KeyOf(e["key"].GetString(), &vk)) {
            *error = "a key is a name such as \"Delete\", \"Escape\", \"Return\", \"Ctrl\" or a letter";
            return false;
        }
        if (!run) return true;
        const auto down = e.FindMember("down");
        if (down != e.MemberEnd()) {
            // Held or let go on its own, for chords across events.
            down->value.GetBool() ? m_system.KeyDown(vk) : m_system.KeyUp(vk);
            return true;
        }
        const bool ctrl = Flag(e, "ctrl");
        if (ctrl) m_system.KeyDown(VK_CONTROL);
        m_system.KeyPress(vk);
        if (ctrl) m_system.KeyUp(VK_CONTROL);
        return true;
    });
    AddVerb("resize", [this](const Value& e, bool run, std::string* error) {
        CSize size;
        if (!SizeOf(e["resize"], &size, error)) return false;
        if (run) m_view->SetClientSize(size);
        return true;
    });
    AddVerb("zoom", [this](const Value& e, bool run, std::string* error) {
        const Value& how = e["zoom"];
        const std::string kind = how.IsString() ? how.GetString() : "";
        CPoint at;
        const bool hasAt = e.HasMember("at");
        if (hasAt && !PointOf(e["at"], &at, error)) return false;
        float factor = 1.25f;
        if (e.HasMember("factor")) {
            if (!e["factor"].IsNumber() || !(e["factor"].GetDouble() > 0.0) || e["factor"].GetDouble() > 1000.0) {
                *error = "a zoom factor is a number above 0";
                return false;
            }
            factor = static_cast<float>(e["factor"].GetDouble());
        }
        if (kind == "rect") {
            int r[4];
            if (!e.HasMember("rect") || !IntArray(e["rect"], 4, r)) {
                *error = "a zoom to a box needs \"rect\": [l, t, r, b]";
                return false;
            }
            if (run) {
                CRect box(r[0], r[1], r[2], r[3]);
                m_view->DoZoomIn(box);
            }
            return true;
        }
        if (kind != "in" && kind != "out" && kind != "full" && kind != "ori") {
            *error = "zoom is \"in\", \"out\", \"full\", \"ori\" or \"rect\"";
            return false;
        }
        if (!run) return true;
        CPoint* point = hasAt ? &at : nullptr;
        if (kind == "in") m_view->DoZoomIn(point, factor);
        else if (kind == "out") m_view->DoZoomOut(point, factor);
        else if (kind == "full") m_view->DoZoomFull(at);
        else m_view->DoZoomOri(point);
        return true;
    });
    AddVerb("zoommode", [this](const Value& e, bool run, std::string* error) {
        if (!e["zoommode"].IsInt() || e["zoommode"].GetInt() < 0 || e["zoommode"].GetInt() > 3) {
            *error = "zoommode is 0 to 3";
            return false;
        }
        if (run) m_view->SetZoomMode(static_cast<CZoomView::ZoomMode_>(e["zoommode"].GetInt()));
        return true;
    });
    AddVerb("mode", [this](const Value& e, bool run, std::string* error) {
        static const std::map<std::string, CWfDesignerView::WFViewMode> modes = {
            {"edit", CWfDesignerView::WFVM_EDIT},
            {"locked", CWfDesignerView::WFVM_LOCKED},
            {"browse", CWfDesignerView::WFVM_BROWSE}};
        const auto it = e["mode"].IsString() ? modes.find(e["mode"].GetString()) : modes.end();
        if (it == modes.end()) {
            *error = "mode is \"edit\", \"locked\" or \"browse\"";
            return false;
        }
        if (run) m_view->SetMode(it->second);
        return true;
    });
    AddVerb("item", [this](const Value& e, bool run, std::string* error) {
        const Value& v = e["item"];
        std::string json;
        if (v.IsObject()) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            v.Accept(writer);
            json = buffer.GetString();
        } else if (v.IsString() && std::string(v.GetString()) == "node") {
            json = R"({"element_type":0,"__objecttype__":0,"default_text":"工序"})";
        } else if (v.IsString() && std::string(v.GetString()) == "step") {
            json = R"({"element_type":0,"__objecttype__":1,"default_text":"工步"})";
        } else if (v.IsString() && std::string(v.GetString()) == "line") {
            json = R"({"element_type":1,"__objecttype__":0,"DrawLineType":0})";
        } else if (!(v.IsString() && std::string(v.GetString()) == "none")) {
            *error = "item is \"node\", \"step\", \"line\", \"none\" or an item object";
            return false;
        }
        if (!run) return true;
        if (json.empty()) {
            m_view->SetActiveItem(nullptr);
            return true;
        }
        CWFItemObject item;
        item.CreateFromUtf8(json);
        m_view->SetActiveItem(&item);
        return true;
    });
    AddVerb("align", [this](const Value& e, bool run, std::string* error) {
        if (!e["align"].IsInt()) {
            *error = "align is 0 (row) or 1 (column)";
            return false;
        }
        if (run) m_view->Align(e["align"].GetInt());
        return true;
    });
    AddVerb("locate", [this](const Value& e, bool run, std::string* error) {
        if (!e["locate"].IsString()) {
            *error = "locate takes an identifier";
            return false;
        }
        if (run) m_view->LocateNodeByID(platform::FromUtf8(e["locate"].GetString()));
        return true;
    });
    for (const auto& [name, command] : {std::pair<const char*, UINT>{"copy", ID_EDIT_COPY}, {"paste", ID_EDIT_PASTE}}) {
        const std::string verb = name;
        const UINT id = command;
        AddVerb(verb, [this, verb, id](const Value& e, bool run, std::string* error) {
            if (!e[verb.c_str()].IsBool()) {
                *error = verb + " is true";
                return false;
            }
            if (run && e[verb.c_str()].GetBool() && CWnd::IsWindow(m_view->GetSafeHwnd()))
                m_view->SendMessage(WM_COMMAND, id, 0);
            return true;
        });
    }
    AddVerb("destroy", [this](const Value& e, bool run, std::string* error) {
        if (!e["destroy"].IsString() || std::string(e["destroy"].GetString()) != "owner") {
            *error = "destroy takes \"owner\"";
            return false;
        }
        if (run && CWnd::IsWindow(m_owner->GetSafeHwnd())) m_owner->DestroyWindow();
        return true;
    });
    AddVerb("answer", [this](const Value& e, bool run, std::string* error) {
        const Value& a = e["answer"];
        if (!a.IsObject() || a.MemberCount() != 1) {
            *error = "an answer is {\"box\": ...}, {\"file\": ...}, {\"menu\": caption or id} or {\"text\": ...}";
            return false;
        }
        const std::string kind = a.MemberBegin()->name.GetString();
        const Value& value = a.MemberBegin()->value;
        if (kind == "box") {
            static const std::map<std::string, int> buttons = {
                {"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
            const auto it = value.IsString() ? buttons.find(value.GetString()) : buttons.end();
            if (it == buttons.end()) {
                *error = "a box answer is \"ok\", \"cancel\", \"yes\" or \"no\"";
                return false;
            }
            if (run) m_services->box.answers.push_back(it->second);
        } else if (kind == "file") {
            if (!value.IsString() && !value.IsNull()) {
                *error = "a file answer is a path, or null to cancel";
                return false;
            }
            if (run) {
                if (value.IsNull()) m_services->headless.files.QueueCancel();
                else m_services->headless.files.QueuePath(platform::FromUtf8(value.GetString()));
            }
        } else if (kind == "menu") {
            if (!value.IsUint() && !value.IsString()) {
                *error = "a menu answer is an item's caption, or a command identifier (0 to dismiss)";
                return false;
            }
            if (run && value.IsString())
                m_services->headless.menu.QueueCaption(platform::FromUtf8(std::string(value.GetString(), value.GetStringLength())));
            else if (run)
                m_services->headless.menu.QueueChoice(value.GetUint());
        } else if (kind == "text") {
            if (!value.IsString()) {
                *error = "a text answer is a string";
                return false;
            }
            if (run) m_textAnswers.push_back(platform::FromUtf8(value.GetString()));
        } else if (const auto it = m_answerKinds.find(kind); it != m_answerKinds.end()) {
            return it->second(e, run, error);
        } else {
            *error = "unknown answer \"" + kind + "\"";
            return false;
        }
        return true;
    });
}

std::string CDesignerScriptPlayer::Report(bool pretty) const {
    rapidjson::Document report(rapidjson::kObjectType);
    auto& alloc = report.GetAllocator();
    auto str = [&alloc](const std::string& s) { return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), alloc); };
    auto pair = [&alloc](std::int64_t a, std::int64_t b) {
        Value v(rapidjson::kArrayType);
        v.PushBack(a, alloc).PushBack(b, alloc);
        return v;
    };

    Value elements(rapidjson::kArrayType);
    for (CDrawObject* element : m_view->GetProcess()->GetAllElements()) {
        element->PrevSave();
        rapidjson::Document record;
        const std::string text = element->ToJsonUtf8();
        record.Parse(text.c_str(), text.size());
        if (!record.IsObject()) record.SetObject();
        Value copy(record, alloc);
        copy.RemoveMember("kind");
        copy.AddMember("kind", str(AsLine(element) ? "line" : "node"), alloc);
        elements.PushBack(copy, alloc);
    }
    report.AddMember("elements", elements, alloc);

    Value selection(rapidjson::kArrayType);
    for (const CDrawObject* element : m_view->GetSelection()) selection.PushBack(str(Utf8(element->GetID())), alloc);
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
    static const char* const kGestures[] = {"idle", "line_rubber", "line_drag", "line_point",
                                            "node_move", "band", "group_move"};
    Value gesture(rapidjson::kObjectType);
    gesture.AddMember("state", str(kGestures[static_cast<int>(m_view->CurrentGesture())]), alloc);
    gesture.AddMember("button_down", m_view->IsLButtonDown(), alloc);
    CPoint rubber[3];
    m_view->GetRubberPoints(&rubber[0], &rubber[1], &rubber[2]);
    Value points(rapidjson::kArrayType);
    for (const CPoint& p : rubber) points.PushBack(pair(p.x, p.y), alloc);
    gesture.AddMember("rubber", points, alloc);
    gesture.AddMember("line_mode", m_view->IsDrawLineMode(), alloc);
    gesture.AddMember("sticky_line", m_view->IsStickyLine(), alloc);
    gesture.AddMember("cursor", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(CWnd::GetCursor())), alloc);
    report.AddMember("gesture", gesture, alloc);

    static const char* const kModes[] = {"edit", "locked", "browse"};
    const int mode = static_cast<int>(m_view->GetMode());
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
            if (item.flags & MF_SEPARATOR) {
                one.AddMember("separator", true, alloc);
            } else {
                one.AddMember("id", item.id, alloc);
                one.AddMember("text", str(Utf8(item.text)), alloc);
                one.AddMember("enabled", !(item.flags & (MF_GRAYED | MF_DISABLED)), alloc);
            }
            items.PushBack(one, alloc);
        }
        Value one(rapidjson::kObjectType);
        const ShownMenu* shown = i < m_menus.size() ? &m_menus[i] : nullptr;
        one.AddMember("kind", shown ? shown->kind : -1, alloc);
        one.AddMember("at", pair(asked[i].screen.x, asked[i].screen.y), alloc);
        one.AddMember("items", items, alloc);
        one.AddMember("chosen", asked[i].chosen, alloc);
        if (shown && asked[i].chosen) {
            // The command's result code and the arguments its procedure answered.
            one.AddMember("result", static_cast<std::int64_t>(shown->result), alloc);
            rapidjson::Document answer;
            answer.Parse(shown->answer.c_str(), shown->answer.size());
            if (!answer.HasParseError()) one.AddMember("answer", Value(answer, alloc), alloc);
        }
        menus.PushBack(one, alloc);
    }
    report.AddMember("menus", menus, alloc);

    Value log(rapidjson::kArrayType);
    for (const std::string& line : m_log) log.PushBack(str(line), alloc);
    report.AddMember("log", log, alloc);

    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        report.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        report.Accept(writer);
    }
    return buffer.GetString();
}
