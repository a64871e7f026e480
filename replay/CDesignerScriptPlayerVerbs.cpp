// The verbs of the event scripts: each checks its arguments, and with run
// set delivers what it stands for to the designer view.
#include <limits>
#include <map>
#include <string>

#include "foundation/JsonTextWriter.h"
#include "items/CWFItemObject.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "replay/CDesignerScriptPlayerParts.h"

using namespace wfreplay;

namespace {

// Both limits are themselves allowed. At a factor of 1 a zoom step leaves the scale as it is.
constexpr double kMinZoomFactor = 1.0;
constexpr double kMaxZoomFactor = 100.0;

// The answer of a file or print dialog: a path, or null for cancel.
bool IsPathOrNull(const Value& value, const char* refusal, std::string* error) {
    // The caller supplies the refusal, so file and print answers share the test but keep their own
    // wording. An empty string counts as a path here; only null means cancel.
    if (value.IsString() || value.IsNull()) return true;
    *error = refusal;
    return false;
}

}  // namespace

// Every verb registered here follows one contract. It returns false and sets the error when its
// arguments are wrong, whether or not run is set, and with run false it touches nothing. A handler
// reads its own member with e[name], so it must only be called for an event that has that member.
// The handlers that capture this must not outlive the player.
void CDesignerScriptPlayer::RegisterVerbs() {
    RegisterInputVerbs();
    RegisterZoomVerbs();
    RegisterEditVerbs();
    RegisterCommandVerbs();
    AddVerb("answer", [this](const Value& e, bool run, std::string* error) {
        return Answer(e, run, error);
    });
}

void CDesignerScriptPlayer::RegisterInputVerbs() {
    // The mouse: every verb takes a client point; presses outside the
    // client area are delivered as they come, as a captured mouse would.
    using Button = void (CHeadlessWindowSystem::*)(CWnd&, CPoint, UINT);
    // The six verbs differ only in the window system method they call, so each row pairs a name
    // with a member pointer and the loop registers one shared handler body.
    const std::pair<const char*, Button> buttons[] = {
        {"press", &CHeadlessWindowSystem::LButtonDown},
        {"move", &CHeadlessWindowSystem::MouseMove},
        {"release", &CHeadlessWindowSystem::LButtonUp},
        {"dblclick", &CHeadlessWindowSystem::LButtonDblClk},
        {"rpress", &CHeadlessWindowSystem::RButtonDown},
        {"rrelease", &CHeadlessWindowSystem::RButtonUp}};
    for (const auto& [name, action] : buttons) {
        // Before C++20 a lambda can't capture a structured binding, so the name and the action are
        // first copied into ordinary variables. Capturing those by value also keeps them after the
        // local table is gone.
        const std::string verb = name;
        const Button act = action;
        AddVerb(verb, [this, verb, act](const Value& e, bool run, std::string* error) {
            CPoint p;
            if (!PointOf(e[verb.c_str()], &p, error)) return false;
            // After "destroy" the canvas may have no window any more. The event then still counts
            // as valid but delivers nothing.
            if (run && CWnd::IsWindow(m_view->GetSafeHwnd()))
                (m_system.*act)(*m_view, p, MouseFlags(e));
            return true;
        });
    }
    AddVerb("wheel", [this](const Value& e, bool run, std::string* error) {
        int v[3];
        // IntArray is tested first, so v is filled before v[2] is read. The range test protects
        // the cast to short below: a delta of 40000 would otherwise arrive as -25536 and turn the
        // wheel the other way.
        if (!IntArray(e["wheel"], 3, v) || v[2] < std::numeric_limits<short>::min() ||
            v[2] > std::numeric_limits<short>::max()) {
            *error = "a wheel is [x, y, delta], delta a 16-bit integer";
            return false;
        }
        if (run)
            m_system.Wheel(*m_view, CPoint(v[0], v[1]), static_cast<short>(v[2]), MouseFlags(e));
        return true;
    });
    AddVerb("key", [this](const Value& e, bool run, std::string* error) {
        UINT vk = 0;
        // The type test must come before GetString. KeyOf turns "a" and "A" into the same virtual
        // key, the code of the capital letter.
        if (!e["key"].IsString() || !KeyOf(e["key"].GetString(), &vk)) {
            *error =
                "a key is a name such as \"Delete\", \"Escape\", \"Return\", \"Ctrl\" or a letter";
            return false;
        }
        if (!run) return true;
        const auto down = e.FindMember("down");
        // An event with "down" sends just half of a key stroke: true presses, false lets go. The
        // "ctrl" modifier isn't used on this path; a chord is written as separate events, with
        // "Ctrl" as a key of its own. GetBool needs a boolean here, which is the condition
        // CheckFlags tests.
        if (down != e.MemberEnd()) {
            // Held or let go on its own, for chords across events.
            down->value.GetBool() ? m_system.KeyDown(vk) : m_system.KeyUp(vk);
            return true;
        }
        // Control must go down before the key and up after it, so that the view sees it held
        // during the press. {"key": "c", "ctrl": true} gives Control down, C pressed, Control up,
        // and leaves no key held for the next event.
        const bool ctrl = Flag(e, "ctrl");
        if (ctrl) m_system.KeyDown(VK_CONTROL);
        m_system.KeyPress(vk);
        if (ctrl) m_system.KeyUp(VK_CONTROL);
        return true;
    });
    AddVerb("resize", [this](const Value& e, bool run, std::string* error) {
        CSize size;
        // Sizes below 1 or above CDC::kMaxSurfaceSide are refused in the check already, before the
        // view is asked to resize.
        if (!SizeOf(e["resize"], &size, error)) return false;
        if (run) m_view->SetClientSize(size);
        return true;
    });
}

