/*
 * Lends a folder's station catalogue to a callback while the process's current folder is switched
 * there. The file is looked for first, from the caller's folder; then the folder is entered, the
 * catalogue loaded and, only if that succeeded, handed over.
 */
#include "CatalogueFolder.h"

#include <cstdio>
#include <filesystem>

#include "foundation/ErrorCodes.h"
#include "items/CWFStationItemHelper.h"
#include "platform/CString.h"

namespace wfcli {

namespace fs = std::filesystem;

CatalogueRead WithCatalogue(const std::string& dir, const std::string& fallback,
                            const std::function<void(CWFStationItemHelper&)>& use) {
    CatalogueRead read;
    const fs::path file =
        fs::path(dir.empty() ? "." : dir) / platform::ToUtf8(CWFStationItemHelper::FilePath());
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        std::fprintf(stderr, "wfdesigner: no station catalogue at %s; %s\n", file.c_str(),
                     fallback.c_str());
        // failure stays S_OK here, so a caller can tell a missing catalogue from a folder that
        // cannot be entered.
        return read;
    }
    const fs::path previous = fs::current_path(ec);
    if (!dir.empty()) fs::current_path(dir, ec);
    if (ec) {
        read.failure = wf::kJsonFileOpen;
        read.detail = "cannot change into the catalogue folder " + dir;
        return read;
    }
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    const bool loaded = catalogue.GetLastResult() == S_OK;
    // The catalogue is a local that ends with this call, so use must copy whatever it keeps.
    if (loaded) use(catalogue);
    if (!dir.empty()) fs::current_path(previous, ec);
    if (!loaded) {
        std::fprintf(stderr, "wfdesigner: the station catalogue cannot be read (0x%08x %s); %s\n",
                     static_cast<unsigned>(catalogue.GetLastResult()),
                     platform::ToUtf8(catalogue.GetLastMessage()).c_str(), fallback.c_str());
    }
    read.used = loaded;
    return read;
}

}  // namespace wfcli
