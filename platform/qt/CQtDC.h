#pragma once
// The device context over Qt's raster engine: a QPainter on a QImage. A
// context either owns its image (a memory context) or paints on an image
// that the caller keeps alive for the context's lifetime. It can also paint
// on any other paint device (an SVG or PDF generator): such a context has
// no pixels to read back, and its raster operations are the device's.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CDC.h"

class QImage;
class QPaintDevice;
namespace wf {
enum class WriteStatus;
}

class CQtDC : public CDC {
public:
    // A memory context over a new opaque image of that size, filled white.
    // IsValid is false when the image could not be allocated.
    explicit CQtDC(CSize size);
    // The same at a device-pixel ratio: the image holds ratio x size pixels
    // (rounded up) and every drawing call stays in the size's units, so a
    // high-density screen shows text and lines at its own resolution. Pixel
    // words are not handed out at a ratio other than 1 (a word would not be
    // a unit); GetPixel reads the first pixel of the unit.
    CQtDC(CSize size, double ratio);
    // Paints on the caller's image (32-bit formats; raster operations need
    // QImage::Format_RGB32 or Format_ARGB32_Premultiplied).
    explicit CQtDC(QImage& target);
    // Paints on the caller's device, kept alive for the context's lifetime;
    // the surface size is the device's size in its own units.
    explicit CQtDC(QPaintDevice& device);
    ~CQtDC() override;

    bool IsValid() const;
    // The image painted on; a null image for a context over another device.
    const QImage& GetImage() const;
    // Pixels per unit of the image painted on (1 but for a context made at
    // a ratio, or over an image that has one).
    double GetRatio() const;

    // Writes the surface as a PNG file with the library's file writer
    // (platform/AtomicFile.h): a failed write leaves no partial file, and a
    // link at path is replaced, not followed, and a path taken by something
    // other than a file is refused. On failure *error says why.
    wf::WriteStatus SavePng(const std::string& path, std::string* error = nullptr) const;

    std::unique_ptr<CDC> CreateCompatibleDC(CSize size) const override;
    CSize GetSurfaceSize() const override;

    // Qt draws text only inside a GUI application object. Creates one for
    // the process when none exists (on the offscreen platform unless
    // QT_QPA_PLATFORM says otherwise); every context calls it.
    static void EnsureGuiApplication();

    // Texts this thread's contexts have given the text engine to measure
    // their width; a text measured once in a font is not measured again.
    static std::uint64_t TextsMeasured();

    // Face used for every face name that is not installed, "宋体" included;
    // it has Chinese glyphs.
    static const char* FallbackFace();

protected:
    void DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int rop2, int bkMode,
                        COLORREF bkColor) override;
    void DeviceFill(const CRect& rect, COLORREF color) override;
    void DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF color,
                    const CRect* clip) override;
    CSize DeviceTextExtent(const CString& text, const LOGFONTW& font) const override;
    void DeviceBitmap(const CRect& dest, const CBitmap& bitmap) override;
    bool DeviceBlt(const CRect& dest, CDC& src, const CRect& srcRect, DWORD rop) override;
    COLORREF DevicePixel(CPoint p) const override;
    std::uint32_t* DeviceBits(std::ptrdiff_t& stride) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
