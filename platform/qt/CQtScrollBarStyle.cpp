/*
 * Gives scroll bars a fixed thickness and paints their handle itself, leaving the rest to the
 * application's style. drawComplexControl first lets the base style draw the bar without its
 * slider, then draws a rounded handle over the groove in the place the style reports for it. Other
 * controls pass through unchanged.
 */
#include "platform/qt/CQtScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>

#include "platform/WindowMessages.h"

namespace {

// The handle stands off the groove's edges by this much, so the groove
// frames it.
constexpr int kHandleInset = 2;

}  // namespace

CQtScrollBarStyle::CQtScrollBarStyle() = default;

CQtScrollBarStyle* CQtScrollBarStyle::Instance() {
    // The application deletes the style as its child. The QPointer then turns null instead of
    // dangling, and a later call makes a new style.
    static QPointer<CQtScrollBarStyle> shared;
    if (!shared) {
        shared = new CQtScrollBarStyle;
        shared->setParent(qApp);
    }
    return shared;
}

int CQtScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                   const QWidget* widget) const {
    // The bars take the layer's room, so the viewport is the client area.
    static_assert(SM_CXVSCROLL_PIXELS == SM_CYHSCROLL_PIXELS, "one extent serves both bars");
    if (metric == PM_ScrollBarExtent) return SM_CXVSCROLL_PIXELS;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QColor CQtScrollBarStyle::HandleColor(const QPalette& palette, bool active) {
    // The factor divides the colour's brightness: a window grey of 240 becomes about 178 at 135
    // and about 145 at 165. The handle thus follows the palette.
    return palette.color(QPalette::Window).darker(active ? 165 : 135);
}

void CQtScrollBarStyle::drawComplexControl(ComplexControl control,
                                           const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionSlider rest = *bar;
    // Taken out of a copy so the base style does not draw its own handle under ours; the caller's
    // option stays as it was.
    rest.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    // With no range there is nothing to scroll, so the bar shows an empty groove.
    if (!(bar->subControls & SC_ScrollBarSlider) || bar->maximum <= bar->minimum) return;

    // A slider area of 14 by 40 leaves a handle of 10 by 36. An area 4 pixels wide or less leaves
    // nothing, and the drawing stops below.
    const QRect handle =
        subControlRect(control, option, SC_ScrollBarSlider, widget)
            .adjusted(kHandleInset, kHandleInset, -kHandleInset, -kHandleInset);
    if (handle.isEmpty()) return;
    // The state flags speak for the whole bar, so the slider must also be the active part;
    // hovering over the groove does not darken the handle.
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                        (bar->state & (State_MouseOver | State_Sunken));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(HandleColor(bar->palette, active));
    painter->drawRoundedRect(QRectF(handle), 3, 3);
    painter->restore();
}
