#pragma once
// The look of the scroll views' bars: the application's style with the
// layer's bar thickness, and a handle drawn in a grey clearly darker than
// its groove. Some styles (Fusion among them) draw the handle nearly white
// on a grey groove, which beside the white canvas reads the wrong way
// round: the groove past the handle looks like the handle, as if the view
// were scrolled half-way when it shows the canvas origin.
#include <QProxyStyle>

class CQtScrollBarStyle : public QProxyStyle {
public:
    // One shared by every bar, owned by the application.
    static CQtScrollBarStyle* Instance();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // The handle's fill: darker while the pointer is over it or drags it.
    static QColor HandleColor(const QPalette& palette, bool active);

private:
    CQtScrollBarStyle();
};
