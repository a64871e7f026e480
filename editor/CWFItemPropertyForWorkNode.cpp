/*
 * Adds the caption position to a work node's basic rows, translating between the stored number and
 * one of two texts. Save finds the row by its fixed position.
 */
#include "editor/CWFItemPropertyForWorkNode.h"

#include "model/CDrawWorkNode.h"

namespace {
constexpr const char16_t* kAbove = u"工位上方";
constexpr const char16_t* kBelow = u"工位下方";
constexpr int kTextPositionRow = 3;
}  // namespace

void CWFItemPropertyForWorkNode::CreateFrom() {
    if (!IsValid()) return;
    CWFItemPropertyBase::CreateFrom();
    const LONG position = m_pObject->GetPropertyLongValue(u"TextPosition").second;
    // Any stored value but TP_ABOVE shows as kBelow, so saving an untouched page turns a 5 into
    // TP_BELOW.
    auto* row = new CPropertyRow(
        u"字体位置", std::u16string(position == CDrawWorkNode::TP_ABOVE ? kAbove : kBelow));
    row->AddOption(kAbove);
    row->AddOption(kBelow);
    AddBasicRow(row);
    CreateExtendProperties();
}

void CWFItemPropertyForWorkNode::Save() {
    if (!IsValid()) return;
    CheckMasterObject();
    CWFItemPropertyBase::Save();
    // Without this row "TextPosition" stays as stored, but the extended values are still saved.
    if (const CPropertyRow* row = GetBasicRow(kTextPositionRow)) {
        m_pObject->SetLongValue(u"TextPosition", row->GetValueText() == kAbove
                                                     ? CDrawWorkNode::TP_ABOVE
                                                     : CDrawWorkNode::TP_BELOW);
    }
    SaveExtendProperties();
}
