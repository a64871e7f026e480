#pragma once
// How the RapidJSON anchors read a route file: the whole of it into a string
// at once, the way a small program of that library would before parsing.
#include <cstdio>
#include <string>

namespace wfbench {

inline bool ReadAll(const char* path, std::string& text) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    text.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const bool ok = std::fread(text.data(), 1, text.size(), f) == text.size();
    std::fclose(f);
    return ok;
}

}  // namespace wfbench
