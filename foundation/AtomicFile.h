#pragma once
// Writing a file so that a crash or a failed write never leaves it half
// written: the bytes go to a sibling temporary file, which is flushed to disk
// and then renamed over the target. On failure the target is untouched and
// the temporary file is removed.
#include <string>
#include <string_view>

namespace wf {

// Returns true on success; on failure, false with a description in *error.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

}  // namespace wf
