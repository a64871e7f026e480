#pragma once
// The platform's dynamic library loader: load a shared library, look up an
// exported symbol, and the folder the core library itself was loaded from.
#include <string>

namespace platform {

// The library's handle, or null when it cannot be loaded (the loader's own
// reason is in error when given). A library stays loaded for the life of the
// process; loading it again returns the same copy.
void* LoadLibrary(const std::string& path, std::string* error = nullptr);

// The exported symbol, or null.
void* GetProcAddress(void* library, const std::string& name);

// Absolute folder of the shared library that holds this code, without a
// trailing separator; empty when the loader cannot tell.
std::string GetCoreLibraryFolder();

}  // namespace platform
