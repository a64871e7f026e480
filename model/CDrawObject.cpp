#include "model/CDrawObject.h"

#include <memory>

#include "foundation/JsonMemberAccess.h"

IMPLEMENT_DYNCREATE(CDrawObject, CGeneralObject)

namespace wfmodel {

LOGFONTW DefaultFont() {
    LOGFONTW lf;
    lf.lfHeight = -13;
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = 1;
    const std::u16string face = u"宋体";
    face.copy(lf.lfFaceName, face.size());
    return lf;
}

std::vector<LONG>& ScratchInts() {
    thread_local std::vector<LONG> scratch;
    return scratch;
}

}  // namespace wfmodel

CDrawObject::CDrawObject() { CDrawObject::Init(); }

CDrawObject::CDrawObject(GenericDocument2* document, GenericValue2* value) : CGeneralObject(document, value) {
    CDrawObject::Init();
}

void CDrawObject::Init() {
    m_size = CSize(0, 0);
    m_nCurSelected = 0;
    // Every record is built with these defaults, so they are written straight
    // into the value: the same members SetFontColor and SetFont write.
    if (!FindMemberValue("FontColor")) {
        GenericValue2 color(0);
        SetMemberValue("FontColor", color);
    }
    if (!FindMemberValue("Font")) {
        auto& alloc = GetAllocator();
        GenericValue2 font(rapidjson::kObjectType);
        font.AddMember("charset", GB2312_CHARSET, alloc);
        font.AddMember("height", -13, alloc);
        font.AddMember("width", 0, alloc);
        font.AddMember("weight", FW_NORMAL, alloc);
        font.AddMember("italic", 0, alloc);
        font.AddMember("strikethrough", 0, alloc);
        font.AddMember("underline", 0, alloc);
        font.AddMember("quality", 1, alloc);
        font.AddMember("family", "宋体", alloc);
        SetMemberValue("Font", font);
    }
}

bool CDrawObject::SetFont(const LOGFONTW& lf) {
    std::unique_ptr<CJsonObject> font(IsExist(u"Font") ? GetObjectValue<CJsonObject>(*this, u"Font")
                                                       : AllocateObjectValue(*this, u"Font").second);
    font->SetLongValue(u"charset", lf.lfCharSet);
    font->SetLongValue(u"height", lf.lfHeight);
    font->SetLongValue(u"width", lf.lfWidth);
    font->SetLongValue(u"weight", lf.lfWeight);
    font->SetLongValue(u"italic", lf.lfItalic);
    font->SetLongValue(u"strikethrough", lf.lfStrikeOut);
    font->SetLongValue(u"underline", lf.lfUnderline);
    font->SetLongValue(u"quality", lf.lfQuality);
    size_t len = 0;
    while (len < LF_FACESIZE && lf.lfFaceName[len] != 0) ++len;
    font->SetStringValue(u"family", std::u16string(lf.lfFaceName, len));
    return true;
}

bool CDrawObject::GetFont(LOGFONTW& lf) const {
    if (!IsExist(u"Font")) return false;
    std::unique_ptr<CJsonObject> font(GetObjectValue<CJsonObject>(*this, u"Font"));
    lf = LOGFONTW();
    lf.lfCharSet = static_cast<BYTE>(font->GetLongValue(u"charset"));
    lf.lfHeight = font->GetLongValue(u"height");
    lf.lfWidth = font->GetLongValue(u"width");
    lf.lfWeight = font->GetLongValue(u"weight");
    lf.lfItalic = static_cast<BYTE>(font->GetLongValue(u"italic"));
    lf.lfStrikeOut = static_cast<BYTE>(font->GetLongValue(u"strikethrough"));
    lf.lfUnderline = static_cast<BYTE>(font->GetLongValue(u"underline"));
    lf.lfQuality = static_cast<BYTE>(font->GetLongValue(u"quality"));
    const std::u16string face = font->GetStringValue(u"family");
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return true;
}

void CDrawObject::PrevSave() {
    const LONG size[] = {m_size.cx, m_size.cy};
    SetIntArrayValue("Size", size, 2);
}

void CDrawObject::CreateFromObject() {
    // A missing or empty array keeps the field's previous value.
    std::vector<LONG>& size = wfmodel::ScratchInts();
    GetIntArrayValue("Size", size);
    if (!size.empty()) m_size = CSize(size.front(), size.back());
}
