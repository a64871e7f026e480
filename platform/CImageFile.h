#pragma once
// Decoding of picture files into shared pixel buffers: bitmap (BMP) files
// stretched to a requested size and PNG files at their own size with their
// alpha channel. Only these two kinds are decoded.
//
// Bad input fails and returns null: a missing, unreadable, truncated or
// non-image file, a file larger than kMaxFileSize, a picture (declared or
// requested) wider or higher than kMaxSide or with more than kMaxPixels.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CBitmap.h"
#include "platform/Types.h"

class CImageFile {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;
    static constexpr std::uintmax_t kMaxFileSize = 256ULL * 1024 * 1024;

    // A bitmap file as an opaque picture of width x height pixels; an axis
    // of zero or less keeps the file's own size on that axis. When keep is
    // given, pixels of that colour keep exactly that colour through the
    // stretch and other pixels are not blended with it, so a key colour
    // stays a clean key.
    static std::shared_ptr<const CBitmapData> LoadBmp(const std::string& path, int width,
                                                      int height, const COLORREF* keep = nullptr);

    // A PNG file at its own size, alpha kept (not premultiplied).
    static std::shared_ptr<const CBitmapData> LoadPng(const std::string& path);
};
