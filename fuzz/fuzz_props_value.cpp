// `props --set` edits from fuzzed text applied to a node's and a line's
// property page: the caption lookup, the numeric, colour, line-style and
// font readers and the UTF-8 check. An edit is taken or refused with one of
// its codes and the row left as it was; a numeric row that took one holds a
// finite number; the page saves, and the saved record reads back.
//
// The first byte picks the page (a node whose item has a numeric and a text
// property, or a line); the rest is up to four edits, one a line.
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "PropertyEdit.h"
#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFItemObject.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CPropertyRow.h"

namespace {

constexpr char kItem[] =
    R"({"element_type":0,"__objecttype__":0,"properties":{"参数":[)"
    R"({"property_name":"p","property_display_name":"节拍","property_description":"秒"},)"
    R"({"property_name":"q","type":"字符串","property_display_name":"程序"}]}})";

bool IsRefusal(HRESULT code) {
    return code == wf::kJsonInvalidEncoding || code == wf::kPropertyEditForm ||
           code == wf::kPropertyUnknownRow || code == wf::kPropertyAmbiguousRow ||
           code == wf::kPropertyBadValue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool line = (data[0] & 1) != 0;
    std::istringstream edits(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    std::unique_ptr<CDrawObject> element;
    CWFItemObject item;
    std::unique_ptr<CWFItemPropertyBase> page;
    if (line) {
        auto l = std::make_unique<CDrawLine>();
        l->CreateFromUtf8(R"({"id":"5","StartID":"1","EndID":"2","LineColor":250,"LineWidth":1})");
        element = std::move(l);
        wfitems::FillLineItem(item);
        page = std::make_unique<CWFItemPropertyForWorkLine>(*element, item);
    } else {
        auto n = std::make_unique<CDrawWorkNode>();
        n->CreateFromUtf8(R"({"id":"1","name":"压装","__objecttype__":0,"MasterObject":{"p":12.5}})");
        element = std::move(n);
        item.CreateFromUtf8(kItem);
        page = std::make_unique<CWFItemPropertyForWorkNode>(*element, item);
    }
    page->CreateFrom();

    std::string edit;
    for (int i = 0; i < 4 && std::getline(edits, edit); ++i) {
        // What every row shows before the edit, to see that a refusal keeps it.
        std::u16string before;
        for (int g = 0; g < page->GetPropertyCount(); ++g)
            for (int r = 0; r < page->GetProperty(g)->GetSubItemsCount(); ++r)
                before += page->GetProperty(g)->GetSubItem(r)->FormatValue() + u'\n';
        const wfcli::EditResult result = wfcli::ApplyPropertyEdit(*page, edit);
        std::u16string after;
        for (int g = 0; g < page->GetPropertyCount(); ++g) {
            for (int r = 0; r < page->GetProperty(g)->GetSubItemsCount(); ++r) {
                const CPropertyRow* row = page->GetProperty(g)->GetSubItem(r);
                after += row->FormatValue() + u'\n';
                if (row->IsNumeric() && std::holds_alternative<double>(row->GetValue()))
                    WF_FUZZ_REQUIRE(std::isfinite(std::get<double>(row->GetValue())));
            }
        }
        if (result.code != S_OK) {
            WF_FUZZ_REQUIRE(IsRefusal(result.code));
            WF_FUZZ_REQUIRE(after == before);
        }
    }
    try {
        page->Save();
    } catch (const CVantorException& e) {
        RequireCoded(e);
        return 0;
    }
    CDrawWorkNode reread;
    reread.CreateFromUtf8(element->ToJsonUtf8());
    return 0;
}