void CDesignerScriptPlayer::RegisterZoomVerbs() {
    AddVerb("zoom", [this](const Value& e, bool run, std::string* error) {
        const Value& how = e["zoom"];
        // A value that isn't a string becomes an empty kind, which matches none of the names and
        // so ends in the common refusal below.
        const std::string kind = how.IsString() ? how.GetString() : "";
        CPoint at;
        const bool hasAt = e.HasMember("at");
        // The point is checked before the kind, so a malformed "at" is refused for every kind of
        // zoom, including "rect", which doesn't use it.
        if (hasAt && !PointOf(e["at"], &at, error)) return false;
        // In multiplies the scale by the factor and stops at the largest
        // scale, out divides by it and stops at the smallest; a factor below
        // 1 would turn each into the other without its bound, and the scale
        // would run to zero or past the range of a float.
        float factor = 1.25f;
        if (e.HasMember("factor")) {
            const Value& f = e["factor"];
            // The comparisons are negated so that a NaN, for which every comparison is false, is
            // refused too. The double is narrowed to float only after it is known to lie within 1
            // to 100.
            if (!f.IsNumber() || !(f.GetDouble() >= kMinZoomFactor) ||
                !(f.GetDouble() <= kMaxZoomFactor)) {
                *error = "a zoom factor is a number from 1 to 100";
                return false;
            }
            factor = static_cast<float>(f.GetDouble());
        }
        // The box form is settled first because it needs its own argument, four integers in the
        // order left, top, right, bottom. "factor" has no effect on it, though a bad one has
        // already been refused.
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
        // The name is tested before run is looked at, so a misspelt zoom fails in the check and
        // not halfway through a script.
        if (kind != "in" && kind != "out" && kind != "full" && kind != "ori") {
            *error = "zoom is \"in\", \"out\", \"full\", \"ori\" or \"rect\"";
            return false;
        }
        if (!run) return true;
        // In, out and ori take a pointer, null when the event has no "at", so the view can tell a
        // missing point from [0, 0]. Full is given the point itself.
        CPoint* point = hasAt ? &at : nullptr;
        if (kind == "in") m_view->DoZoomIn(point, factor);
        else if (kind == "out") m_view->DoZoomOut(point, factor);
        else if (kind == "full") m_view->DoZoomFull(at);
        else m_view->DoZoomOri(point);
        return true;
    });
    AddVerb("zoommode", [this](const Value& e, bool run, std::string* error) {
        // The number must be within range before it is cast, since the cast to the enumeration
        // checks nothing itself.
        if (!e["zoommode"].IsInt() || e["zoommode"].GetInt() < 0 || e["zoommode"].GetInt() > 3) {
            *error = "zoommode is 0 to 3";
            return false;
        }
        if (run) m_view->SetZoomMode(static_cast<CZoomView::ZoomMode_>(e["zoommode"].GetInt()));
        return true;
    });
}

