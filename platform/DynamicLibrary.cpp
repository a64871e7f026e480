#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <filesystem>

namespace platform {

void* LoadLibrary(const std::string& path, std::string* error) {
    // Symbols stay local to the plug-in so that two plug-ins exporting the
    // same procedure name do not resolve to each other.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char* reason = ::dlerror();
        *error = reason ? reason : "";
    }
    return handle;
}

void* GetProcAddress(void* library, const std::string& name) {
    if (!library) return nullptr;
    return ::dlsym(library, name.c_str());
}

std::string GetCoreLibraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&GetCoreLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(info.dli_fname, ec);
    if (ec) return {};
    return file.parent_path().string();
}

}  // namespace platform
