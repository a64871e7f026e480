#pragma once
// File helpers of the fuzz targets: each process works in a private folder
// of its own (created once, on a memory file system when there is one), so
// targets running side by side never see each other's files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"

namespace wffuzz {

// Makes a private folder the current folder (once per process) and returns
// its absolute path.
inline const std::string& PrivateFolder() {
    static const std::string folder = [] {
        std::string tmpl = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        tmpl += "/wf-fuzz-XXXXXX";
        WF_FUZZ_REQUIRE(mkdtemp(tmpl.data()) != nullptr);
        WF_FUZZ_REQUIRE(chdir(tmpl.c_str()) == 0);
        return tmpl;
    }();
    return folder;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    WF_FUZZ_REQUIRE(!out.fail());
}

// The file's bytes, or nothing when it cannot be read.
inline std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the folder holds only entries named in keep: an atomic save that
// failed must not leave its temporary file behind.
inline bool OnlyEntries(const std::string& folder, std::initializer_list<std::string_view> keep) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        bool listed = false;
        for (std::string_view k : keep) listed = listed || name == k;
        if (!listed) return false;
    }
    return !ec;
}

// The text a JSON file load parses: the file's bytes without a leading
// UTF-8 byte-order mark.
inline std::string_view WithoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

}  // namespace wffuzz
