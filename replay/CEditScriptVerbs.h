#pragma once
// What an event script does with the edit view a host embeds, on top of
// the designer's own verbs (replay/CDesignerScriptPlayer.h):
//   {"command": "cmd_wfedit_save"}   runs a command of the edit view, as a
//                                    host's toolbar sends it, on the
//                                    player's canvas
// While it lives, the host's error services are a recorder, and the report
// gains "error_displays" (each display as it was shown: its items, style
// and the recorded errors handed over) and "log_written" (the log lines
// written since it was made).
#include <cstdint>
#include <memory>
#include <string>

class CDesignerScriptPlayer;
class CRecordingErrorServices;
class IErrorServices;

class CEditScriptVerbs {
public:
    explicit CEditScriptVerbs(CDesignerScriptPlayer& player);
    ~CEditScriptVerbs();
    CEditScriptVerbs(const CEditScriptVerbs&) = delete;
    CEditScriptVerbs& operator=(const CEditScriptVerbs&) = delete;

    // The player's report (JSON text) with the two members added.
    std::string Report(const std::string& playerReport) const;

private:
    class CScriptEditView;

    std::unique_ptr<CScriptEditView> m_view;
    std::unique_ptr<CRecordingErrorServices> m_services;
    IErrorServices* m_servicesBefore = nullptr;
    std::string m_logPath;
    std::uintmax_t m_logStart = 0;
};
