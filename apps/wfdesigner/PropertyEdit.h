#pragma once
// An edit of a property page by row caption, as `props --set` gives it:
// "CAPTION=VALUE", or "GROUP/CAPTION=VALUE" where captions repeat. The value
// is taken in the form the row shows; a numeric row takes decimal numbers
// only, and text that is not UTF-8 is refused as the JSON reader refuses it.
// Nothing here prints, so the fuzz target of the parser links it alone.
#include <string>

#include "platform/CPropertyList.h"
#include "platform/Types.h"

namespace wfcli {

struct EditResult {
    HRESULT code = S_OK;  // 0, or 0x85040013 and 0x85070001 to 0x85070004
    std::string detail;   // what was refused, raw text of the edit included
};

// On a refusal the page is as it was.
EditResult ApplyPropertyEdit(CPropertyList& page, const std::string& edit);

}  // namespace wfcli
