#pragma once
// Plays an event script on a designer view of the headless window system
// and reports what the designer holds afterwards. Tests, benchmarks and
// `wfdesigner replay` drive the designer through it, with the same
// messages a toolkit binding would deliver.
//
// Script: {"size": [w, h], "events": [ ... ]}, one verb per event, points in
// client device units. The script is read as the JSON component reads a
// route (UTF-8 checked, nesting at most 256 levels, a file only when it is a
// regular one) and is bounded in size and in events. The whole script is
// checked before the first event plays, so a bad script changes nothing. A
// coded exception raised while an event plays stops the script there and is
// its refusal, with the event's index. Report: see Report().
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

#include "foundation/CJsonObject.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"
#include "platform/headless/CHeadlessPrintService.h"

class C3DWfDataAdapter;
class CHeadlessWindowSystem;
class CWfDesignerView;
class CWnd;
class CDC;
struct MenuItem;

class CDesignerScriptPlayer {
public:
    // run false: only check the event's arguments. An error text names what
    // is wrong; the player prefixes the event's index.
    using Verb = std::function<bool(const GenericValue2& event, bool run, std::string* error)>;

    // A message the designer sent or received: 1951 to the owner, 1952 to
    // the parent, 1225 from the name editor, with the element identifiers.
    struct Notice {
        UINT message;
        std::vector<std::string> ids;
    };

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 800;
    // The largest script read, and the most events one plays: a script is
    // a test's or a user's account of a session, far below both.
    static constexpr std::size_t kMaxScriptBytes = 16u << 20;
    static constexpr std::size_t kMaxScriptEvents = 100000;

    // The player's windows live in system, which must be installed.
    explicit CDesignerScriptPlayer(CHeadlessWindowSystem& system);
    ~CDesignerScriptPlayer();
    CDesignerScriptPlayer(const CDesignerScriptPlayer&) = delete;
    CDesignerScriptPlayer& operator=(const CDesignerScriptPlayer&) = delete;

    // Loads a route into the view's container; the code of the load.
    LONG LoadRouteFile(const std::u16string& path);
    LONG LoadRouteText(const std::u16string& text);

    // Reads and checks the script, then creates the windows (once) and
    // plays it. False with an error ("event 3: ...") when the script is
    // refused; nothing has been played then, unless an event raised while it
    // played ("event 3: 0x85040002 ..."). code, when given, receives the
    // refusal's code: that of the read or of the raised exception, 0x85090001
    // for too many events, 0 for a script that reads but is malformed.
    bool Play(const std::string& script, std::string* error, HRESULT* code = nullptr);
    // The same for a script already read.
    bool Play(const CJsonObject& script, std::string* error, HRESULT* code = nullptr);
    // Reads the script in a file: false with the code and why (0x85040014
    // for one that cannot be opened or is no regular file, 0x85040016 for
    // one past kMaxScriptBytes, the reader's codes for its text).
    static bool ReadScriptFile(const std::u16string& path, CJsonObject& script,
                               std::string* error, HRESULT* code);

    // {"elements", "selection", "zoom", "view_mode", "next_serial",
    //  "notifications", "message_boxes", "menus", "prints", "log"} as JSON
    // text.
    std::string Report(bool pretty = true) const;

    // What writes the PDF file of {"answer": {"print": PATH}}; without one
    // a print to a file fails.
    void SetPdfWriter(CHeadlessPrintService::PdfWriter writer);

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

    // The verbs by family: mouse and keys, zoom, editing, commands.
    void RegisterVerbs();
    void RegisterInputVerbs();
    void RegisterZoomVerbs();
    void RegisterEditVerbs();
    void RegisterCommandVerbs();
    bool Answer(const GenericValue2& event, bool run, std::string* error);
    bool AnswerBox(const GenericValue2& answer, const GenericValue2& value, bool run,
                   std::string* error);
    bool AnswerFile(const GenericValue2& answer, const GenericValue2& value, bool run,
                    std::string* error);
    bool AnswerPrint(const GenericValue2& answer, const GenericValue2& value, bool run,
                     std::string* error);
    bool AnswerMenu(const GenericValue2& answer, const GenericValue2& value, bool run,
                    std::string* error);
    bool AnswerText(const GenericValue2& answer, const GenericValue2& value, bool run,
                    std::string* error);
    bool EnsureWindows(CSize client, std::string* error);
    bool Check(const GenericValue2& script, CSize* client, std::string* error, HRESULT* code);
    void RunEvent(std::size_t index, const GenericValue2& event, const std::string& verb);
    const std::string* VerbOf(const GenericValue2& event, std::string* error) const;
    LONG LoadRoute(const std::function<LONG(C3DWfDataAdapter&, CJsonObject&)>& load);
    void AfterLoad();

    // The members of Report, in its order.
    GenericValue2 ReportElements(GenericAllocator2& alloc) const;
    GenericValue2 ReportSelection(GenericAllocator2& alloc) const;
    GenericValue2 ReportZoom(GenericAllocator2& alloc) const;
    GenericValue2 ReportGesture(GenericAllocator2& alloc) const;
    GenericValue2 ReportViewMode(GenericAllocator2& alloc) const;
    GenericValue2 ReportNotifications(GenericAllocator2& alloc) const;
    GenericValue2 ReportMessageBoxes(GenericAllocator2& alloc) const;
    GenericValue2 ReportMenus(GenericAllocator2& alloc) const;
    static GenericValue2 ReportMenuItem(const MenuItem& item, GenericAllocator2& alloc);
    GenericValue2 ReportPrints(GenericAllocator2& alloc) const;
    GenericValue2 ReportLog(GenericAllocator2& alloc) const;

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