// The view mode, the active palette item and the selection operations.
void CDesignerScriptPlayer::RegisterEditVerbs() {
    AddVerb("mode", [this](const Value& e, bool run, std::string* error) {
        static const std::map<std::string, CWfDesignerView::WFViewMode> modes = {
            {"edit", CWfDesignerView::WFVM_EDIT},
            {"locked", CWfDesignerView::WFVM_LOCKED},
            {"browse", CWfDesignerView::WFVM_BROWSE}};
        // A value that isn't a string is mapped to end() as well, so one test below refuses both a
        // wrong type and an unknown name.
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
        // Every accepted form is reduced to JSON text: an object is written back as text and the
        // short names stand for fixed records. Only "none" leaves the text empty, and that is how
        // it is recognised below; even an empty object gives "{}".
        std::string json;
        if (v.IsObject()) {
            json = wfjson::WriteText(v, false);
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
        // Short names and full item objects share this path, so a script's item is read from text
        // the same way in either case.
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
        // The check tests only the type. Whether an element has this identifier isn't looked at
        // here, so an unknown one is not refused by the verb.
        if (run) m_view->LocateNodeByID(platform::FromUtf8(e["locate"].GetString()));
        return true;
    });
}

// The commands the canvas takes from a host's menus, and the owner window's end.
void CDesignerScriptPlayer::RegisterCommandVerbs() {
    for (const auto& [name, command] :
         {std::pair<const char*, UINT>{"copy", ID_EDIT_COPY}, {"paste", ID_EDIT_PASTE}}) {
        // Named copies again, because the lambda needs values it may capture and keep after the
        // loop.
        const std::string verb = name;
        const UINT id = command;
        AddVerb(verb, [this, verb, id](const Value& e, bool run, std::string* error) {
            // Any boolean is accepted, but only true sends the command: {"copy": false} is valid
            // and does nothing.
            if (!e[verb.c_str()].IsBool()) {
                *error = verb + " is true";
                return false;
            }
            if (run && e[verb.c_str()].GetBool() && CWnd::IsWindow(m_view->GetSafeHwnd()))
                m_view->SendMessage(WM_COMMAND, id, 0);
            return true;
        });
    }
    AddVerb("print", [this](const Value& e, bool run, std::string* error) {
        static const std::map<std::string, UINT> commands = {
            {"dialog", ID_FILE_PRINT},
            {"direct", ID_FILE_PRINT_DIRECT},
            {"preview", ID_FILE_PRINT_PREVIEW}};
        const auto it = e["print"].IsString() ? commands.find(e["print"].GetString()) : commands.end();
        if (it == commands.end()) {
            *error = "print is \"dialog\", \"direct\" or \"preview\"";
            return false;
        }
        // SendMessage returns only after the view has handled the command, so an answer for a
        // print job has to be queued by an earlier event.
        if (run && CWnd::IsWindow(m_view->GetSafeHwnd()))
            m_view->SendMessage(WM_COMMAND, it->second, 0);
        return true;
    });
    // Commands go to an edit view; a host that has one replaces this verb.
    AddVerb("command", [](const Value& e, bool, std::string* error) {
        *error = e["command"].IsString() ? "commands need an edit view, and this player has none"
                                         : "a command is its name";
        return false;
    });
    AddVerb("destroy", [this](const Value& e, bool run, std::string* error) {
        if (!e["destroy"].IsString() || std::string(e["destroy"].GetString()) != "owner") {
            *error = "destroy takes \"owner\"";
            return false;
        }
        // Only the window ends; m_owner stays, so the report can still read its notifications. A
        // second "destroy" finds no window and passes without effect.
        if (run && CWnd::IsWindow(m_owner->GetSafeHwnd())) m_owner->DestroyWindow();
        return true;
    });
}

// {"answer": {KIND: VALUE}}, or {"answer": {"text": ..., "end": ...}}: queued
// for the next dialog of that kind. The player's own kinds come first, then
// those a host added.
bool CDesignerScriptPlayer::Answer(const Value& e, bool run, std::string* error) {
    using Kind = bool (CDesignerScriptPlayer::*)(const Value& answer, const Value& value, bool run,
                                                 std::string* error);
    // The table is static and so shared by all players. It therefore holds member pointers, and
    // the call below applies them to this player.
    static const std::map<std::string, Kind> kinds = {
        {"box", &CDesignerScriptPlayer::AnswerBox},
        {"file", &CDesignerScriptPlayer::AnswerFile},
        {"print", &CDesignerScriptPlayer::AnswerPrint},
        {"menu", &CDesignerScriptPlayer::AnswerMenu},
        {"text", &CDesignerScriptPlayer::AnswerText}};
    const Value& a = e["answer"];
    // Two members are allowed for this one pair only. {"text": "A", "end": "Return"} passes, while
    // {"text": "A", "box": "ok"} is refused.
    const bool textWithEnd =
        a.IsObject() && a.MemberCount() == 2 && a.HasMember("text") && a.HasMember("end");
    if (!a.IsObject() || (a.MemberCount() != 1 && !textWithEnd)) {
        *error =
            "an answer is {\"box\": ...}, {\"file\": ...}, {\"menu\": caption or id}, "
            "{\"print\": ...} or {\"text\": ...}";
        return false;
    }
    // With two members the first may be "end", since a script can write them in either order, so
    // the kind is set by name. Otherwise there is exactly one member, which makes MemberBegin
    // valid.
    const std::string kind = textWithEnd ? "text" : a.MemberBegin()->name.GetString();
    const Value& value = textWithEnd ? a["text"] : a.MemberBegin()->value;
    // The player's own kinds are looked up first, so a host's kind named "box" would never be
    // reached. The whole answer object is passed along with the value because AnswerText also
    // needs "end".
    if (const auto it = kinds.find(kind); it != kinds.end())
        return (this->*(it->second))(a, value, run, error);
    // A host's kind receives the whole event, not the value alone, and has to find its value under
    // "answer" itself.
    if (const auto it = m_answerKinds.find(kind); it != m_answerKinds.end())
        return it->second(e, run, error);
    *error = "unknown answer \"" + kind + "\"";
    return false;
}

bool CDesignerScriptPlayer::AnswerBox(const Value&, const Value& value, bool run,
                                      std::string* error) {
    static const std::map<std::string, int> buttons = {
        {"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
    const auto it = value.IsString() ? buttons.find(value.GetString()) : buttons.end();
    if (it == buttons.end()) {
        *error = "a box answer is \"ok\", \"cancel\", \"yes\" or \"no\"";
        return false;
    }
    // Answers are used first in, first out, one for each box. The button isn't matched against the
    // box's type: a queued "yes" is returned even to a box that has only OK.
    if (run) m_services->box.answers.push_back(it->second);
    return true;
}

bool CDesignerScriptPlayer::AnswerFile(const Value&, const Value& value, bool run,
                                       std::string* error) {
    if (!IsPathOrNull(value, "a file answer is a path, or null to cancel", error)) return false;
    // Null queues a cancel and a string queues a path, so cancelling takes a turn in the sequence
    // of dialogs just as a path does.
    if (run && value.IsNull()) m_services->headless.files.QueueCancel();
    else if (run) m_services->headless.files.QueuePath(platform::FromUtf8(value.GetString()));
    return true;
}

bool CDesignerScriptPlayer::AnswerPrint(const Value&, const Value& value, bool run,
                                        std::string* error) {
    if (!IsPathOrNull(value, "a print answer is the PDF file to print to, or null to cancel",
                      error))
        return false;
    // Unlike a file answer, the path stays UTF-8 here. It is built with its length, so it isn't
    // cut at a zero character.
    if (run && value.IsNull()) m_services->print.QueueCancel();
    else if (run) m_services->print.QueuePath(std::string(value.GetString(), value.GetStringLength()));
    return true;
}

bool CDesignerScriptPlayer::AnswerMenu(const Value&, const Value& value, bool run,
                                       std::string* error) {
    // IsUint refuses negative numbers and fractions, so GetUint below is valid for whatever isn't
    // a string.
    if (!value.IsUint() && !value.IsString()) {
        *error = "a menu answer is an item's caption, or a command identifier (0 to dismiss)";
        return false;
    }
    // The JSON type decides the meaning: "5" picks the item with the caption 5, while 5 picks the
    // item with that command identifier.
    if (run && value.IsString())
        m_services->headless.menu.QueueCaption(
            platform::FromUtf8(std::string(value.GetString(), value.GetStringLength())));
    else if (run) m_services->headless.menu.QueueChoice(value.GetUint());
    return true;
}

// {"text": "..."} or {"text": "...", "end": "Return" | "ctrl+Return" | "focusout" |
// "Escape"}: the next in-place box ends with that text, and then with that key or focus
// change (without "end" it stays open for the events that follow).
bool CDesignerScriptPlayer::AnswerText(const Value& a, const Value& value, bool run,
                                       std::string* error) {
    // None is the value for an answer without "end", which leaves the box open.
    CHeadlessInlineEdit::End end = CHeadlessInlineEdit::End::None;
    const auto endMember = a.FindMember("end");
    // The order of the tests matters: "end" is read only if present, and GetString is called only
    // on a string. ParseEnd both judges the name and fills in end.
    if (!value.IsString() ||
        (endMember != a.MemberEnd() &&
         (!endMember->value.IsString() ||
          !CHeadlessInlineEdit::ParseEnd(endMember->value.GetString(), &end)))) {
        *error =
            "a text answer is a string, with \"end\" one of \"Return\", \"ctrl+Return\", "
            "\"focusout\", \"Escape\"";
        return false;
    }
    // The text goes to two places, the player's own list and the queue of the in-place editor,
    // which also gets the end. Both receive it in the same order, so a change to one has to keep
    // the other in step.
    if (run) {
        m_textAnswers.push_back(platform::FromUtf8(value.GetString()));
        m_services->inlineEdit.edits.QueueAnswer({platform::FromUtf8(value.GetString()), end});
    }
    return true;
}
