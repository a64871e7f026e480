#pragma once
// Paths under the configuration root. The root is the setting
// WFDESIGNER_CONFIG_ROOT, or the bundled config/ folder of the build.
#include <string>

#include "platform/Types.h"

class CAppConfigHelper {
public:
    // out := root + "/" + relative folder (without a trailing separator).
    static LONG GetConfigPath(const std::u16string& product, const std::u16string& relativeDir,
                              std::u16string& absoluteDir);
    // out := root + "/" + relative folder + "/" + file name.
    static LONG GetConfigFile(const std::u16string& product, const std::u16string& relativeDir,
                              const std::u16string& fileName, std::u16string& absolutePath);
    static std::u16string GetConfigRoot();
};
