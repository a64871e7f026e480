#pragma once
// Helpers shared by the test programs.
#include <filesystem>
#include <string>

namespace wftest {

// A fresh, empty folder under the system temporary folder, removed when the
// object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Changes the current folder for the lifetime of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();

private:
    std::filesystem::path m_previous;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

// Runs a shell command line and collects its standard output (with standard
// error when mergeStderr, else standard error is discarded).
struct CommandResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string output;
};
CommandResult RunCommand(const std::string& commandLine, bool mergeStderr = false);

// The source tree and the build tree of the project.
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();
// The folder, made on first use, a test keeps its screenshots in:
// WF_SCREENSHOT_DIR when set (make screenshots points it at docs/), else
// screenshots/ in the build tree.
std::filesystem::path ScreenshotDir();

}  // namespace wftest
