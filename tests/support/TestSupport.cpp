/*
 * Gives the tests their files, folders and child processes. The two folder classes undo in their
 * destructors what their constructors did, with errors ignored there; the free functions keep no
 * state between calls.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace wftest {

TempDir::TempDir() {
    std::random_device rd;
    // create_directory returns false for a folder that already exists, so a name in use leads to
    // another try and the folder is sure to be new.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("wftest-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error code keeps the destructor from throwing. Owner rights are added back first, since
    // a test may have taken them from the folder and its entries could then not be removed.
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

// The old folder is stored before the change. Nested objects must end in reverse order for the
// first folder to come back.
ScopedCwd::ScopedCwd(const std::filesystem::path& dir)
    : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
}

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

CommandResult RunCommand(const std::string& commandLine, bool mergeStderr) {
    // The redirection is added at the end, so in a line of several commands it belongs to the
    // last.
    const std::string command = commandLine + (mergeStderr ? " 2>&1" : " 2>/dev/null");
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        result.output = "cannot start " + command;
        return result;
    }
    char buffer[4096];
    // Appending by length keeps null bytes in the output; a read of 0 bytes ends the loop.
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, got);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code: a shell that exits with 3 gives 3, one
    // ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path SourceDir() { return WF_SOURCE_DIR; }
std::filesystem::path BinaryDir() { return WF_BINARY_DIR; }
std::filesystem::path ScreenshotDir() {
    const char* chosen = std::getenv("WF_SCREENSHOT_DIR");
    // An empty variable counts as unset.
    const std::filesystem::path dir =
        chosen && *chosen ? std::filesystem::path(chosen) : BinaryDir() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace wftest

// Leak checks of the sanitizer build skip what the system's font
// configuration library keeps in its caches for the life of the process
// (Qt's dialogs load it), and the per-thread state the printing system's
// library keeps once a printer has been asked for. Only a leak-checking
// build calls this.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libglib-2.0\nleak:libcups\n";
}
