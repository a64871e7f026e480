/*
 * Derives a copy of a picture with one colour made transparent and keeps the latest copy with the
 * source buffer, under its mutex; another colour replaces it.
 */
#include "platform/CBitmap.h"

CBitmap CBitmap::WithTransparentColor(COLORREF key) const {
    if (IsEmpty()) return CBitmap();
    const CBitmapData& src = *m_data;
    std::lock_guard<std::mutex> lock(src.derivedMutex);
    if (src.keyed && src.keyedColor == key) return CBitmap(src.keyed);

    // Pixels are 0xAARRGGBB, the key 0x00BBGGRR.
    const std::uint32_t rgb = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
    // Key 0x00112233 becomes rgb 0x00332211, whose zero top byte also serves as alpha 0.
    auto out = std::make_shared<CBitmapData>();
    out->width = src.width;
    out->height = src.height;
    out->pixels = src.pixels;
    for (std::uint32_t& p : out->pixels)
        if ((p & 0x00FFFFFFu) == rgb) p = rgb;
    src.keyed = out;
    src.keyedColor = key;
    return CBitmap(src.keyed);
}
