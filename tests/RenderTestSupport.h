#pragma once
// Helpers of the rendering tests: reading device pixels, writing picture
// fixtures, and pointing the configuration root at a scratch folder.
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/CImageCache.h"
#include "platform/qt/CQtDC.h"
#include "support/TestSupport.h"

namespace wftest {

// 0x00RRGGBB of a device pixel, whatever the context's mapping.
inline std::uint32_t Rgb(const CQtDC& dc, int x, int y) {
    return dc.GetImage().pixel(x, y) & 0x00FFFFFFu;
}

// Pixels that differ from the background, with their bounding box.
struct Ink {
    int count = 0;
    CRect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
};
inline Ink InkOf(const CQtDC& dc, const CRect& area, std::uint32_t background = 0xFFFFFF) {
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Rgb(dc, x, y) != background) {
                ++ink.count;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
            }
    return ink;
}

// A 24-bit bitmap file; colour(x, y) gives 0x00RRGGBB.
inline void WriteBmp(const std::filesystem::path& path, int w, int h,
                     const std::function<std::uint32_t(int, int)>& colour) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> b(54 + static_cast<std::size_t>(row) * h, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            unsigned char* p = &b[54 + static_cast<std::size_t>(h - 1 - y) * row + x * 3];
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
        }
    WriteFile(path, std::string(b.begin(), b.end()));
}

// A PNG file with alpha; colour(x, y) gives 0xAARRGGBB.
inline void WritePng(const std::filesystem::path& path, int w, int h,
                     const std::function<std::uint32_t(int, int)>& colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colour(x, y));
    image.save(QString::fromStdString(path.string()), "PNG");
}

// Points the configuration root at a scratch folder holding an empty
// picture folder, and empties the picture cache, for the object's lifetime.
class ScratchConfig {
public:
    ScratchConfig() {
        const char* old = std::getenv("WFDESIGNER_CONFIG_ROOT");
        if (old) m_previous = old;
        m_hadPrevious = old != nullptr;
        std::filesystem::create_directories(Pictures());
        setenv("WFDESIGNER_CONFIG_ROOT", m_dir.Path().c_str(), 1);
        CImageCache::Instance().Clear();
    }
    ~ScratchConfig() {
        if (m_hadPrevious) setenv("WFDESIGNER_CONFIG_ROOT", m_previous.c_str(), 1);
        else unsetenv("WFDESIGNER_CONFIG_ROOT");
        CImageCache::Instance().Clear();
    }
    std::filesystem::path Pictures() const {
        return m_dir.Path() / "ComponentCfg/AssemblyProcess/wf_images";
    }
    const std::filesystem::path& Root() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::string m_previous;
    bool m_hadPrevious = false;
};

}  // namespace wftest
