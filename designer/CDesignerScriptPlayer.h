#pragma once
// Plays an event script on a designer view of the headless window system
// and reports what the designer holds afterwards. Tests, benchmarks and
// `wfdesigner replay` drive the designer through it, with the same
// messages a toolkit binding would deliver.
//
// Script: {"size": [w, h], "events": [ ... ]}, one verb per event, points in
// client device units. The whole script is checked before the first event
// plays, so a bad script changes nothing. Report: see Report().
//
// Verbs a later layer handles (commands of an edit view, answers for its
// dialogs) are added with AddVerb; answers of kinds the player does not know
// with AddAnswerKind.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

class CHeadlessWindowSystem;
class CWfDesignerView;
class CWnd;
class CDC;

class CDesignerScriptPlayer {
public:
    // run false: only check the event's arguments. An error text names what
    // is wrong; the player prefixes the event's index.
    using Verb = std::function<bool(const rapidjson::Value& event, bool run, std::string* error)>;

    // A message the designer sent or received: 1951 to the owner, 1952 to
    // the parent, 1225 from the name editor, with the element identifiers.
    struct Notice {
        UINT message;
        std::vector<std::string> ids;
    };

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 800;

    // The player's windows live in system, which must be installed.
    explicit CDesignerScriptPlayer(CHeadlessWindowSystem& system);
    ~CDesignerScriptPlayer();
    CDesignerScriptPlayer(const CDesignerScriptPlayer&) = delete;
    CDesignerScriptPlayer& operator=(const CDesignerScriptPlayer&) = delete;

    // Loads a route into the view's container; the code of the load.
    LONG LoadRouteFile(const std::u16string& path);
    LONG LoadRouteText(const std::u16string& text);

    // Checks the script, then creates the windows (once) and plays it.
    // False with an error ("event 3: ...") when the script is malformed;
    // nothing has been played then.
    bool Play(const std::string& script, std::string* error);

    // {"elements", "selection", "zoom", "view_mode", "next_serial",
    //  "notifications", "message_boxes", "menus", "log"} as JSON text.
    std::string Report(bool pretty = true) const;

    void AddVerb(const std::string& name, Verb verb);
    void AddAnswerKind(const std::string& kind, Verb verb);

    CWfDesignerView* View() const { return m_view; }
    // The surface the view painted last, null before the windows exist.
    const CDC* Surface() const;
    // The texts queued by {"answer": {"text": ...}} for a text box, oldest first.
    std::deque<CString>& TextAnswers() { return m_textAnswers; }

private:
    class COwnerWnd;
    class CScriptDesignerView;
    class CScriptMessageBox;
    struct Services;

    void RegisterVerbs();
    bool EnsureWindows(CSize client, std::string* error);
    bool Check(const rapidjson::Value& script, CSize* client, std::string* error);
    void RunEvent(std::size_t index, const rapidjson::Value& event, const std::string& verb);
    const std::string* VerbOf(const rapidjson::Value& event, std::string* error) const;
    void AfterLoad();

    CHeadlessWindowSystem& m_system;
    std::unique_ptr<Services> m_services;
    CWfDesignerView* m_view = nullptr;  // deletes itself with its window
    std::unique_ptr<COwnerWnd> m_owner;
    bool m_created = false;
    std::map<std::string, Verb> m_verbs;
    std::map<std::string, Verb> m_answerKinds;
    std::deque<CString> m_textAnswers;
    std::vector<std::string> m_log;
    // What the view tells of each menu shown, beside what the menu service
    // recorded of it.
    struct ShownMenu {
        int kind = -1;
        LONG result = 1;
        std::string answer;  // JSON text of the command's arguments object
    };
    std::vector<ShownMenu> m_menus;
};
