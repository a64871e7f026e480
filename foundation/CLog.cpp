/*
 * Each record is formatted in full before the process-wide mutex is taken; under it the folder is
 * created and the day's file opened, appended to and closed. Nothing stays open between calls, so
 * a new day or a changed environment variable takes effect at the next record. Folder, open and
 * write failures are swallowed, and the caller is not told of a lost record.
 */
#include "foundation/CLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "platform/CString.h"

namespace {

std::mutex g_logMutex;

}  // namespace

// A variable set to an empty string counts as unset and falls through to the next choice.
std::string CLog::GetLogFolder() {
    if (const char* dir = std::getenv("WFDESIGNER_LOG_DIR"); dir && *dir) return dir;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
        return std::string(state) + "/wfdesigner/log";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/state/wfdesigner/log";
    }
    return "/tmp/wfdesigner-log";
}

void CLog::Print(const char* sourceFile, int line, const char* function, const std::u16string& tag,
                 int level, const std::u16string& text) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The remainder within the second: 1700000000042 ms leaves 42, printed as ".042".
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // Runs outside the lock, hence the reentrant form; local time also decides when the file name
    // changes.
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    char msText[8];
    std::snprintf(msText, sizeof msText, ".%03d", static_cast<int>(ms));

    std::string record = std::string(stamp) + msText + " [" + std::to_string(level) + "] " +
                         platform::ToUtf8(tag) + " " + (function ? function : "") + " (" +
                         (sourceFile ? sourceFile : "") + ":" + std::to_string(line) +
                         "): " + platform::ToUtf8(text) + "\n";

    std::lock_guard<std::mutex> lock(g_logMutex);
    const std::string folder = GetLogFolder();
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed open.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/wfdesigner-" + day + ".log";
    // Not blocking: a FIFO at the log's name with no reader refuses the open,
    // and a full one drops the record, instead of stopping the caller.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return;  // logging never fails the caller
    // One write per record, so records of concurrent processes do not interleave.
    const char* p = record.data();
    size_t left = record.size();
    // A short write goes on from where it stopped.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
}
