/*
 * Moves four line settings between a work line's stored numbers and editable rows. CreateFrom lets
 * the base build its rows, turns the stored numbers into colour, style and text rows, and adds the
 * extended groups last. Save takes the same path backwards and finds the rows by position, so both
 * methods depend on one row order. Both stop at once when IsValid refuses the element.
 */
#include "editor/CWFItemPropertyForWorkLine.h"

#include <string>

#include "foundation/CStringHelper.h"
#include "model/CDrawLine.h"
#include "platform/CColorPropertyRow.h"
#include "platform/CLineStylePropertyRow.h"
#include "platform/CString.h"

namespace {

constexpr const char16_t* kStraight = u"直线";
constexpr const char16_t* kFromTop = u"从上垂直拐弯";
constexpr const char16_t* kFromBottom = u"从下垂直拐弯";
// Positions count from zero after name, description and font (0 to 2); they must match the order
// of the AddBasicRow calls in CreateFrom.
constexpr int kColorRow = 3;
constexpr int kStyleRow = 4;
constexpr int kWidthRow = 5;
constexpr int kDirectionRow = 6;

}  // namespace

LONG CWFItemPropertyForWorkLine::LeadingInteger(const std::u16string& text) {
    return CStringHelper::LeadingInteger(text);
}

void CWFItemPropertyForWorkLine::CreateFrom() {
    if (!IsValid()) return;
    CWFItemPropertyBase::CreateFrom();

    const LONG color = m_pObject->GetPropertyLongValue(u"LineColor").second;
    const LONG style = m_pObject->GetPropertyLongValue(u"LineType").second;
    const LONG width = m_pObject->GetPropertyLongValue(u"LineWidth").second;
    const LONG route = m_pObject->GetPropertyLongValue(u"DrawLineType").second;

    auto* colorRow = new CColorPropertyRow(u"颜色", static_cast<COLORREF>(color));
    auto* styleRow = new CLineStylePropertyRow(u"线型", style);
    // A stored width of 0 is shown as 1, and Save then writes 1. A width of 12 keeps its text
    // although the options end at 7.
    auto* widthRow =
        new CPropertyRow(u"大小", platform::FromUtf8(std::to_string(width < 1 ? 1 : width)));
    for (int w = 1; w <= 7; ++w) widthRow->AddOption(platform::FromUtf8(std::to_string(w)));
    // Any value other than the first two falls to the last text: a stored 5 shows as kFromBottom
    // and is saved as WFLDT_VERT_FROM_BOTTOM.
    const char16_t* shown = route == CDrawLine::WFLDT_STRAIGHT        ? kStraight
                            : route == CDrawLine::WFLDT_VERT_FROM_TOP ? kFromTop
                                                                      : kFromBottom;
    auto* directionRow = new CPropertyRow(u"方向", std::u16string(shown));
    for (const char16_t* option : {kStraight, kFromTop, kFromBottom})
        directionRow->AddOption(option);

    AddBasicRow(colorRow);
    AddBasicRow(styleRow);
    AddBasicRow(widthRow);
    AddBasicRow(directionRow);
    CreateExtendProperties();
}

void CWFItemPropertyForWorkLine::Save() {
    if (!IsValid()) return;
    // Must precede the base Save, which already writes to the element.
    CheckMasterObject();
    CWFItemPropertyBase::Save();
    // The cast gives null for a missing row and for a row of another type; "LineColor" then keeps
    // its value.
    if (const auto* row = dynamic_cast<const CColorPropertyRow*>(GetBasicRow(kColorRow))) {
        m_pObject->SetLongValue(u"LineColor", static_cast<LONG>(row->GetColor()));
    }
    if (const auto* row = dynamic_cast<const CLineStylePropertyRow*>(GetBasicRow(kStyleRow))) {
        m_pObject->SetLongValue(u"LineType", row->GetStyle());
    }
    if (const CPropertyRow* row = GetBasicRow(kWidthRow)) {
        // The text "12px" stores 12, while "abc" stores 0.
        m_pObject->SetLongValue(u"LineWidth", LeadingInteger(row->GetValueText()));
    }
    if (const CPropertyRow* row = GetBasicRow(kDirectionRow)) {
        const std::u16string text = row->GetValueText();
        const LONG route = text == kFromTop      ? CDrawLine::WFLDT_VERT_FROM_TOP
                           : text == kFromBottom ? CDrawLine::WFLDT_VERT_FROM_BOTTOM
                                                 : CDrawLine::WFLDT_STRAIGHT;
        m_pObject->SetLongValue(u"DrawLineType", route);
    }
    SaveExtendProperties();
}
