#pragma once
// The diagnostic marker files beside the running test program. Stale markers
// of an earlier, interrupted run are removed on construction; every marker
// made is removed again on destruction.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace wftest {

class CaptureMarkers {
public:
    CaptureMarkers() {
        m_exe = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::path stem = m_exe;
        stem.replace_extension();
        m_stem = stem.string();
        Remove();
    }
    ~CaptureMarkers() { Remove(); }
    CaptureMarkers(const CaptureMarkers&) = delete;
    CaptureMarkers& operator=(const CaptureMarkers&) = delete;

    // Creates the marker with the given extension (".pdb" or ".dump").
    void Create(const std::string& extension) const { std::ofstream(m_stem + extension).put('\n'); }
    void Remove() const {
        std::error_code ec;
        std::filesystem::remove(m_stem + ".pdb", ec);
        std::filesystem::remove(m_stem + ".dump", ec);
    }
    const std::filesystem::path& Executable() const { return m_exe; }
    // The executable's file name without its last extension.
    std::string Base() const { return std::filesystem::path(m_stem).filename().string(); }

private:
    std::filesystem::path m_exe;
    std::string m_stem;
};

}  // namespace wftest
