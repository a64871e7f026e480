#pragma once
// Reading the station catalogue of a folder, for the commands that show
// elements with their stations' items (props, sheet). The catalogue is only
// read: a folder without "ProductLine/WFStationItem.json" is told on
// standard error and no catalogue is created there.
#include <functional>
#include <string>

#include "platform/Types.h"

class CWFStationItemHelper;

namespace wfcli {

struct CatalogueRead {
    bool used = false;       // the catalogue was read and handed to the caller
    HRESULT failure = S_OK;  // the folder could not be entered
    std::string detail;
};

// Reads the catalogue of dir (the current folder when empty) with the
// current folder at dir, as the catalogue's relative paths need, and hands
// it to use; the current folder is then restored. A missing or unreadable
// catalogue is told on standard error, followed by fallback ("using the
// built-in item"), and use is not called.
CatalogueRead WithCatalogue(const std::string& dir, const std::string& fallback,
                            const std::function<void(CWFStationItemHelper&)>& use);

}  // namespace wfcli
