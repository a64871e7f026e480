#pragma once
// The log of the library: timestamped records appended to a file in the
// folder of the setting WFDESIGNER_LOG_DIR (default
// $XDG_STATE_HOME/wfdesigner/log, else ~/.local/state/wfdesigner/log). One
// file per day, "wfdesigner-YYYYMMDD.log". Safe to call from several threads.
#include <string>

class CLog {
public:
    static void Print(const char* sourceFile, int line, const char* function,
                      const std::u16string& tag, int level, const std::u16string& text);
    // The folder records are written to (created on first use).
    static std::string GetLogFolder();
};
