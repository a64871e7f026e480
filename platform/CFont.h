#pragma once
// A font created from a LOGFONTW description (see CPen.h for how it is
// selected). Heights follow the usual rule: negative is the character (em)
// height, positive the cell height, zero a default height, all in logical
// units.
#include <cstdlib>
#include <cstring>

#include "platform/LogFont.h"

class CFont {
public:
    // Larger heights or widths are refused: a record holding such a value
    // would otherwise make the renderer raster glyphs of gigantic size.
    static constexpr long long kMaxFontExtent = 4096;

    CFont() = default;

    bool CreateFontIndirect(const LOGFONTW& lf) {
        if (std::llabs(static_cast<long long>(lf.lfHeight)) > kMaxFontExtent ||
            std::llabs(static_cast<long long>(lf.lfWidth)) > kMaxFontExtent)
            return false;
        m_lf = lf;
        m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
        m_created = true;
        return true;
    }
    void DeleteObject() { *this = CFont(); }

    // False for a default-constructed font; a device context then uses its
    // default face at its default height.
    bool IsCreated() const { return m_created; }
    const LOGFONTW& GetLogFont() const { return m_lf; }

    bool operator==(const CFont& o) const {
        return m_created == o.m_created && std::memcmp(&m_lf, &o.m_lf, sizeof m_lf) == 0;
    }

private:
    LOGFONTW m_lf{};
    bool m_created = false;
};
