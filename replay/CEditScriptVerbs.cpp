/*
 * Adds a "command" verb to a script player and enriches the player's JSON report with what the
 * commands caused. Construction builds an edit view on the player's canvas, swaps in recording
 * error services and notes the log's size; the verb then drives that view. Report, called after
 * the script has run, merges the recorded displays and the log's new tail into the player's text.
 * Destruction puts the former error services back.
 */
#include "replay/CEditScriptVerbs.h"


#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfDesignerView.h"
#include "editor/CRecordingErrorServices.h"
#include "editor/CWfEditView.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CLog.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonTextReader.h"
#include "foundation/JsonTextWriter.h"
#include "replay/CDesignerScriptPlayer.h"

namespace {

// The file CLog writes today's records to.
std::string TodaysLogFile() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    return CLog::GetLogFolder() + "/wfdesigner-" + day + ".log";
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A log that does not exist yet counts as 0 bytes, so one created later is reported from its
    // first line.
    return ec ? 0 : size;
}

}  // namespace

// An edit view over the player's canvas: it never gets a window of its
// own, so it takes the canvas and an adapter of its container instead of
// making them at an initial update.
class CEditScriptVerbs::CScriptEditView : public CWfEditView {
public:
    explicit CScriptEditView(CWfDesignerView* canvas) {
        m_pDesignView = canvas;
        m_pAdaptor = new C3DWfDataAdapter(canvas->GetProcess());
    }
    ~CScriptEditView() override = default;
};

// The initialisers follow the members' declaration order: the recorder exists before it is
// installed, and the path is set before its size is taken.
CEditScriptVerbs::CEditScriptVerbs(CDesignerScriptPlayer& player)
    : m_view(std::make_unique<CScriptEditView>(player.View())),
      m_services(std::make_unique<CRecordingErrorServices>()),
      m_servicesBefore(IErrorServices::Install(m_services.get())),
      m_logPath(TodaysLogFile()),
      m_logStart(SizeOf(m_logPath)) {
    CScriptEditView* view = m_view.get();
    // The verb holds a bare pointer to the view, so this object must outlive every script that
    // uses it.
    player.AddVerb("command", [view](const GenericValue2& e, bool run, std::string* error) {
        const GenericValue2& command = e["command"];
        if (!command.IsString()) {
            *error = "a command is a string, \"cmd_wfedit_save\" for example";
            return false;
        }
        // With run false only the entry's form is checked. With run true the verb succeeds
        // whatever the command itself does.
        if (run)
            view->ExecCommand(
                platform::FromUtf8(std::string(command.GetString(), command.GetStringLength())));
        return true;
    });
}

// The body runs before the members are destroyed, so the recorder is uninstalled before it is
// freed.
CEditScriptVerbs::~CEditScriptVerbs() { IErrorServices::Install(m_servicesBefore); }

std::string CEditScriptVerbs::Report(const std::string& playerReport) const {
    // Checked allocations throughout, as in the player's own report.
    GenericDocument2 report;
    // Text that is unreadable or not an object becomes an empty object, so the two members can
    // still be added.
    if (!wfjson::ReadText(playerReport, report, wf::kMaxJsonDepth).ok || !report.IsObject())
        report.SetObject();
    auto& alloc = report.GetAllocator();
    auto str = [&alloc](const std::u16string& text) {
        const std::string utf8 = platform::ToUtf8(text);
        // Passing the allocator copies the bytes, which must outlast the local string.
        return GenericValue2(utf8.c_str(), static_cast<rapidjson::SizeType>(utf8.size()), alloc);
    };
    auto errors = [&](const std::vector<CHostError>& list) {
        GenericValue2 out(rapidjson::kArrayType);
        for (const CHostError& e : list) {
            GenericValue2 one(rapidjson::kObjectType);
            one.AddMember("code", str(CErrorInfoReporter::CodeKey(e.code)), alloc);
            one.AddMember("position", str(e.position), alloc);
            one.AddMember("attribute", e.attribute, alloc);
            out.PushBack(one, alloc);
        }
        return out;
    };
    GenericValue2 displays(rapidjson::kArrayType);
    for (const CRecordingErrorServices::Shown& shown : m_services->shown) {
        GenericValue2 one(rapidjson::kObjectType);
        one.AddMember("items", errors(shown.items), alloc);
        one.AddMember("style", shown.style, alloc);
        if (shown.recorded) {
            one.AddMember("recorded", errors(*shown.recorded), alloc);
        } else {
            // Null means no recorded errors were handed over, unlike an empty array, which means
            // an empty list was.
            one.AddMember("recorded", GenericValue2(), alloc);
        }
        displays.PushBack(one, alloc);
    }
    // AddMember does not look for an existing name, so an old member is removed first to avoid a
    // duplicate.
    report.RemoveMember("error_displays");
    report.AddMember("error_displays", displays, alloc);

    GenericValue2 lines(rapidjson::kArrayType);
    std::ifstream in(m_logPath, std::ios::binary);
    // If the log had 500 bytes at construction and has 620 now, reading starts at byte 500 and
    // yields the last 120. Without growth the array stays empty.
    if (in && SizeOf(m_logPath) > m_logStart) {
        in.seekg(static_cast<std::streamoff>(m_logStart));
        std::string line;
        while (std::getline(in, line)) lines.PushBack(str(platform::FromUtf8(line)), alloc);
    }
    report.RemoveMember("log_written");
    report.AddMember("log_written", lines, alloc);

    return wfjson::WriteText(report, true);
}
