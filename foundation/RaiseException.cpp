#include "foundation/RaiseException.h"

#include <limits.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "foundation/CLog.h"
#include "foundation/CStackCapture.h"
#include "foundation/CVantorException.h"
#include "platform/CString.h"

namespace {

struct ExecutableName {
    std::string folder;  // without the trailing separator
    std::string base;    // file name without its last extension
};

bool SplitExecutable(ExecutableName& out) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return false;
    const std::string path(buffer, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    out.folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    out.base = dot == std::string::npos ? name : name.substr(0, dot);
    return true;
}

bool PathExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The machine's common documents folder: WFDESIGNER_COMMON_DOCUMENTS, else
// "$HOME/Documents" (the home folder from the user database when HOME is
// unset). Empty when none is known.
std::string CommonDocumentsFolder() {
    if (const char* set = std::getenv("WFDESIGNER_COMMON_DOCUMENTS");
        set != nullptr && *set != '\0') {
        return set;
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            home = found->pw_dir;
        }
    }
    return home.empty() ? std::string() : home + "/Documents";
}

// A version 4 UUID in its 36-character lower-case text; empty when the
// system has no random bytes to give.
std::string NewUuidText() {
    unsigned char b[16];
    if (getrandom(b, sizeof(b), 0) != static_cast<ssize_t>(sizeof(b))) return {};
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof(text),
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64];
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(text, sizeof(text), "%Y-%m-%d-%H-%M-%S", &local) == 0) {
        return {};
    }
    return text;
}

// Creates one folder level when it is missing. A failure shows later, when
// the dump file cannot be created.
void EnsureFolder(const std::string& path) {
    if (!PathExists(path)) mkdir(path.c_str(), 0777);
}

// The dump file path for this raise; empty when there is no common documents
// folder to put it under.
std::string MakeDumpPath(const std::string& base) {
    const std::string documents = CommonDocumentsFolder();
    if (documents.empty()) return {};
    std::string folder = documents + "/../Velmor/Velmor Vantor/1.0/Log/Dump";
    EnsureFolder(folder);
    folder += "/" + base + "/";
    EnsureFolder(folder);
    const std::string uuid = NewUuidText();
    const std::string stamp = LocalTimeStamp();
    if (uuid.empty()) return folder + "Throw-" + stamp + ".dmp";
    return folder + "Throw-" + stamp + "-" + uuid + ".dmp";
}

// Core files written, or being written, by this process. A raise takes a
// place before it writes and gives it back when no file was written, so
// that raises on several threads never pass the limit together.
std::atomic<int> g_dumpPlaces{0};
std::atomic<bool> g_dumpLimitLogged{false};

bool TakeDumpPlace() {
    if (g_dumpPlaces.fetch_add(1) < kMaxDumpsPerProcess) return true;
    g_dumpPlaces.fetch_sub(1);
    if (!g_dumpLimitLogged.exchange(true)) {
        CLog::Print(
            __FILE__, __LINE__, __func__, u"errormsg", 40000,
            u"dump limit reached: " + platform::FromUtf8(std::to_string(kMaxDumpsPerProcess)) +
                u" core files written by this process; further raises carry a stack trace instead");
    }
    return false;
}

// Dump mode: the core file's path, or empty when none was written.
std::u16string CaptureDump(CStackCapture& capture, const std::string& base) {
    std::u16string path = platform::FromUtf8(MakeDumpPath(base));
    if (!capture.AttachRaisingThread()) path.clear();
    capture.SetDumpPath(std::move(path));
    return capture.GetDumpPath().empty() ? std::u16string() : capture.CaptureDump();
}

// The diagnostic the marker files ask for: a dump file path, a stack trace,
// or nothing.
std::u16string CaptureDiagnostic() {
    CStackCapture capture;
    ExecutableName exe;
    if (!SplitExecutable(exe)) return {};
    const std::string stem = exe.folder + "/" + exe.base;
    if (PathExists(stem + ".dump")) {
        if (TakeDumpPlace()) {
            std::u16string dump = CaptureDump(capture, exe.base);
            if (dump.empty()) g_dumpPlaces.fetch_sub(1);
            return dump;
        }
        return capture.AttachRaisingThread() ? capture.CaptureStack() : std::u16string();
    }
    if (PathExists(stem + ".pdb") && capture.AttachRaisingThread()) return capture.CaptureStack();
    return {};
}

}  // namespace

void RaiseVantorException(HRESULT code, const std::u16string& message) {
    // A capture that fails in any way, even for want of memory, only leaves
    // the diagnostic empty: the coded exception is what the caller gets.
    std::u16string diagnostic;
    try {
        diagnostic = CaptureDiagnostic();
    } catch (const std::exception&) {
        diagnostic.clear();
    }
    if (diagnostic.empty()) throw CVantorException(code, message);
    CVantorException error(code, message);
    error.SetStackInfo(diagnostic);
    throw error;
}
