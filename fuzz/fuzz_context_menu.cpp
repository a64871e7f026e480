// The designer's context menus from a menu configuration of fuzzed bytes
// (ProductLine/WFContextMenu.json of a private folder, no procedure table,
// so every item is enabled and no procedure runs).
//
// Checked: the menus kept hold only kinds 0, 1 and 2 and entries of the
// item schema (an "Item" has texts "ID", "Command" and "Caption", empty
// ones too, and, when given, a text "Update"); every dropped entry and an
// unreadable file is noted with a negative code; building each menu gives
// one string entry per kept item (or a separator for "Separator"), each
// with an identifier from 30000 that the view takes as its command and that
// belongs to that item's name alone.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "designer/CWfDesignerView.h"
#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "platform/CMenu.h"

namespace {

bool IsText(const GenericValue2& item, const char* key) {
    const auto it = item.FindMember(key);
    return it != item.MemberEnd() && it->value.IsString();
}

class CFuzzView : public CWfDesignerView {
public:
    using CWfDesignerView::m_cmdNames;
    using CWfDesignerView::m_menuConfig;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool once = [] {
        // The reader logs every dropped entry; the records go nowhere.
        ::setenv("WFDESIGNER_LOG_DIR", "/dev/null/no-log", 1);
        wffuzz::PrivateFolder();
        std::filesystem::create_directories("ProductLine");
        return true;
    }();
    (void)once;
    wffuzz::WriteBytes("ProductLine/WFContextMenu.json",
                       std::string_view(reinterpret_cast<const char*>(data), size));

    CFuzzView view;
    for (const auto& problem : view.GetMenuProblems()) WF_FUZZ_REQUIRE(problem.code < 0);
    for (const auto& [kind, items] : view.m_menuConfig) {
        WF_FUZZ_REQUIRE(kind >= 0 && kind <= 2);
        for (const auto& item : items) {
            const GenericValue2& v = *item->GetValue();
            WF_FUZZ_REQUIRE(IsText(v, "Type"));
            if (std::string(v["Type"].GetString(), v["Type"].GetStringLength()) != "Item") continue;
            WF_FUZZ_REQUIRE(IsText(v, "ID") && IsText(v, "Command") && IsText(v, "Caption"));
            WF_FUZZ_REQUIRE(!v.HasMember("Update") || IsText(v, "Update"));
        }
    }

    for (int kind = -1; kind <= 3; ++kind) {
        CMenu* raw = nullptr;
        const long result = view.CreateMenu(kind, raw);
        const std::unique_ptr<CMenu> menu(raw);
        const auto list = view.m_menuConfig.find(kind);
        if (list == view.m_menuConfig.end()) {
            WF_FUZZ_REQUIRE(result == wf::kNothingDone && !menu);
            continue;
        }
        WF_FUZZ_REQUIRE(result == wf::kOk && menu);
        std::vector<MenuItem> shown;
        WF_FUZZ_REQUIRE(GetMenuItems(menu->GetSafeHmenu(), &shown));
        std::size_t at = 0;
        for (const auto& item : list->second) {
            const std::u16string type = item->GetPropertyStringValue(u"Type").second;
            if (type == u"Separator") {
                WF_FUZZ_REQUIRE(at < shown.size() && (shown[at++].flags & MF_SEPARATOR));
            } else if (type == u"Item") {
                WF_FUZZ_REQUIRE(at < shown.size());
                const MenuItem& entry = shown[at++];
                WF_FUZZ_REQUIRE(!(entry.flags & (MF_SEPARATOR | MF_GRAYED)));
                WF_FUZZ_REQUIRE(entry.id >= static_cast<UINT>(CWfDesignerView::kFirstCommandID) &&
                                entry.id <= static_cast<UINT>(CWfDesignerView::kLastCommandID));
                WF_FUZZ_REQUIRE(view.m_cmdNames.at(static_cast<int>(entry.id)) ==
                                item->GetPropertyStringValue(u"ID").second);
                WF_FUZZ_REQUIRE(view.OnCmdMsg(entry.id, CN_COMMAND, nullptr));
            }
        }
        WF_FUZZ_REQUIRE(at == shown.size());
    }
    return 0;
}
