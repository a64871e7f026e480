#include "platform/qt/CQtDC.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/AtomicFile.h"
#include "platform/qt/QtConvert.h"

namespace {

// Hands what the picture writer produces to the file writer as it comes.
class ChunkDevice : public QIODevice {
public:
    explicit ChunkDevice(const wf::ChunkWrite& write) : m_write(write) {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return m_write(std::string_view(data, static_cast<size_t>(size))) ? size : -1;
    }

private:
    const wf::ChunkWrite& m_write;
};

using wfqt::ToQColor;
using wfqt::ToQRect;
using wfqt::ToQString;

constexpr const char* kFallbackFace = "WenQuanYi Micro Hei";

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
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;           // ~(P & D)
    case 9: return QPainter::RasterOp_SourceAndDestination;                // P & D
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;  // ~(P ^ D)
    case 12: return QPainter::RasterOp_NotSourceOrDestination;             // ~P | D
    case 14: return QPainter::RasterOp_SourceOrNotDestination;             // P | ~D
    case 15: return QPainter::RasterOp_SourceOrDestination;                // P | D
    default: return QPainter::CompositionMode_Source;                      // copy, black, white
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

// Advances of texts in one font on devices of one resolution, shared by
// every context in the thread: a canvas measures each caption on every
// frame that has dropped its kept boxes (a new view, a replaced route), and
// a caption's width does not change between contexts or frames. Two
// generations bound the memory: when the newer one is full it becomes the
// older and a text found only in the older moves back, so a working set up
// to kMaxTexts never misses twice, whatever its order.
class AdvanceTable {
public:
    static constexpr std::size_t kMaxTexts = std::size_t{1} << 17;

    // The table of font key (the LOGFONTW's bytes and the device's
    // resolution), made on first use. Past 64 fonts the thread lets go of
    // the tables, which live on while a context's fonts hold them.
    static std::shared_ptr<AdvanceTable> Of(const std::string& key) {
        static thread_local std::unordered_map<std::string, std::shared_ptr<AdvanceTable>> tables;
        if (tables.size() >= 64 && !tables.contains(key)) tables.clear();
        std::shared_ptr<AdvanceTable>& table = tables[key];
        if (!table) table = std::make_shared<AdvanceTable>();
        return table;
    }
    // The advance of text, asking measure only for a text not kept.
    template <class Measure>
    int Advance(const CString& text, Measure measure) {
        if (auto it = m_newer.find(text); it != m_newer.end()) return it->second;
        int advance;
        if (auto it = m_older.find(text); it != m_older.end()) {
            advance = it->second;
        } else {
            advance = measure();
            ++s_measured;
        }
        if (m_newer.size() >= kMaxTexts) {
            m_older = std::move(m_newer);
            m_newer.clear();
        }
        m_newer.emplace(text, advance);
        return advance;
    }
    static std::uint64_t Measured() { return s_measured; }

private:
    std::unordered_map<std::u16string, int> m_newer, m_older;
    static thread_local std::uint64_t s_measured;
};

thread_local std::uint64_t AdvanceTable::s_measured = 0;

// A font with its metrics and, per text, its laid-out glyphs (advances go
// to the thread's shared table):
// the captions of a route are drawn and measured on every paint, and
// shaping them again each time would cost more than drawing them.
struct FontEntry {
    static constexpr std::size_t kMaxTexts = 8192;
    struct Text {
        std::optional<QStaticText> layout;
    };
    QFont font;
    QFontMetrics metrics;
    std::shared_ptr<AdvanceTable> advances;  // shared with the other contexts of the thread
    std::unordered_map<std::u16string, Text> texts;
    // The text last looked up: a caption is measured and then drawn, and
    // comparing it with the last one costs less than finding it again.
    std::pair<const std::u16string, Text>* last = nullptr;
    // The advance of one space, asked for by every caption's line height.
    int spaceAdvance = -1;

