#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/CAppConfigHelper.h"
#include "model/CDrawWorkNode.h"
#include "platform/CDC.h"
#include "platform/CImageCache.h"
#include "platform/SafeInt.h"

using platform::Clamp32;

namespace {

constexpr const char16_t* kImageFolder = u"ComponentCfg/AssemblyProcess/wf_images";
constexpr COLORREF kTransparentColor = 0xFFFFFF;
constexpr int kCaptionGap = 7;
constexpr int kSelectionInflation = 2;

char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EndsWithIgnoringCase(const std::u16string& s, std::u16string_view ext) {
    if (s.size() < ext.size()) return false;
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (Lower(s[s.size() - ext.size() + i]) != ext[i]) return false;
    return true;
}

// Whether folder + "/" + name resolves to an entry right inside the picture
// folder: name must be one file name, neither "." nor "..", without a
// separator (a backslash counts: routes drawn elsewhere use it between
// folders) and without a NUL, which would cut the path short when the file
// is opened. A plain name that merely holds dots ("v1..2.bmp") is a picture
// like any other. Tested on the characters: normalising the path costs more
// than a microsecond per node, a tenth of a second on a route of 100,000.
bool StaysInFolder(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(std::u16string_view(u"/\\\0", 3)) == name.npos;
}

// Restores the background mode however the drawing ends.
class CBkModeGuard {
public:
    CBkModeGuard(CDC* dc, int mode) : m_dc(dc), m_old(dc->SetBkMode(mode)) {}
    ~CBkModeGuard() { m_dc->SetBkMode(m_old); }
    CBkModeGuard(const CBkModeGuard&) = delete;
    CBkModeGuard& operator=(const CBkModeGuard&) = delete;

private:
    CDC* m_dc;
    int m_old;
};

// The caption band's height as a negative character height. A record's
// font height is that value (the usual case: -13 gives a band of 20). A
// height of 0 asks for the context's default size, and a positive one is a
// cell height: the band is then as tall as the selected font's line, so
// the caption is not clipped to the gap alone (or drawn over the picture).
std::int64_t CaptionHeight(const CDC& dc, const LOGFONTW& lf, bool fontSelected) {
    if (lf.lfHeight < 0 || !fontSelected) return lf.lfHeight;
    return -std::int64_t{dc.GetTextExtent(u" ").cy};
}

}  // namespace

std::u16string CDrawWorkNode::ImageName() {
    if (const GenericValue2* image = FindMemberValue("image"); image && image->IsObject()) {
        // The usual case, read in place: a view would cost an object per node.
        const auto it = image->FindMember("image");
        if (it != image->MemberEnd() && it->value.IsString()) {
            return platform::FromUtf8(
                std::string_view(it->value.GetString(), it->value.GetStringLength()));
        }
        return {};
    }
    // Adds an empty "image" object, or raises when "image" is not one.
    std::unique_ptr<CJsonObject> view(GetImage());
    return view->GetPropertyStringValue(u"image").second;
}

void CDrawWorkNode::LoadCustomImage() {
    wfmodel::NoteDrawChange(this);
    const std::u16string name = ImageName();
    if (!StaysInFolder(name)) return;

    std::u16string folder;
    CAppConfigHelper::GetConfigPath(u"", kImageFolder, folder);
    const std::u16string path = folder + u"/" + name;
    const std::string file = platform::ToUtf8(path);

    // The cache checks that the file exists and is unchanged; a picture made
    // from one file at one size is shared by every node showing it.
    std::shared_ptr<const CBitmapData> data;
    if (EndsWithIgnoringCase(path, u"bmp")) {
        const COLORREF key = kTransparentColor;
        data = CImageCache::Instance().Load(file, CImageCache::Kind::Bmp, m_rect.Width(),
                                            m_rect.Height(), &key);
    } else if (EndsWithIgnoringCase(path, u"png")) {
        data = CImageCache::Instance().Load(file, CImageCache::Kind::Png);
    } else {
        return;
    }
    if (data) m_bitmap.Attach(std::move(data));
}

void CDrawWorkNode::Draw(CDC* pDC, CDrawTemplate*, CDrawProcess*) {
    if (!pDC) return;
    CBkModeGuard bkMode(pDC, TRANSPARENT);
    if (m_bitmap.IsEmpty()) return;  // a node without a picture shows nothing

    const std::int64_t w = m_bitmap.GetWidth();
    const std::int64_t h = m_bitmap.GetHeight();
    CRect marks = m_rect;
    marks.InflateRect(kSelectionInflation, kSelectionInflation);

    DrawTransparentBmp(pDC, m_ptLocation, kTransparentColor, m_bitmap);

    // A record without "Font" draws with an all-zero description.
    LOGFONTW lf{};
    GetFont(lf);
    // A font the context refuses (an absurd size in the record) leaves the
    // caption out; the picture and the marks are still drawn.
    CFont font;
    const bool haveFont = font.CreateFontIndirect(lf);
    const CFont oldFont = haveFont ? pDC->SelectFont(font) : CFont();
    const std::int64_t H = CaptionHeight(*pDC, lf, haveFont);
    CRect caption(Clamp32(m_rect.left - w), 0, Clamp32(m_rect.right + w), 0);
    if (GetTextPosition() == TP_ABOVE) {
        caption.top = Clamp32(m_ptLocation.y + H - kCaptionGap);
        caption.bottom = m_ptLocation.y;
    } else {
        caption.top = Clamp32(m_ptLocation.y + h);
        caption.bottom = Clamp32(m_ptLocation.y + h - H + kCaptionGap);
    }

    if (haveFont) {
        const COLORREF oldColor = pDC->SetTextColor(GetFontColor());
        pDC->DrawText(GetName(), caption, DT_CENTER);
        pDC->SetTextColor(oldColor);
        pDC->SelectFont(oldFont);
    }

    if (m_nCurSelected) DrawRect(pDC, marks);
    m_size = CSize(caption.right, m_rect.bottom);
}
