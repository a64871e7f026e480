/*
 * Builds paths under the configuration root by joining strings alone: the disk is not consulted,
 * so a returned path may not exist, and both path calls ignore their first argument and return 0.
 */
#include "foundation/CAppConfigHelper.h"

#include <cstdlib>

#include "platform/CString.h"

namespace {

std::u16string StripSeparators(std::u16string s) {
    while (!s.empty() && s.back() == u'/') s.pop_back();
    size_t start = 0;
    while (start < s.size() && s[start] == u'/') ++start;
    return s.substr(start);
}

// Strips only the outer separators of b, so "/cfg" and "/x/y/" give "/cfg/x/y"; a b that is empty
// or all slashes returns a unchanged.
std::u16string Join(const std::u16string& a, const std::u16string& b) {
    const std::u16string tail = StripSeparators(b);
    if (tail.empty()) return a;
    return a + u"/" + tail;
}

}  // namespace

std::u16string CAppConfigHelper::GetConfigRoot() {
    const char* env = std::getenv("WFDESIGNER_CONFIG_ROOT");
    // An empty setting counts as unset.
    std::u16string root = platform::FromUtf8(env && *env ? env : WF_DEFAULT_CONFIG_ROOT);
    while (root.size() > 1 && root.back() == u'/') root.pop_back();
    return root;
}

LONG CAppConfigHelper::GetConfigPath(const std::u16string&, const std::u16string& relativeDir,
                                     std::u16string& absoluteDir) {
    absoluteDir = Join(GetConfigRoot(), relativeDir);
    return 0;
}

LONG CAppConfigHelper::GetConfigFile(const std::u16string&, const std::u16string& relativeDir,
                                     const std::u16string& fileName, std::u16string& absolutePath) {
    absolutePath = Join(Join(GetConfigRoot(), relativeDir), fileName);
    return 0;
}