    Text& Find(const CString& text) {
        if (last && last->first == text) return last->second;
        auto it = texts.find(text);
        if (it == texts.end()) {
            if (texts.size() >= kMaxTexts) texts.clear();
            it = texts.emplace(text, Text{}).first;
        }
        last = &*it;
        return it->second;
    }
    const QStaticText& Layout(const CString& text) {
        Text& entry = Find(text);
        if (!entry.layout) {
            QStaticText layout(
                QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
            layout.setTextFormat(Qt::PlainText);
            layout.prepare(QTransform(), font);
            entry.layout = std::move(layout);
        }
        return *entry.layout;
    }
    int Advance(const CString& text) {
        auto measure = [&] {
            return metrics.horizontalAdvance(
                QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        };
        if (text == u" ") {
            if (spaceAdvance < 0) spaceAdvance = measure();
            return spaceAdvance;
        }
        return advances->Advance(text, measure);
    }
};

std::string FontKey(const LOGFONTW& lf) {
    return std::string(reinterpret_cast<const char*>(&lf), sizeof lf);
}

// A face that is not installed gives way to the fallback face rather than
// to whatever the system substitutes.
QFont MakeFont(const LOGFONTW& lf) { return wfqt::ToQFont(lf, QString::fromLatin1(kFallbackFace)); }

void DenseHairline(QPainter& p, const QPolygon& polygon, const QColor& color, bool styled,
                   const QColor& gaps, const QList<qreal>& dashes) {
    // A one-unit pen on an image of several pixels per unit: a pen one unit
    // wide (not one pixel) over the units' pixels, so that the line has the
    // weight and place of the one-pixel line magnified. A one-pixel line
    // covers the pixels right of and below its points; the stroke is moved
    // half a unit across each segment to cover the same. Solid lines go
    // segment by segment, each moved across itself only, so that their ends
    // stay where the one-pixel line ends (its last pixel left out); styled
    // ones in one stroke, so that the dashes run on over the corners.
    auto pen = [&](const QColor& c, bool dashed) {
        QPen q(c, 1.0);
        q.setCosmetic(false);
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        if (dashed) q.setDashPattern(dashes);
        return q;
    };
    if (styled) {
        const QPolygonF moved = QPolygonF(polygon).translated(0.5, 0.5);
        if (gaps.isValid()) {
            p.setPen(pen(gaps, false));
            p.drawPolyline(moved);
        }
        p.setPen(pen(color, true));
        p.drawPolyline(moved);
        return;
    }
    p.setPen(pen(color, false));
    for (int i = 0; i + 1 < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[i + 1];
        const QPointF across(a.x() == b.x() || a.y() != b.y() ? 0.5 : 0.0,
                             a.y() == b.y() || a.x() != b.x() ? 0.5 : 0.0);
        p.drawLine(QLineF(a + across, b + across));
    }
}

}  // namespace

struct CQtDC::Impl {
    QImage owned;
    QImage* image = nullptr;
    // What the painter paints on: the image, or the caller's device.
    QPaintDevice* device = nullptr;
    QPainter painter;
    mutable std::unordered_map<std::string, FontEntry> fonts;

    // The font last looked up: most texts of a paint share one, and
    // comparing it costs less than making and hashing its key.
    mutable FontEntry* lastFont = nullptr;
    mutable LOGFONTW lastLogFont{};

