/*
 * Turns LOGFONTW descriptions into QFonts and back. Towards Qt, the family is settled first, then
 * the pixel size, weight and styles, and the stretch last, because the cell height and the width
 * are measured on the font built so far. The way back starts from a copy of base and overwrites
 * what the QFont carries.
 */
#include "platform/qt/QtConvert.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wfqt {

namespace {

constexpr int kDefaultPixelSize = 12;  // a font of height 0
constexpr BYTE kNonAntialiasedQuality = 3;

// The scan stops at LF_FACESIZE, so a name filling the array without a terminator stays in bounds.
QString FaceName(const LOGFONTW& lf) {
    std::size_t length = 0;
    while (length < LF_FACESIZE && lf.lfFaceName[length]) ++length;
    return QString::fromUtf16(lf.lfFaceName, static_cast<qsizetype>(length));
}

}  // namespace

QFont ToQFont(const LOGFONTW& lf, const QString& fallbackFace) {
    const QString face = FaceName(lf);
    QFont font;
    if (fallbackFace.isEmpty()) {
        if (!face.isEmpty()) font.setFamily(face);
    } else if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        font.setFamilies({face, fallbackFace});
    } else {
        font.setFamilies({fallbackFace});
    }

    int pixels = kDefaultPixelSize;
    if (lf.lfHeight < 0) {
        // Widened before negating, since the most negative LONG has no positive counterpart in a
        // type of its size.
        pixels = static_cast<int>(std::clamp(-static_cast<long long>(lf.lfHeight), 1LL, 16384LL));
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height (ascent + descent).
        QFont probe = font;
        // The cell is measured at 100 pixels and scaled: if it is 125 there, a height of 25 gives
        // 25 * 100 / 125 = 20 pixels.
        probe.setPixelSize(100);
        const int cell = std::max(1, QFontMetrics(probe).height());
        pixels = std::max(1, static_cast<int>(std::lround(lf.lfHeight * 100.0 / cell)));
    }
    font.setPixelSize(pixels);
    font.setWeight(lf.lfWeight <= 0
                       ? QFont::Normal
                       : static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setStyleStrategy(lf.lfQuality == kNonAntialiasedQuality ? QFont::NoAntialias
                                                                 : QFont::PreferAntialias);
    if (lf.lfWidth != 0) {
        // Needs the final size and style. With a natural average of 8, a width of 6 gives a
        // stretch of 75 percent.
        const int natural = std::max(1, QFontMetrics(font).averageCharWidth());
        const long long width = std::llabs(static_cast<long long>(lf.lfWidth));
        font.setStretch(static_cast<int>(std::clamp<long long>(width * 100 / natural, 1, 4000)));
    }
    return font;
}

LOGFONTW FromQFont(const QFont& font, const LOGFONTW& base) {
    LOGFONTW lf = base;
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    // One unit short of the array, so the zero fill above leaves a terminator.
    const QString family = font.family().left(LF_FACESIZE - 1);
    for (qsizetype i = 0; i < family.size(); ++i) lf.lfFaceName[i] = family.at(i).unicode();
    // A font set in points has a pixel size of -1 and takes the second branch: 9 points give -12.
    if (font.pixelSize() > 0) {
        lf.lfHeight = -font.pixelSize();
    } else if (font.pointSizeF() > 0) {
        // Points at 96 dots per inch.
        lf.lfHeight = -static_cast<LONG>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    }
    lf.lfWeight = static_cast<LONG>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
}

}  // namespace wfqt
