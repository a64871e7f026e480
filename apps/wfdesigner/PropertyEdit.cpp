#include "PropertyEdit.h"

#include <vector>

#include "foundation/ErrorCodes.h"
#include "foundation/Utf8FileStream.h"
#include "platform/CPropertyRow.h"
#include "platform/CString.h"

namespace wfcli {
namespace {

using platform::FromUtf8;
using platform::ToUtf8;

// The row an edit names: CAPTION among all value rows, or GROUP/CAPTION.
struct Found {
    CPropertyRow* row;
    EditResult refused;
};

Found FindRow(const CPropertyList& page, const std::u16string& name) {
    std::vector<CPropertyRow*> rows;
    const auto collect = [&](const std::u16string* group, const std::u16string& caption) {
        for (int i = 0; i < page.GetPropertyCount(); ++i) {
            const CPropertyRow* g = page.GetProperty(i);
            if (group && g->GetName() != *group) continue;
            for (int j = 0; j < g->GetSubItemsCount(); ++j)
                if (g->GetSubItem(j)->GetName() == caption) rows.push_back(g->GetSubItem(j));
        }
    };
    collect(nullptr, name);
    if (rows.empty()) {
        if (const size_t slash = name.find(u'/'); slash != std::u16string::npos) {
            const std::u16string group = name.substr(0, slash);
            collect(&group, name.substr(slash + 1));
        }
    }
    if (rows.empty()) return {nullptr, {wf::kPropertyUnknownRow, "the page has no row " + ToUtf8(name)}};
    if (rows.size() > 1) {
        return {nullptr,
                {wf::kPropertyAmbiguousRow, "rows of several groups are called " + ToUtf8(name) +
                                                "; write GROUP/" + ToUtf8(name)}};
    }
    return {rows.front(), {}};
}

}  // namespace

EditResult ApplyPropertyEdit(CPropertyList& page, const std::string& edit) {
    // Text that is not UTF-8 is refused as the JSON reader refuses it,
    // rather than saved with its bad bytes replaced.
    if (!wfjson::IsUtf8(edit))
        return {wf::kJsonInvalidEncoding, "--set " + ToUtf8(FromUtf8(edit)) + " is not valid UTF-8"};
    const size_t eq = edit.find('=');
    if (eq == std::string::npos || eq == 0)
        return {wf::kPropertyEditForm, "not CAPTION=VALUE: " + edit};
    const std::string caption = edit.substr(0, eq);
    const std::u16string value = FromUtf8(edit.substr(eq + 1));
    const Found found = FindRow(page, FromUtf8(edit.substr(0, eq)));
    if (!found.row) return found.refused;
    CPropertyRow* row = found.row;
    // A numeric row holds whatever is typed into the grid and saves a text
    // as 0; the command line takes numbers only, so nothing is saved that
    // was not meant.
    double number = 0;
    const bool taken = row->IsNumeric() ? platform::ParseDecimal(value, number) &&
                                              row->SetValueFromText(value)
                                        : row->SetValueFromText(value);
    if (!taken) {
        return {wf::kPropertyBadValue, "row " + caption + " does not take " + ToUtf8(value) +
                                           " (it shows " + ToUtf8(row->FormatValue()) + ")" +
                                           (row->IsNumeric() ? "; it takes a decimal number" : "")};
    }
    return {};
}

}  // namespace wfcli