    FontEntry& Font(const LOGFONTW& lf) const {
        if (lastFont && std::memcmp(&lastLogFont, &lf, sizeof lf) == 0) return *lastFont;
        const std::string key = FontKey(lf);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            if (fonts.size() >= 64) fonts.clear();
            QFont font = MakeFont(lf);
            QFontMetrics metrics(font, device);
            // Advances depend on the font and on the resolution it is laid
            // out at, not on the context.
            const int dpi[2] = {device ? device->logicalDpiX() : 0,
                                device ? device->logicalDpiY() : 0};
            std::shared_ptr<AdvanceTable> advances =
                AdvanceTable::Of(key + std::string(reinterpret_cast<const char*>(dpi), sizeof dpi));
            it = fonts.emplace(key, FontEntry{font, metrics, std::move(advances), {}, nullptr, -1})
                     .first;
        }
        lastFont = &it->second;
        lastLogFont = lf;
        return it->second;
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

CQtDC::CQtDC(CSize size) : CQtDC(size, 1.0) {}

CQtDC::CQtDC(CSize size, double ratio) : m_impl(std::make_unique<Impl>()) {
    EnsureGuiApplication();
    if (!(ratio >= 1.0 && ratio <= 8.0)) ratio = 1.0;
    // The limits hold for the pixels the image takes, not for the units.
    const auto pixels = [ratio](int side) {
        return static_cast<long long>(std::ceil(side * ratio - 1e-9));
    };
    if (size.cx > 0 && size.cy > 0) {
        const long long w = pixels(size.cx), h = pixels(size.cy);
        if (w <= kMaxSurfaceSide && h <= kMaxSurfaceSide && w * h <= kMaxSurfacePixels) {
            m_impl->owned = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
            if (!m_impl->owned.isNull()) {
                m_impl->owned.setDevicePixelRatio(ratio);
                m_impl->owned.fill(Qt::white);
            }
        }
    }
    m_impl->image = &m_impl->owned;
    m_impl->device = m_impl->image;
    if (!m_impl->owned.isNull()) m_impl->painter.begin(m_impl->image);
}

CQtDC::CQtDC(QImage& target) : m_impl(std::make_unique<Impl>()) {
    EnsureGuiApplication();
    m_impl->image = &target;
    m_impl->device = &target;
    if (!target.isNull()) m_impl->painter.begin(&target);
}

CQtDC::CQtDC(QPaintDevice& device) : m_impl(std::make_unique<Impl>()) {
    EnsureGuiApplication();
    m_impl->device = &device;
    m_impl->painter.begin(&device);
}

CQtDC::~CQtDC() {
    if (m_impl->painter.isActive()) m_impl->painter.end();
}

bool CQtDC::IsValid() const { return m_impl->painter.isActive(); }

double CQtDC::GetRatio() const { return m_impl->device ? m_impl->device->devicePixelRatio() : 1.0; }

const QImage& CQtDC::GetImage() const {
    static const QImage none;
    return m_impl->image ? *m_impl->image : none;
}

wf::WriteStatus CQtDC::SavePng(const std::string& path, std::string* error) const {
    if (!IsValid() || !m_impl->image) {
        if (error) *error = "nothing was drawn";
        return wf::WriteStatus::kFailed;
    }
    const QImage& image = *m_impl->image;
    const auto produce = [&image](const wf::ChunkWrite& write) {
        ChunkDevice device(write);
        return image.save(&device, "PNG");
    };
    return wf::WriteFile(path, produce, wf::WriteOptions{}, error);
}

std::unique_ptr<CDC> CQtDC::CreateCompatibleDC(CSize size) const {
    auto dc = std::make_unique<CQtDC>(size, GetRatio());
    if (!dc->IsValid()) return nullptr;
    return dc;
}

CSize CQtDC::GetSurfaceSize() const {
    // In units: an image at a ratio has more pixels than that.
    const QPaintDevice& d = *m_impl->device;
    const double r = d.devicePixelRatio();
    return CSize(static_cast<int>(std::lround(d.width() / r)),
                 static_cast<int>(std::lround(d.height() / r)));
}

void CQtDC::DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int rop2,
                           int bkMode, COLORREF bkColor) {
    if (!IsValid()) return;
    QPainter& p = m_impl->painter;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) polygon[i] = wfqt::ToQPoint(points[i]);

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
    if (pen.width == 1 && GetRatio() != 1.0) {
        DenseHairline(p, polygon, color, styled, bkMode == OPAQUE ? ToQColor(bkColor) : QColor(),
                      DashPattern(pen.style));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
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
    p.fillRect(ToQRect(rect), ToQColor(color));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CQtDC::DeviceText(CPoint pt, const CString& text, const LOGFONTW& font, COLORREF color,
                       const CRect* clip) {
    if (!IsValid()) return;
    QPainter& p = m_impl->painter;
    FontEntry& entry = m_impl->Font(font);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(entry.font);
    p.setPen(ToQColor(color));
    if (clip) p.setClipRect(ToQRect(*clip));
    p.drawStaticText(QPoint(pt.x, pt.y), entry.Layout(text));
    if (clip) p.setClipping(false);
}

std::uint64_t CQtDC::TextsMeasured() { return AdvanceTable::Measured(); }

CSize CQtDC::DeviceTextExtent(const CString& text, const LOGFONTW& font) const {
    EnsureGuiApplication();
    FontEntry& entry = m_impl->Font(font);
    return {entry.Advance(text), entry.metrics.height()};
}

namespace {

// Pictures in the form the raster engine blends without converting them:
// premultiplied alpha, made once per picture buffer and kept while the
// buffer lives (a route shows a few pictures on many nodes).
const QImage& Premultiplied(const CBitmap& bitmap) {
    struct Kept {
        std::weak_ptr<const CBitmapData> data;
        QImage image;
    };
    static thread_local std::unordered_map<const CBitmapData*, Kept> kept;
    const std::shared_ptr<const CBitmapData>& data = bitmap.GetData();
    auto it = kept.find(data.get());
    if (it != kept.end() && it->second.data.lock() == data) return it->second.image;
    if (kept.size() >= 256) {
        for (auto i = kept.begin(); i != kept.end();)
            i = i->second.data.expired() ? kept.erase(i) : std::next(i);
        if (kept.size() >= 256) kept.clear();
    }
    const QImage source(reinterpret_cast<const uchar*>(bitmap.GetBits()), bitmap.GetWidth(),
                        bitmap.GetHeight(), bitmap.GetWidth() * 4, QImage::Format_ARGB32);
    Kept& entry = kept[data.get()];
    entry.data = data;
    entry.image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return entry.image;
}

}  // namespace

void CQtDC::DeviceBitmap(const CRect& dest, const CBitmap& bitmap) {
    if (!IsValid() || bitmap.IsEmpty()) return;
    QPainter& p = m_impl->painter;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(ToQRect(dest), Premultiplied(bitmap));
}

bool CQtDC::DeviceBlt(const CRect& dest, CDC& src, const CRect& srcRect, DWORD rop) {
    auto* from = dynamic_cast<CQtDC*>(src.GetRasterSurface());
    if (!IsValid() || !from || !from->IsValid()) return false;
    QImage source = from->GetImage();  // shares the data; a copy only when painting on itself
    if (source.isNull()) return false;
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
    // The source rectangle is in the source's pixels, the destination in units.
    const double r = source.devicePixelRatio();
    const QRectF pixels(srcRect.left * r, srcRect.top * r, srcRect.Width() * r,
                        srcRect.Height() * r);
    p.drawImage(QRectF(ToQRect(dest)), source, pixels);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

COLORREF CQtDC::DevicePixel(CPoint pt) const {
    const QImage& image = GetImage();
    if (image.isNull() || pt.x < 0 || pt.y < 0) return CLR_INVALID;
    const double r = image.devicePixelRatio();
    const QPoint at(static_cast<int>(pt.x * r), static_cast<int>(pt.y * r));
    if (at.x() >= image.width() || at.y() >= image.height()) return CLR_INVALID;
    return wfqt::FromQRgb(image.pixel(at));
}

std::uint32_t* CQtDC::DeviceBits(std::ptrdiff_t& stride) {
    stride = 0;
    if (!m_impl->image) return nullptr;
    QImage& image = *m_impl->image;
    if (!IsValid() || image.height() <= 0 || image.devicePixelRatio() != 1.0) return nullptr;
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // The painter draws into this very buffer, so the pixels are written in
    // place without detaching (which would leave the painter on a copy);
    // an image that still shares its pixels with another is not written.
    if (!image.isDetached()) return nullptr;
    stride = image.bytesPerLine() / 4;
    return reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constBits()));
}
