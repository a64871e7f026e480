#include "platform/qt/CQtDC.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* kFallbackFace = "WenQuanYi Micro Hei";
constexpr int kDefaultPixelSize = 12;  // a font of height 0
constexpr BYTE NONANTIALIASED_QUALITY = 3;

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QString ToQString(const CString& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Pen raster operations R2_BLACK (1) .. R2_WHITE (16) as composition modes;
// the two constant ones paint their colour with CompositionMode_Source.
QPainter::CompositionMode Rop2Mode(int rop2) {
    switch (rop2) {
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;  // ~(P | D)
    case 3: return QPainter::RasterOp_NotSourceAndDestination;     // ~P & D
    case 4: return QPainter::RasterOp_NotSource;                   // ~P
    case 5: return QPainter::RasterOp_SourceAndNotDestination;     // P & ~D
    case R2_NOT: return QPainter::RasterOp_NotDestination;         // ~D
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;   // ~(P & D)
    case 9: return QPainter::RasterOp_SourceAndDestination;        // P & D
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;  // ~(P ^ D)
    case 12: return QPainter::RasterOp_NotSourceOrDestination;     // ~P | D
    case 14: return QPainter::RasterOp_SourceOrNotDestination;     // P | ~D
    case 15: return QPainter::RasterOp_SourceOrDestination;        // P | D
    default: return QPainter::CompositionMode_Source;              // copy, black, white
    }
}

// Dash patterns in pixels of one-pixel pens, close to the usual system ones.
QList<qreal> DashPattern(int style) {
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

struct FontEntry {
    QFont font;
    QFontMetrics metrics;
};

std::string FontKey(const LOGFONTW& lf) {
    return std::string(reinterpret_cast<const char*>(&lf), sizeof lf);
}

QFont MakeFont(const LOGFONTW& lf) {
    std::size_t len = 0;
    while (len < LF_FACESIZE && lf.lfFaceName[len]) ++len;
    const QString face = QString::fromUtf16(lf.lfFaceName, static_cast<qsizetype>(len));
    QFont font;
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        font.setFamilies({face, QString::fromLatin1(kFallbackFace)});
    else
        font.setFamilies({QString::fromLatin1(kFallbackFace)});

    int pixels = kDefaultPixelSize;
    if (lf.lfHeight < 0) {
        pixels = static_cast<int>(std::clamp(-static_cast<long long>(lf.lfHeight), 1LL, 16384LL));
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height (ascent + descent).
        QFont probe = font;
        probe.setPixelSize(100);
        const int cell = std::max(1, QFontMetrics(probe).height());
        pixels = std::max(1, static_cast<int>(std::lround(lf.lfHeight * 100.0 / cell)));
    }
    font.setPixelSize(pixels);
    font.setWeight(lf.lfWeight <= 0 ? QFont::Normal
                                    : static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
    if (lf.lfWidth != 0) {
        const int natural = std::max(1, QFontMetrics(font).averageCharWidth());
        const long long width = std::llabs(static_cast<long long>(lf.lfWidth));
        font.setStretch(static_cast<int>(std::clamp<long long>(width * 100 / natural, 1, 4000)));
    }
    return font;
}

}  // namespace

struct CQtDC::Impl {
    QImage owned;
    QImage* image = nullptr;
    QPainter painter;
    mutable std::unordered_map<std::string, FontEntry> fonts;

    const FontEntry& Font(const LOGFONTW& lf) const {
        const std::string key = FontKey(lf);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        if (fonts.size() >= 64) fonts.clear();
        QFont font = MakeFont(lf);
        QFontMetrics metrics(font, image);
        return fonts.emplace(key, FontEntry{font, metrics}).first->second;
    }
};

namespace {

QtMessageHandler g_previousHandler = nullptr;

// An application made only to draw into images has no use for a runtime
// folder; Qt's complaint that none is set is not passed on.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

void CQtDC::EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(QuietHandler);
    static int argc = 1;
    static char name[] = "wfdesigner";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; destroying it at exit would race with
    // other static objects that still hold fonts.
    new QGuiApplication(argc, argv);
    QFont::insertSubstitution(QStringLiteral("宋体"), QString::fromLatin1(kFallbackFace));
}

const char* CQtDC::FallbackFace() { return kFallbackFace; }

CQtDC::CQtDC(CSize size) : m_impl(std::make_unique<Impl>()) {
    EnsureGuiApplication();
    if (size.cx > 0 && size.cy > 0 && size.cx <= kMaxSurfaceSide && size.cy <= kMaxSurfaceSide &&
        static_cast<long long>(size.cx) * size.cy <= kMaxSurfacePixels) {
        m_impl->owned = QImage(size.cx, size.cy, QImage::Format_RGB32);
        if (!m_impl->owned.isNull()) m_impl->owned.fill(Qt::white);
    }
    m_impl->image = &m_impl->owned;
    if (!m_impl->owned.isNull()) m_impl->painter.begin(m_impl->image);
}

CQtDC::CQtDC(QImage& target) : m_impl(std::make_unique<Impl>()) {
    EnsureGuiApplication();
    m_impl->image = &target;
    if (!target.isNull()) m_impl->painter.begin(&target);
}

CQtDC::~CQtDC() {
    if (m_impl->painter.isActive()) m_impl->painter.end();
}

bool CQtDC::IsValid() const { return m_impl->painter.isActive(); }

const QImage& CQtDC::GetImage() const { return *m_impl->image; }

bool CQtDC::SavePng(const std::string& path) const {
    if (!IsValid()) return false;
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!m_impl->image->save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::unique_ptr<CDC> CQtDC::CreateCompatibleDC(CSize size) const {
    auto dc = std::make_unique<CQtDC>(size);
    if (!dc->IsValid()) return nullptr;
    return dc;
}

CSize CQtDC::GetSurfaceSize() const { return {m_impl->image->width(), m_impl->image->height()}; }

void CQtDC::DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int rop2, int bkMode,
                           COLORREF bkColor) {
    if (!IsValid()) return;
    QPainter& p = m_impl->painter;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) polygon[i] = QPoint(points[i].x, points[i].y);

    QColor color = ToQColor(pen.color);
    if (rop2 == R2_BLACK) color = Qt::black;
    if (rop2 == R2_WHITE) color = Qt::white;

    // One-pixel pens are cosmetic with flat caps, which leaves out the last
    // pixel of each segment; wider pens have round caps and joins.
    auto makePen = [&](const QColor& c, bool styled) {
        QPen qpen(c, pen.width == 1 ? 0 : pen.width);
        qpen.setCosmetic(pen.width == 1);
        qpen.setCapStyle(pen.width == 1 ? Qt::FlatCap : Qt::RoundCap);
        qpen.setJoinStyle(pen.width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
        if (styled) qpen.setDashPattern(DashPattern(pen.style));
        return qpen;
    };

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(Rop2Mode(rop2));
    const bool styled = pen.style != PS_SOLID;
    if (styled && bkMode == OPAQUE) {
        // The gaps of a styled pen show the background colour.
        p.setPen(makePen(ToQColor(bkColor), false));
        p.drawPolyline(polygon);
    }
    p.setPen(makePen(color, styled));
    p.drawPolyline(polygon);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CQtDC::DeviceFill(const CRect& rect, COLORREF color) {
    if (!IsValid()) return;
    QPainter& p = m_impl->painter;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CQtDC::DeviceText(CPoint pt, const CString& text, const LOGFONTW& font, COLORREF color,
                       const CRect* clip) {
    if (!IsValid()) return;
    QPainter& p = m_impl->painter;
    const FontEntry& entry = m_impl->Font(font);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(entry.font);
    p.setPen(ToQColor(color));
    if (clip) p.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
    p.drawText(QPoint(pt.x, pt.y + entry.metrics.ascent()), ToQString(text));
    if (clip) p.setClipping(false);
}

CSize CQtDC::DeviceTextExtent(const CString& text, const LOGFONTW& font) const {
    EnsureGuiApplication();
    const FontEntry& entry = m_impl->Font(font);
    return {entry.metrics.horizontalAdvance(ToQString(text)), entry.metrics.height()};
}

void CQtDC::DeviceBitmap(const CRect& dest, const CBitmap& bitmap) {
    if (!IsValid() || bitmap.IsEmpty()) return;
    // A read-only view of the shared pixels; no copy is made.
    const QImage source(reinterpret_cast<const uchar*>(bitmap.GetBits()), bitmap.GetWidth(),
                        bitmap.GetHeight(), bitmap.GetWidth() * 4, QImage::Format_ARGB32);
    QPainter& p = m_impl->painter;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(dest.left, dest.top, dest.Width(), dest.Height()), source);
}

bool CQtDC::DeviceBlt(const CRect& dest, CDC& src, const CRect& srcRect, DWORD rop) {
    auto* from = dynamic_cast<CQtDC*>(src.GetRasterSurface());
    if (!IsValid() || !from || !from->IsValid()) return false;
    QImage source = from->GetImage();  // shares the data; a copy only when painting on itself
    if (from == this) source = source.copy();
    QPainter& p = m_impl->painter;
    switch (rop) {
    case SRCCOPY: p.setCompositionMode(QPainter::CompositionMode_Source); break;
    case SRCAND: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: return false;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(dest.left, dest.top, dest.Width(), dest.Height()), source,
                QRect(srcRect.left, srcRect.top, srcRect.Width(), srcRect.Height()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

COLORREF CQtDC::DevicePixel(CPoint pt) const {
    const QImage& image = *m_impl->image;
    if (image.isNull() || pt.x < 0 || pt.y < 0 || pt.x >= image.width() || pt.y >= image.height())
        return CLR_INVALID;
    const QRgb c = image.pixel(pt.x, pt.y);
    return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c)));
}

std::uint32_t* CQtDC::DeviceBits(std::ptrdiff_t& stride) {
    stride = 0;
    QImage& image = *m_impl->image;
    if (!IsValid() || image.height() <= 0) return nullptr;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // The painter draws into this very buffer, so the pixels are written in
    // place without detaching (which would leave the painter on a copy);
    // an image that still shares its pixels with another is not written.
    if (!image.isDetached()) return nullptr;
    stride = image.bytesPerLine() / 4;
    return reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constBits()));
}
