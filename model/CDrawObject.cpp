/*
 * Gives canvas elements their common state and moves it between memory and the JSON record. The
 * caption font lives in the record itself, and SetFont and GetFont translate it to and from a
 * LOGFONTW. The extent lives in m_size and reaches the record only through PrevSave, coming back
 * through CreateFromObject. Init supplies a default font and colour where a record has none.
 */
#include "model/CDrawObject.h"

#include <atomic>
#include <memory>
#include <string>

#include "foundation/JsonMemberAccess.h"

IMPLEMENT_DYNCREATE(CDrawObject, CGeneralObject)

namespace wfmodel {

LOGFONTW DefaultFont() {
    LOGFONTW lf;
    // By the Windows convention a negative height is the character height, without the cell's
    // internal leading.
    lf.lfHeight = -13;
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = 1;
    const std::u16string face = u"宋体";
    face.copy(lf.lfFaceName, face.size());
    return lf;
}

std::uint64_t NextCreationSeq() {
    static std::atomic<std::uint64_t> next{0};
    // Relaxed order is enough: the numbers only have to be distinct and rising, and no other data
    // is published through them.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Callers on one thread share this vector, so its contents must be used up before the next call
// that fills it.
std::vector<LONG>& ScratchInts() {
    thread_local std::vector<LONG> scratch;
    return scratch;
}

}  // namespace wfmodel

// A virtual call made here would not reach a derived Init, so a derived class has to run its own
// start-up from its own constructor.
CDrawObject::CDrawObject() { CDrawObject::Init(); }

CDrawObject::CDrawObject(GenericDocument2* document, GenericValue2* value)
    : CGeneralObject(document, value) {
    CDrawObject::Init();
}

void CDrawObject::Init() {
    wfmodel::NoteDrawChange(this);
    m_size = CSize(0, 0);
    m_nCurSelected = 0;
    // Only absent members are written, so a record that already has a colour or font keeps it.
    if (!FindMemberValue("FontColor")) {
        GenericValue2 color(0);
        SetMemberValue("FontColor", color);
    }
    if (!FindMemberValue("Font")) {
        GenericValue2 font = FontValue(wfmodel::DefaultFont(), GetAllocator());
        SetMemberValue("Font", font);
    }
}

// The "Font" object of a font description, members in the order the record
// stores them. Escapement, orientation, precisions and pitch are not stored.
GenericValue2 CDrawObject::FontValue(const LOGFONTW& lf, GenericAllocator2& alloc) {
    GenericValue2 font(rapidjson::kObjectType);
    font.AddMember("charset", static_cast<int>(lf.lfCharSet), alloc);
    font.AddMember("height", static_cast<int>(lf.lfHeight), alloc);
    font.AddMember("width", static_cast<int>(lf.lfWidth), alloc);
    font.AddMember("weight", static_cast<int>(lf.lfWeight), alloc);
    font.AddMember("italic", static_cast<int>(lf.lfItalic), alloc);
    font.AddMember("strikethrough", static_cast<int>(lf.lfStrikeOut), alloc);
    font.AddMember("underline", static_cast<int>(lf.lfUnderline), alloc);
    font.AddMember("quality", static_cast<int>(lf.lfQuality), alloc);
    // The scan is bounded because a name may fill the whole array without a terminator.
    size_t len = 0;
    while (len < LF_FACESIZE && lf.lfFaceName[len] != 0) ++len;
    const std::string family = platform::ToUtf8(std::u16string_view(lf.lfFaceName, len));
    // Passing the allocator makes rapidjson copy the text; a mere reference would dangle once the
    // local string is gone.
    font.AddMember(
        "family",
        GenericValue2(family.data(), static_cast<rapidjson::SizeType>(family.size()), alloc),
        alloc);
    return font;
}

bool CDrawObject::SetFont(const LOGFONTW& lf) {
    std::unique_ptr<CJsonObject> font(IsExist(u"Font")
                                          ? GetObjectValue<CJsonObject>(*this, u"Font")
                                          : AllocateObjectValue(*this, u"Font").second);
    // Members of an existing "Font" are replaced in place; others it holds stay.
    font->CopyMembersFrom(FontValue(lf, GetAllocator()));
    return true;
}

bool CDrawObject::GetFont(LOGFONTW& lf) const {
    if (!IsExist(u"Font")) return false;
    std::unique_ptr<CJsonObject> font(GetObjectValue<CJsonObject>(*this, u"Font"));
    // Members the record does not store start from their LOGFONTW() values and not from what the
    // caller passed in.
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
    // One place is held back so that a long family name still ends in a terminator.
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return true;
}

void CDrawObject::PrevSave() {
    const LONG size[] = {m_size.cx, m_size.cy};
    SetIntArrayValue("Size", size, 2);
}

void CDrawObject::CreateFromObject() {
    wfmodel::NoteDrawChange(this);
    // A missing or empty array keeps the field's previous value.
    std::vector<LONG>& size = wfmodel::ScratchInts();
    GetIntArrayValue("Size", size);
    // The first entry is the width and the last the height, so a stored [7] gives 7 x 7.
    if (!size.empty()) m_size = CSize(size.front(), size.back());
}
