/*
 * Keeps the state shared by all drawn elements, namely size, selection and caption font, and moves
 * it between fields and the JSON record. Construction through Init fills in a font and font colour
 * where the record has none. PrevSave writes the size into the record before saving, and
 * CreateFromObject reads it back after loading. The font has no field of its own: SetFont and
 * GetFont work on the record directly.
 */
#include "model/CDrawObject.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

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

std::uint64_t NextCreationSeq() {
    // Relaxed order is enough, because the numbers only have to be distinct and increasing; no
    // other data is published through the counter.
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::vector<LONG>& ScratchInts() {
    // The vector is shared by all readers on the thread, so its contents hold only until the next
    // read. Copy out what is needed before reading another array.
    thread_local std::vector<LONG> scratch;
    return scratch;
}

}  // namespace wfmodel

// During construction a virtual call would not reach a derived override, so the class is named
// outright. A derived class has to run its own initialisation.
CDrawObject::CDrawObject() { CDrawObject::Init(); }

CDrawObject::CDrawObject(GenericDocument2* document, GenericValue2* value)
    : CGeneralObject(document, value) {
    CDrawObject::Init();
}

void CDrawObject::Init() {
    wfmodel::NoteDrawChange(this);
    m_size = CSize(0, 0);
    m_nCurSelected = 0;
    // Defaults are written only where the member is absent, so a record that already has a colour
    // or font keeps it.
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
    // The scan is bounded by the array size, so a face name that fills the whole array without a
    // terminator still ends there.
    size_t len = 0;
    while (len < LF_FACESIZE && lf.lfFaceName[len] != 0) ++len;
    const std::string family = platform::ToUtf8(std::u16string_view(lf.lfFaceName, len));
    // Passing the allocator makes the value copy the text; family is a local string and is gone
    // when this function returns.
    font.AddMember(
        "family",
        GenericValue2(family.data(), static_cast<rapidjson::SizeType>(family.size()), alloc),
        alloc);
    return font;
}

bool CDrawObject::SetFont(const LOGFONTW& lf) {
    // The unique_ptr owns the wrapper object, whether it was made for an existing member or a
    // newly allocated one.
    std::unique_ptr<CJsonObject> font(IsExist(u"Font")
                                          ? GetObjectValue<CJsonObject>(*this, u"Font")
                                          : AllocateObjectValue(*this, u"Font").second);
    // Members of an existing "Font" are replaced in place; others it holds stay.
    font->CopyMembersFrom(FontValue(lf, GetAllocator()));
    return true;
}

bool CDrawObject::GetFont(LOGFONTW& lf) const {
    // Every node reads its font each time it draws, so the description is
    // read in one pass over the members of "Font" instead of a look-up per
    // field. The first member of a name counts, as a look-up finds it; an
    // absent member or one of another type reads as 0 or "".
    const GenericValue2* value = FindMemberValue("Font");
    if (!value) return false;
    // Raised before lf is reset, so the caller's description is still unchanged at this point.
    if (!value->IsObject()) wfjson::RaiseNotObject(u"Font");
    enum Field {
        kCharSet,
        kHeight,
        kWidth,
        kWeight,
        kItalic,
        kStrikeOut,
        kUnderline,
        kQuality,
        kFamily,
        kFields
    };
    // The order must match the Field enumeration, which indexes this table. kFamily has to stay
    // last among the names, because numbers has room just for the fields before it.
    static constexpr std::string_view kNames[kFields] = {"charset",   "height",  "width",
                                                         "weight",    "italic",  "strikethrough",
                                                         "underline", "quality", "family"};
    LONG numbers[kFamily] = {};
    bool seen[kFields] = {};
    lf = LOGFONTW();
    for (const auto& member : value->GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        int f = 0;
        while (f < kFields && (seen[f] || name != kNames[f])) ++f;
        // Unknown names and repeats end here. If "height" occurs twice, the second finds
        // seen[kHeight] set, matches no other name and is skipped, so the first value stands.
        if (f == kFields) continue;
        seen[f] = true;
        if (f != kFamily) {
            if (!wfjson::ToLong(member.value, numbers[f])) numbers[f] = 0;
        } else if (member.value.IsString()) {
            const std::u16string face = platform::FromUtf8(
                std::string_view(member.value.GetString(), member.value.GetStringLength()));
            // At most LF_FACESIZE - 1 units are copied, which leaves the last unit of the freshly
            // reset array as terminator. Longer names are cut.
            face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
        }
    }
    // The cast keeps the low 8 bits: 134 passes unchanged, while 256 would become 0.
    lf.lfCharSet = static_cast<BYTE>(numbers[kCharSet]);
    lf.lfHeight = numbers[kHeight];
    lf.lfWidth = numbers[kWidth];
    lf.lfWeight = numbers[kWeight];
    lf.lfItalic = static_cast<BYTE>(numbers[kItalic]);
    lf.lfStrikeOut = static_cast<BYTE>(numbers[kStrikeOut]);
    lf.lfUnderline = static_cast<BYTE>(numbers[kUnderline]);
    lf.lfQuality = static_cast<BYTE>(numbers[kQuality]);
    return true;
}

void CDrawObject::PrevSave() {
    const LONG size[] = {m_size.cx, m_size.cy};
    SetIntArrayValue("Size", size, 2);
}

void CDrawObject::CreateFromObject() { ReadSize(FindMemberValue("Size")); }

void CDrawObject::ReadSize(const GenericValue2* value) {
    wfmodel::NoteDrawChange(this);
    // A missing or empty array keeps the field's previous value.
    std::vector<LONG>& size = wfmodel::ScratchInts();
    // The flag needs exactly two integers. An array of another length is still used below, but
    // does not count as what PrevSave would write.
    m_bStoredAsSaved = ReadIntArray(value, size) && size.size() == 2;
    // The first entry is the width and the last the height, so [120, 80] reads as 120 x 80.
    if (!size.empty()) m_size = CSize(size.front(), size.back());
}
