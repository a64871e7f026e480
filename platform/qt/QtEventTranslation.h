#pragma once
// Qt input to the window layer's messages, and the surface shown on paint.
// Every widget of the binding calls these with the handle of its window;
// widget-local positions are client coordinates, because a widget's (or a
// scroll area's viewport's) top-left corner is the client origin.
#include <QEvent>

#include "platform/Types.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;
class QWidget;

namespace wfqtwin {

// MK_* flags of the buttons and modifiers.
UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// The virtual key of a Qt key, 0 for keys the layer has no code for.
UINT VirtualKey(int qtKey);

void TranslateMouse(HWND hwnd, QMouseEvent* event);
void TranslateWheel(HWND hwnd, QWheelEvent* event);
void TranslateKey(HWND hwnd, QKeyEvent* event);
// Paints what is invalid into the window's backing surface, then shows
// the surface on target.
void PaintSurface(HWND hwnd, QWidget* target, QPaintEvent* event);
// The window whose paint event is running (null outside one): what its
// painting draws is shown by that same event, so it asks for no other.
HWND PaintingWindow();

}  // namespace wfqtwin
