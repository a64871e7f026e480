#pragma once
// Writing a file so that a crash or a failed write never leaves it half
// written: the bytes go to a sibling temporary file, which is flushed to disk
// and then renamed over the target. On failure the target is untouched and
// the temporary file is removed.
#include <functional>
#include <string>
#include <string_view>

namespace wf {

// Returns true on success; on failure, false with a description in *error.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

// Writes the file's bytes one chunk after another, for content too large to
// hold whole: produce hands each chunk to write, which returns false once a
// write failed (produce then stops and returns false). produce returning
// false, or throwing, abandons the file as a failed write does.
using ChunkWrite = std::function<bool(std::string_view)>;
bool WriteFileAtomically(const std::string& path, const std::function<bool(const ChunkWrite& write)>& produce,
                         std::string* error = nullptr);

}  // namespace wf
